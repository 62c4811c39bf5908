#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "tests/support/TestSupport.h"

namespace {

// The text of the error that reading path raises; empty when it reads.
QString ReadError(const QString& path, qint64 limit) {
    try {
        ReadFileBytes(path, limit);
    } catch (const AppError& e) {
        return e.Text();
    }
    return {};
}

QString OpenError(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason);
}

}  // namespace

// Each of these would block, never end or fill the memory if it were read.
TEST(ReadFileBytes, RefusesWhatIsNoRegularFileWithoutReadingIt) {
    TempProgramFolder folder;
    MakeFifo(folder.File(QStringLiteral("pipe.txt")));
    MakeLink(QStringLiteral("/dev/zero"), folder.File(QStringLiteral("zero.txt")));
    MakeLink(folder.File(QStringLiteral("pipe.txt")), folder.File(QStringLiteral("topipe.txt")));
    folder.MakeFolder(QStringLiteral("folder.txt"));
    const QString notRegular = QStringLiteral("It is not a regular file.");
    const struct {
        const char* name;
        QString reason;
    } cases[] = {
        {"pipe.txt", notRegular},
        {"zero.txt", notRegular},
        {"topipe.txt", notRegular},
        {"folder.txt", QStringLiteral("It is a folder, not a file.")},
        {"missing.txt", QStringLiteral("No such file or directory")},
    };
    for (const auto& c : cases) {
        const QString path = folder.File(QString::fromUtf8(c.name));
        EXPECT_EQ(ReadError(path, kMessageFileLimit), OpenError(path, c.reason)) << c.name;
    }
    EXPECT_EQ(ReadError(QStringLiteral("/dev/zero"), kMessageFileLimit),
              OpenError(QStringLiteral("/dev/zero"), notRegular));
}

TEST(ReadFileBytes, ReadsUpToTheLimitAndRefusesABiggerFileNamingItsSize) {
    TempProgramFolder folder;
    const QByteArray full(1000, 'x');
    folder.Write(QStringLiteral("at.txt"), full);
    folder.Write(QStringLiteral("over.txt"), full + 'y');
    folder.Write(QStringLiteral("empty.txt"), "");
    EXPECT_EQ(ReadFileBytes(folder.File(QStringLiteral("at.txt")), 1000), full);
    EXPECT_EQ(ReadFileBytes(folder.File(QStringLiteral("empty.txt")), 1000), QByteArray());
    const QString over = folder.File(QStringLiteral("over.txt"));
    EXPECT_EQ(ReadError(over, 1000),
              OpenError(over, QStringLiteral("The file is 1001 bytes; at most 1000 bytes can be "
                                             "read.")));

    // A huge file takes no time and no memory to refuse: it is never read.
    const QString huge = folder.File(QStringLiteral("huge.txt"));
    MakeSparseFile(huge, qint64(3) << 30);
    EXPECT_EQ(ReadError(huge, kMessageFileLimit),
              OpenError(huge, QStringLiteral("The file is 3.0 GB (3221225472 bytes); at most 64 MB "
                                             "can be read.")));
}

// Files under /proc say they are empty and hold text all the same: what a
// file holds beyond its measured size is read, up to the limit.
TEST(ReadFileBytes, AFileLongerThanItsMeasuredSizeIsReadToItsEndWithinTheLimit) {
    const QString status = QStringLiteral("/proc/self/status");
    const QByteArray text = ReadFileBytes(status, kDataFileLimit);
    EXPECT_TRUE(text.startsWith("Name:")) << text.left(40).toStdString();
    EXPECT_TRUE(text.contains("\nVmRSS:"));
    EXPECT_EQ(
        ReadError(status, 10),
        OpenError(status, QStringLiteral("The file is 11 bytes; at most 10 bytes can be read.")));
}

TEST(SizeText, ReadsAsAPersonWritesSizes) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1536, "1.5 KB"},
        {qint64(64) << 20, "64 MB"},
        {(qint64(64) << 20) + 1, "64.0 MB"},
        {qint64(70) * 1024 * 1024 + 512 * 1024, "70.5 MB"},
        {qint64(3) << 30, "3.0 GB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    }
}

// A disk that takes only part of the bytes makes the write stop short; the
// message must then carry the system's reason, as it does for a disk that
// takes none.
TEST(WriteFileAtomically, AWriteCutShortGivesTheSystemsReasonAndKeepsTheOldFile) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("kept.txt"), "old");
    const QString path = folder.File(QStringLiteral("kept.txt"));
    for (const qint64 room : {qint64(0), qint64(100)}) {
        ScopedFileSizeLimit diskAlmostFull(room);
        try {
            WriteFileAtomically(path, QByteArray(4096, 'x'));
            ADD_FAILURE() << "no error with room for " << room << " bytes";
        } catch (const AppError& e) {
            EXPECT_EQ(
                e.Text(),
                QStringLiteral("Cannot create file \"%1\". %2").arg(path, qt_error_string(EFBIG)))
                << room;
        }
    }
    EXPECT_EQ(folder.Read(QStringLiteral("kept.txt")), "old");
}

// Replacing is for regular files: a link would have its target replaced by a
// regular file (a user's other file, or a device when run as root), and a
// pipe or a folder is nothing the program made. Each is left as it was.
TEST(WriteFileAtomically, ReplacesOnlyRegularFilesAndRefusesLinksPipesAndFolders) {
    TempProgramFolder folder;
    folder.Write(QStringLiteral("other.txt"), "the user's own");
    MakeLink(folder.File(QStringLiteral("other.txt")), folder.File(QStringLiteral("link.txt")));
    MakeLink(folder.File(QStringLiteral("nowhere.txt")),
             folder.File(QStringLiteral("dangling.txt")));
    MakeFifo(folder.File(QStringLiteral("pipe.txt")));
    folder.MakeFolder(QStringLiteral("folder.txt"));
    const struct {
        const char* name;
        QString reason;
    } refused[] = {
        {"link.txt", qt_error_string(ELOOP)},
        {"dangling.txt", qt_error_string(ELOOP)},
        {"pipe.txt", QStringLiteral("It is not a regular file.")},
        {"folder.txt", QStringLiteral("It is a folder, not a file.")},
    };
    for (const auto& c : refused) {
        const QString path = folder.File(QString::fromUtf8(c.name));
        const QFileInfo before(path);
        try {
            WriteFileAtomically(path, "settings");
            ADD_FAILURE() << "written: " << c.name;
        } catch (const AppError& e) {
            EXPECT_EQ(e.Text(), QStringLiteral("Cannot create file \"%1\". %2").arg(path, c.reason))
                << c.name;
        }
        const QFileInfo after(path);
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.name;
        EXPECT_EQ(after.isFile(), before.isFile()) << c.name;
        EXPECT_EQ(after.isDir(), before.isDir()) << c.name;
    }
    EXPECT_EQ(folder.Read(QStringLiteral("other.txt")), "the user's own");
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("nowhere.txt"))));
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(),
              4);  // no temporary file left behind

    // A missing file is made, a regular one replaced.
    WriteFileAtomically(folder.File(QStringLiteral("new.txt")), "new");
    WriteFileAtomically(folder.File(QStringLiteral("other.txt")), "replaced");
    EXPECT_EQ(folder.Read(QStringLiteral("new.txt")), "new");
    EXPECT_EQ(folder.Read(QStringLiteral("other.txt")), "replaced");
}

// Only the file's own size is limited; memory can still run out on the way
// to text. The test runs in a child process with a cap on its memory.
TEST(ReadFileBytes, RunningOutOfMemoryIsReportedNamingTheFile) {
    if (UnderAddressSanitizer()) {
        GTEST_SKIP() << "AddressSanitizer's shadow memory needs an unlimited address space";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempProgramFolder folder;
            const QString path = folder.File(QStringLiteral("long.txt"));
            MakeSparseFile(path, qint64(60) << 20);  // 120 MB once it is text
            LimitMemoryToCurrentPlus(qint64(100) << 20);
            int status = 3;
            try {
                ReadTextFile(path, kMessageFileLimit);
            } catch (const AppError& e) {
                status = e.Text() == NotEnoughMemoryText(QStringLiteral("read"), path) ? 0 : 2;
                std::fprintf(stderr, "%s\n", e.Text().toUtf8().constData());
            }
            std::_Exit(status);
        },
        ::testing::ExitedWithCode(0), "Not enough memory to read file");
}
