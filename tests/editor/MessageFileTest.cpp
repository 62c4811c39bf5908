/*
 * Checks message files on disk in a temporary folder: the exact bytes written, the encodings
 * recognised on reading, and the errors raised. Writing has one format, UTF-16LE with a byte order
 * mark, while reading accepts several. Failures arrive as AppError.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/AppError.h"
#include "app/TextCodec.h"
#include "editor/MessageFile.h"
#include "tests/support/TestSupport.h"

TEST(MessageFile, WritesMarkAndUtf16LeExactlyAsGiven) {
    TempProgramFolder folder;
    const QString path = folder.File(QStringLiteral("m.txt"));
    WriteMessageFile(path, QString());
    // An empty text still gives a file of two bytes, the mark alone.
    EXPECT_EQ(folder.Read(QStringLiteral("m.txt")), QByteArray("\xFF\xFE", 2));

    const QString text = QStringLiteral("[b]Привет[/b]\r\n😀\u00A0x");
    WriteMessageFile(path, text);
    EXPECT_EQ(folder.Read(QStringLiteral("m.txt")), EncodeUtf16LeWithBom(text));
    EXPECT_EQ(ReadMessageFile(path), text);
}

TEST(MessageFile, ReadsEveryEncoding) {
    TempProgramFolder folder;
    const QString text = QStringLiteral("Ёжик\r\nline");
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : text) {
        // High byte first: Ё, U+0401, becomes 04 01.
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The last two rows have no mark. The cp1251 bytes start with A8, which cannot begin a UTF-8
    // character, so that row is told apart by failing as UTF-8.
    const Case cases[] = {
        {"utf16le", EncodeUtf16LeWithBom(text)},
        {"utf16be", utf16be},
        {"utf8bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf8", text.toUtf8()},
        {"cp1251", QByteArray("\xA8\xE6\xE8\xEA\r\nline")},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name) + QStringLiteral(".txt");
        folder.Write(name, c.bytes);
        EXPECT_EQ(ReadMessageFile(folder.File(name)), text) << c.name;
    }
}

TEST(MessageFile, FailuresRaiseTheFileErrorsAndLeaveTheFileAlone) {
    TempProgramFolder folder;
    const QString missing = folder.File(QStringLiteral("missing.txt"));
    try {
        ReadMessageFile(missing);
        FAIL() << "no error for a missing file";
    } catch (const AppError& e) {
        EXPECT_EQ(
            e.Text(),
            QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
    }

    folder.Write(QStringLiteral("kept.txt"), "old");
    {
        ScopedFileSizeLimit diskAlmostFull(8);
        // The text needs 2 + 100 * 2 = 202 bytes against a limit of 8. The old content must
        // survive, so the file may not be emptied before the new content is written in full.
        EXPECT_THROW(WriteMessageFile(folder.File(QStringLiteral("kept.txt")), QString(100, u'x')),
                     AppError);
    }
    EXPECT_EQ(folder.Read(QStringLiteral("kept.txt")), "old");

    folder.MakeFolder(QStringLiteral("adir"));
    try {
        WriteMessageFile(folder.File(QStringLiteral("adir")), QStringLiteral("x"));
        FAIL() << "no error for a folder in place of the file";
    } catch (const AppError& e) {
        // Compares the beginning alone and leaves the reason that follows it open.
        EXPECT_TRUE(e.Text().startsWith(QStringLiteral("Cannot create file \"%1\". ")
                                            .arg(folder.File(QStringLiteral("adir")))));
    }
}
