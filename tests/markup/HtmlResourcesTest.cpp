#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

#include "markup/HtmlResources.h"
#include "tests/support/TestSupport.h"

TEST(SourceAsWritten, GivesBackWhatTheDocumentWroteAfterTheUrlRoundTrip) {
    const char* const sources[] = {
        "smile.gif",    "smiles\\Forum\\x.gif", "x.gif?a=1&b=2", "http://img.example/s/smile.gif",
        "Korvane.css",  "sub dir/a b.gif",
        "\xd1\x8b.gif",  // a Cyrillic letter
        "../up.gif",
    };
    for (const char* source : sources) {
        const QString text = QString::fromUtf8(source);
        EXPECT_EQ(SourceAsWritten(QUrl(text)), text);
    }
}

TEST(ImageName, IsTheTextAfterTheLastSlashBackslashesIncluded) {
    EXPECT_EQ(ImageName(QStringLiteral("http://img.example/s/smile.gif")),
              QStringLiteral("smile.gif"));
    EXPECT_EQ(ImageName(QStringLiteral("smile.gif")), QStringLiteral("smile.gif"));
    EXPECT_EQ(ImageName(QStringLiteral("smiles\\Forum\\x.gif")),
              QStringLiteral("smiles\\Forum\\x.gif"));
    EXPECT_EQ(ImageName(QStringLiteral("a/b/x.gif?v=2")), QStringLiteral("x.gif?v=2"));
    EXPECT_EQ(ImageName(QStringLiteral("folder/")), QString());
}

// A message can name any file as a picture or a style sheet; only files that,
// with ".." and links resolved, lie inside the folder they are looked up in
// may be read. Everything else is missing.
class ConfinedResourceTest : public ::testing::Test {
protected:
    // The program folder is root/program/; root/outside/ plays the rest of
    // the disk, so that "../outside/secret.png" names a file that exists.
    void SetUp() override {
        for (const char* file :
             {"program/styles/Korvane.css", "program/styles/themes/Dark.css",
              "program/smiles/Forum/smile.gif", "program/cache/sad.gif", "program/pics/local.png",
              "program/preview/Korvane.html", "outside/secret.png", "outside/evil.css"}) {
            root.Write(QString::fromUtf8(file), "content");
        }
        const QString secret = root.File(QStringLiteral("outside/secret.png"));
        MakeLink(secret, File("cache/secret.gif"));
        MakeLink(secret, File("smiles/Forum/secret.gif"));
        MakeLink(root.File(QStringLiteral("outside/evil.css")), File("styles/evil.css"));
        MakeLink(root.File(QStringLiteral("outside")), File("pics/out"));
        // A link that stays inside its folder is as good as the file itself.
        MakeLink(File("cache/sad.gif"), File("cache/alias.gif"));
        MakeFifo(File("cache/pipe.gif"));
        MakeFifo(File("styles/pipe.css"));
        MakeLink(QStringLiteral("/dev/zero"), File("cache/zero.gif"));
    }

    QString File(const char* relative) const { return program + QString::fromUtf8(relative); }
    QString Relative(const QString& path) const {
        return path.isEmpty() ? QString() : QDir::cleanPath(path).mid(program.size());
    }

    TempProgramFolder root;
    const QString program = root.File(QStringLiteral("program/"));
};

TEST_F(ConfinedResourceTest, StyleSheetsAreRegularFilesInsideTheStylesFolder) {
    const struct {
        const char* reference;
        const char* expected;  // relative to the program folder; "" for missing
    } cases[] = {
        {"Korvane.css", "styles/Korvane.css"},
        {"themes/Dark.css", "styles/themes/Dark.css"},
        {"themes/../Korvane.css", "styles/Korvane.css"},
        {"../preview/Korvane.html", ""},
        {"../../../../../../../../etc/hostname", ""},
        {"evil.css", ""},  // a link out of the folder
        {"pipe.css", ""},
        {"themes", ""},
        {"Missing.css", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Relative(StyleSheetFile(program, QString::fromUtf8(c.reference))),
                  QString::fromUtf8(c.expected))
            << c.reference;
    }
}

TEST_F(ConfinedResourceTest, PicturesAreRegularFilesInsideTheFolderTheyAreFoundIn) {
    const struct {
        QString source;
        const char* expected;
    } cases[] = {
        {QStringLiteral("http://img.example/s/smile.gif"), "smiles/Forum/smile.gif"},
        {QStringLiteral("http://img.example/s/alias.gif"), "cache/alias.gif"},
        {QStringLiteral("pics/local.png"), "pics/local.png"},
        {QStringLiteral("../outside/secret.png"), ""},
        {QStringLiteral("..\\outside\\secret.png"), ""},
        {QStringLiteral("pics/../../outside/secret.png"), ""},
        {root.File(QStringLiteral("outside/secret.png")), ""},
        {QStringLiteral("../../../../../../../../etc/passwd"), ""},
        {QStringLiteral("..\\..\\..\\..\\..\\..\\etc\\passwd"), ""},
        {QStringLiteral("http://img.example/s/secret.gif"),
         ""},                                         // links out of collection and cache
        {QStringLiteral("pics/out/secret.png"), ""},  // through a linked folder
        {QStringLiteral("http://img.example/s/pipe.gif"), ""},
        {QStringLiteral("cache/pipe.gif"), ""},
        {QStringLiteral("http://img.example/s/zero.gif"), ""},
        {QStringLiteral("preview/../preview/Korvane.html"), "preview/Korvane.html"},
    };
    const QStringList collections{QStringLiteral("Forum")};
    for (const auto& c : cases) {
        EXPECT_EQ(Relative(ImageFile(program, collections, c.source)),
                  QString::fromUtf8(c.expected))
            << c.source.toStdString();
    }
}

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file :
             {"smiles/Forum/smile.gif", "smiles/Extra/smile.gif", "smiles/Extra/wink.gif",
              "smiles/Forum/bare.gif", "smiles/Extra/x.gif", "cache/smile.gif", "cache/sad.gif",
              "cache/q.gif", "pics/local.png"}) {
            folder.Write(QString::fromUtf8(file), "picture");
        }
        folder.MakeFolder(QStringLiteral("cache/folder.gif"));
    }

    QString Resolve(const QString& source, const QStringList& inOrder) const {
        const QString path = ImageFile(folder.Path(), inOrder, source);
        return path.isEmpty() ? QString() : path.mid(folder.Path().size());
    }

    TempProgramFolder folder;
    const QStringList collections{QStringLiteral("Forum"), QStringLiteral("Extra")};
};

TEST_F(ImageFileTest, LooksInTheCollectionsInOrderThenTheCacheThenBesideTheProgram) {
    struct Case {
        const char* source;
        const char* expected;  // relative to the program folder; "" for none
    };
    const Case cases[] = {
        // nominal: a smile on the image server shows from the first collection holding it
        {"http://img.example/s/smile.gif", "smiles/Forum/smile.gif"},
        {"http://img.example/s/wink.gif", "smiles/Extra/wink.gif"},
        // nominal: in no collection, so from the image cache
        {"http://img.example/s/sad.gif", "cache/sad.gif"},
        // nominal: a bare name from the smile map is looked up under its whole text
        {"bare.gif", "smiles/Forum/bare.gif"},
        {"smile.gif", "smiles/Forum/smile.gif"},
        // the smiles panel's own sources hold no "/": found in no folder by
        // name, so read beside the program, backslashes separating folders
        {"smiles\\Extra\\smile.gif", "smiles/Extra/smile.gif"},
        {"smiles\\Forum\\missing.gif", ""},
        // a relative name found nowhere else is read beside the program
        {"pics/local.png", "pics/local.png"},
        // robustness: a query part stays part of the name, which then is no file
        {"http://img.example/s/q.gif?v=2", ""},
        {"q.gif?v=2", ""},
        // robustness: nothing is fetched from the network
        {"http://img.example/s/none.gif", ""},
        {"https://img.example/pics/local.png", ""},
        // robustness: a folder of the right name is no picture
        {"cache/folder.gif", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resolve(QString::fromUtf8(c.source), collections), QString::fromUtf8(c.expected))
            << c.source;
    }
}

TEST_F(ImageFileTest, TheEarlierCollectionInTheListWins) {
    const QString source = QStringLiteral("http://img.example/s/smile.gif");
    EXPECT_EQ(Resolve(source, {QStringLiteral("Extra"), QStringLiteral("Forum")}),
              QStringLiteral("smiles/Extra/smile.gif"));
    EXPECT_EQ(Resolve(source, {}), QStringLiteral("cache/smile.gif"));
}

TEST_F(ImageFileTest, NamesWithASchemeOrAnAbsolutePathAreNeverReadDirectly) {
    // The files exist, but only a name relative to the program folder may be
    // read directly.
    const QString absolute = folder.File(QStringLiteral("pics/local.png"));
    EXPECT_EQ(Resolve(absolute, collections), QString());
    EXPECT_EQ(Resolve(QUrl::fromLocalFile(absolute).toString(), collections), QString());
    // An address taken as a path would name this file; it is still not read.
    folder.Write(QStringLiteral("http:/img.example/s/none.gif"), "picture");
    EXPECT_EQ(Resolve(QStringLiteral("http://img.example/s/none.gif"), collections), QString());
    // ...while the file name alone still finds the collection's picture
    EXPECT_EQ(Resolve(QStringLiteral("/elsewhere/x.gif"), collections),
              QStringLiteral("smiles/Extra/x.gif"));
}

TEST(IsWebOrMailLink, OnlyWebFtpAndMailAddressesGoToTheDesktop) {
    for (const char* link : {"http://forum.example/t?id=5", "HTTPS://forum.example/",
                             "ftp://files.example/a.zip", "mailto:user@example.org"}) {
        EXPECT_TRUE(IsWebOrMailLink(QUrl(QString::fromUtf8(link)))) << link;
    }
    for (const char* link : {"file:///usr/bin/xterm", "/usr/bin/xterm", "page.html", "#end",
                             "javascript:alert(1)", "smb://host/share", ""}) {
        EXPECT_FALSE(IsWebOrMailLink(QUrl(QString::fromUtf8(link)))) << link;
    }
}
