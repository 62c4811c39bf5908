/*
 * Runs two text functions over tables of cases: ProcessLinks, which rewrites an http or ftp scheme
 * at the start of each line, and ProcessEMail, which puts an address into an image tag or spaces
 * its at-sign. Each table has one loop that converts the row's UTF-8 texts, calls the function and
 * names the row on failure, so a further case needs only a row. In both functions the second flag
 * counts only while the first, protect, is set.
 */
#include <gtest/gtest.h>

#include "protect/LinkProtection.h"

namespace {

// The text may break its lines with LF, CR or CR LF; the expected result is always joined with CR
// LF.
struct LinksCase {
    const char* name;
    const char* text;
    bool protect;
    bool friendly;
    const char* expected;
};

const LinksCase kLinksCases[] = {
    {"nominal: http and ftp protected", "http://host/a\nftp://host/b", true, false,
     "hxxp://host/a\r\nfxp://host/b"},
    {"nominal: http and ftp friendly", "http://host/a\nftp://host/b", true, true,
     "_http://host/a\r\n_ftp://host/b"},
    {"nominal: the bare scheme", "http://\nftp://", true, false, "hxxp://\r\nfxp://"},
    {"trimming: blanks and controls around a link", " \t http://host/a \x01 ", true, false,
     "hxxp://host/a"},
    {"left alone: other schemes, other case, bare hosts",
     "https://host/\nHttp://host/\nHTTP://host/\nFTP://host/\nwww.host.example\nftp:/host", true,
     false,
     "https://host/\r\nHttp://host/\r\nHTTP://host/\r\nFTP://host/\r\nwww.host.example\r\nftp:/"
     "host"},
    {"left alone: an address inside a line", "see http://host/a", true, false, "see http://host/a"},
    {"lines: leading empty line dropped, later one kept, final break opens none",
     "\nhttp://host/a\n\n", true, false, "hxxp://host/a\r\n"},
    {"lines: blank lines before the first link dropped", "  \n\t\nftp://host/b", true, false,
     "fxp://host/b"},
    {"lines: empty lines between links kept", "http://a\n\n\nhttp://b", true, false,
     "hxxp://a\r\n\r\n\r\nhxxp://b"},
    {"lines: CR LF and CR breaks", "http://a\r\nhttp://b\rhttp://c\r\n", true, true,
     "_http://a\r\n_http://b\r\n_http://c"},
    {"lines: nothing but breaks", "\n\n\n", true, false, ""},
    {"empty text", "", true, false, ""},
    {"unicode kept", "http://\xD0\xBF\xD1\x80\xD0\xB8.example/\xE2\x82\xAC", true, false,
     "hxxp://\xD0\xBF\xD1\x80\xD0\xB8.example/\xE2\x82\xAC"},
    {"unprotected: trimmed lines back undisguised, same line rules",
     "\n  http://host/a \n\nftp://host/b\n", false, false, "http://host/a\r\n\r\nftp://host/b"},
    {"unprotected: friendly has no effect", "http://host/a", false, true, "http://host/a"},
};

}  // namespace

TEST(ProcessLinks, DisguisesTheStartOfEachLine) {
    for (const LinksCase& c : kLinksCases) {
        EXPECT_EQ(ProcessLinks(QString::fromUtf8(c.text), c.protect, c.friendly),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(ProcessLinks, AVeryLongLinkIsOneLine) {
    const QString link = QStringLiteral("http://host/") + QString(5000, u'a');
    QString expected = link;
    // Positions 1 and 2 are the two t's of "http"; the disguise swaps them and keeps the length.
    expected[1] = u'x';
    expected[2] = u'x';
    EXPECT_EQ(ProcessLinks(link + u'\n', true, false), expected);
}

namespace {

// With protect set, aggressive picks the image form and its absence the plain one.
struct EMailCase {
    const char* name;
    const char* address;
    bool protect;
    bool aggressive;
    const char* expected;
};

const EMailCase kEMailCases[] = {
    {"nominal: image form", "user@example.org", true, true,
     "[img]mailpng.cgi?word=user@example.org[/img]"},
    {"nominal: plain form", "user@example.org", true, false, "user @ example.org"},
    {"plain: only the first at-sign spaced", "a@b@example.org", true, false, "a @ b@example.org"},
    {"plain: no at-sign, unchanged", "nobody", true, false, "nobody"},
    {"image: not trimmed", " user@example.org ", true, true,
     "[img]mailpng.cgi?word= user@example.org [/img]"},
    {"image: put in as typed, not encoded", "a+b&c=d@example.org", true, true,
     "[img]mailpng.cgi?word=a+b&c=d@example.org[/img]"},
    {"empty address, image form", "", true, true, ""},
    {"empty address, plain form", "", true, false, ""},
    {"unprotected: address back unchanged", " user@example.org", false, true, " user@example.org"},
    {"unprotected: plain choice has no effect", "user@example.org", false, false,
     "user@example.org"},
};

}  // namespace

TEST(ProcessEMail, WritesTheAddressInItsProtectedForms) {
    for (const EMailCase& c : kEMailCases) {
        EXPECT_EQ(ProcessEMail(QString::fromUtf8(c.address), c.protect, c.aggressive),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}
