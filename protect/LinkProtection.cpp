/*
 * Rewrites links and addresses as message text, independently of the dialogs that call it.
 * ProcessLinks splits its input, trims each line, disguises it if asked and joins the lines again.
 * ProcessEMail returns the address as it is, wraps it in an image tag or spaces its at-sign.
 */
#include "protect/LinkProtection.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kHttp = QStringLiteral("http://");
const QString kFtp = QStringLiteral("ftp://");
const QString kMailImageOpen = QStringLiteral("[img]mailpng.cgi?word=");
const QString kMailImageClose = QStringLiteral("[/img]");

// Covers U+0000 to U+0020, tabs included; a no-break space (U+00A0) stays.
bool IsBlankOrControl(QChar c) {
    return c.unicode() <= u' ';
}

QString TrimBlanksAndControls(const QString& line) {
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && IsBlankOrControl(line[first])) {
        ++first;
    }
    while (last > first && IsBlankOrControl(line[last - 1])) {
        --last;
    }
    return line.mid(first, last - first);
}

QStringList SplitLines(const QString& text) {
    // CR LF stands first because alternatives are tried in order: with a lone CR first, "a\r\nb"
    // would gain an empty line between a and b.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // Takes off one empty line at most: "a\n\n" splits into "a", "", "" and keeps "a", "".
    if (lines.size() > 1 && lines.last().isEmpty()) {
        lines.removeLast();  // a closing break ends the last line, it opens none
    }
    return lines;
}

QString Disguise(QString link, bool friendly) {
    if (!link.startsWith(kHttp) && !link.startsWith(kFtp)) {
        return link;
    }
    if (friendly) {
        return u'_' + link;
    }
    if (link.startsWith(kHttp)) {
        link[2] = u'x';
    }
    link[1] = u'x';
    return link;
}

}  // namespace

QString ProcessLinks(const QString& text, bool protect, bool friendly) {
    QString result;
    if (text.isEmpty()) {
        return result;
    }
    for (const QString& line : SplitLines(text)) {
        // Tests the result, not the line's position: "", "a", "", "b" gives "a", two breaks, "b".
        if (!result.isEmpty()) {
            result += kLineBreak;
        }
        const QString link = TrimBlanksAndControls(line);
        result += protect ? Disguise(link, friendly) : link;
    }
    return result;
}

QString ProcessEMail(const QString& address, bool protect, bool aggressive) {
    if (!protect || address.isEmpty()) {
        return address;
    }
    if (aggressive) {
        return kMailImageOpen + address + kMailImageClose;
    }
    QString plain = address;
    const qsizetype at = plain.indexOf(u'@');
    if (at >= 0) {
        plain.replace(at, 1, QStringLiteral(" @ "));
    }
    return plain;
}
