/*
 * Checks the helpers that find files beside the program, list subfolders and tell when an
 * executable was linked. Two of the path tests put a made-up executable path in place for a
 * limited scope, so their expected values do not depend on where the tests run. The listing tests
 * build real entries in a temporary folder. A file that cannot be read or recognised must raise
 * AppError, whereas a missing folder merely yields no names.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AppError.h"
#include "app/BuildStamp.h"
#include "app/U_Cmn_Files.h"
#include "tests/support/TestSupport.h"

TEST(ProgramFolder, IsTheExecutablesFolderWithTrailingSlashWhateverTheWorkingFolder) {
    const QString before = QDir::currentPath();
    // Moves to another folder so that a result based on the working folder would differ. The old
    // one is restored before the check, because the setting belongs to the whole process.
    QDir::setCurrent(QDir::tempPath());
    const QString folder = ProgramFolder();
    QDir::setCurrent(before);
    EXPECT_EQ(folder, QFileInfo(ExecutablePath()).absolutePath() + u'/');
}

TEST(ProgramFolder, FollowsTheExecutablePathAtEveryCall) {
    {
        // The block ends this override before the next begins; a folder remembered from the first
        // call would still read /opt/a/ below.
        ScopedExecutablePath exe(QStringLiteral("/opt/a/quillora"));
        EXPECT_EQ(ProgramFolder(), QStringLiteral("/opt/a/"));
    }
    ScopedExecutablePath exe(QStringLiteral("/opt/b/quillora"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/opt/b/"));
}

TEST(ProgramFileWithExt, ReplacesOrAppendsTheExtension) {
    struct Case {
        const char* exe;
        const char* ext;
        const char* expected;
    };
    // The dot before the new extension is optional. Only the last extension is replaced, so
    // a.b.exe becomes a.b.defaults, and a dot in a folder's name, as in my.app, does not count as
    // one.
    const Case cases[] = {
        {"/p/quillora", "ini", "/p/quillora.ini"},
        {"/p/quillora", ".ini", "/p/quillora.ini"},
        {"/p/quillora", "defaults", "/p/quillora.defaults"},
        {"/p/Quillora.exe", "ini", "/p/Quillora.ini"},
        {"/p/my.app/quillora", "ini", "/p/my.app/quillora.ini"},
        {"/p/a.b.exe", ".defaults", "/p/a.b.defaults"},
    };
    for (const Case& c : cases) {
        ScopedExecutablePath exe(QString::fromUtf8(c.exe));
        EXPECT_EQ(ProgramFileWithExt(QString::fromUtf8(c.ext)), QString::fromUtf8(c.expected))
            << c.exe << " + " << c.ext;
    }
}

TEST(ListSubFolders, AppendsBareFolderNamesSkippingFilesAndDotNames) {
    TempProgramFolder folder;
    folder.MakeFolder(QStringLiteral("smiles/Forum"));
    folder.MakeFolder(QStringLiteral("smiles/Extra"));
    folder.MakeFolder(QStringLiteral("smiles/.hidden"));
    // Shares its base name with a folder, so a listing that took files as well would show it.
    folder.Write(QStringLiteral("smiles/Forum.csv"), "x");
    folder.Write(QStringLiteral("smiles/.dotfile"), "x");

    QStringList list{QStringLiteral("kept")};
    ListSubFolders(folder.File(QStringLiteral("smiles")), list);  // no trailing slash

    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.first(), QStringLiteral("kept"));  // not cleared
    QStringList added = list.mid(1);
    // Sorted first because the order in which folders are added is not part of what is checked.
    added.sort();
    EXPECT_EQ(added, (QStringList{QStringLiteral("Extra"), QStringLiteral("Forum")}));
}

TEST(ListSubFolders, ListsDirectoriesOnlyNotFifosSocketsOrBrokenLinks) {
    TempProgramFolder folder;
    folder.MakeFolder(QStringLiteral("smiles/Forum"));
    folder.MakeFolder(QStringLiteral("elsewhere/Linked"));
    const QByteArray smiles = QFile::encodeName(folder.File(QStringLiteral("smiles/")));
    ASSERT_EQ(mkfifo((smiles + "pipe").constData(), 0600), 0);
    ASSERT_EQ(symlink("/nonexistent/target", (smiles + "broken").constData()), 0);
    ASSERT_TRUE(QFile::link(folder.File(QStringLiteral("elsewhere/Linked")),
                            folder.File(QStringLiteral("smiles/Linked"))));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = smiles + "sock";
    // sun_path is a fixed array, so a long temporary path has to stop the test here, before the
    // copy would run past its end. The strict comparison also leaves room for the closing zero.
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    QStringList list;
    ListSubFolders(folder.File(QStringLiteral("smiles/")), list);
    close(sock);
    list.sort();
    // The link to a real folder is followed and listed under its own name, while the broken link
    // is left out.
    EXPECT_EQ(list, (QStringList{QStringLiteral("Forum"), QStringLiteral("Linked")}));
}

TEST(ListSubFolders, MissingFolderAddsNothing) {
    TempProgramFolder folder;
    QStringList list;
    ListSubFolders(folder.File(QStringLiteral("nowhere/")), list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(ImageLinkTime, ReadsTheCoffTimeStampOfAPeFile) {
    TempProgramFolder folder;
    // Just enough of a PE file to be recognised: the MZ mark, the offset of the PE header at 0x3C,
    // and the signature at that offset.
    QByteArray pe(0x100, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[0x3C] = char(0x80);  // e_lfanew
    pe.replace(0x80, 4, QByteArray("PE\0\0", 4));
    const quint32 stamp = 1000000000;  // 2001-09-09 01:46:40 UTC
    for (int i = 0; i < 4; ++i) {
        // The stamp follows the 4-byte signature and two 2-byte fields, hence 0x80 + 8. It is
        // stored lowest byte first: 1000000000 is 0x3B9ACA00, written as 00 CA 9A 3B.
        pe[0x88 + i] = char((stamp >> (8 * i)) & 0xFF);
    }
    folder.Write(QStringLiteral("app.exe"), pe);

    const QDateTime t = ImageLinkTime(folder.File(QStringLiteral("app.exe")));
    EXPECT_EQ(t, QDateTime(QDate(2001, 9, 9), QTime(1, 46, 40), Qt::UTC));
}

TEST(ImageLinkTime, AnElfFileGivesThisProgramsBuildTime) {
    const QDateTime t = ImageLinkTime(ExecutablePath());
    EXPECT_EQ(t.toSecsSinceEpoch(), BuildTimeStamp());
    // Checked separately because seconds since the epoch do not tell which time zone the value is
    // expressed in.
    EXPECT_EQ(t.timeSpec(), Qt::UTC);
}

TEST(ImageLinkTime, UnreadableOrForeignFilesRaiseTheSystemsError) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("notes.txt"), "just text, no executable header at all ...........");
    const QString missing = folder.File(QStringLiteral("missing.exe"));
    try {
        ImageLinkTime(missing);
        FAIL() << "no error for a missing file";
    } catch (const AppError& e) {
        EXPECT_EQ(
            e.Text(),
            QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
    }
    // This file exists and opens, so here the error comes from its content.
    EXPECT_THROW(ImageLinkTime(folder.File(QStringLiteral("notes.txt"))), AppError);
}
