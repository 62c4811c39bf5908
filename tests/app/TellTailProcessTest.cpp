// The guard between real processes: a probe that starts its guard exactly as
// the editor does, over a temporary runtime folder.
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <QDir>
#include <QProcess>

#include "app/TellTail.h"
#include "tests/app/TellTailSupport.h"

namespace {

using namespace InstanceRecord;

constexpr int kProcessTimeOut = 30000;

class TellTailProcess : public ::testing::Test {
protected:
    // Starts a probe with the given arguments in the given working folder.
    std::unique_ptr<QProcess> Start(const QStringList& arguments = {},
                                    const QString& workingFolder = {}) {
        auto probe = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.Path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (fullRuntimeFolder_) {
            env.insert(QStringLiteral("QUILLORA_PROBE_FULL_FOLDER"), QStringLiteral("1"));
        }
        probe->setProcessEnvironment(env);
        probe->setWorkingDirectory(workingFolder.isEmpty() ? runtime_.Path() : workingFolder);
        probe->start(QStringLiteral(QUILLORA_TELLTAIL_PROBE), arguments);
        return probe;
    }

    // The next line the probe says, without its line break.
    static QByteArray NextLine(QProcess& probe) {
        while (!probe.canReadLine()) {
            if (!probe.waitForReadyRead(kProcessTimeOut)) {
                return "(no answer: " + probe.readAllStandardError() + ")";
            }
        }
        return probe.readLine().trimmed();
    }

    // Starts a probe that must be a later copy and must end with status 0.
    void StartLater(const QStringList& arguments = {}, const QString& workingFolder = {}) {
        auto later = Start(arguments, workingFolder);
        EXPECT_EQ(NextLine(*later), "later");
        ASSERT_TRUE(later->waitForFinished(kProcessTimeOut));
        EXPECT_EQ(later->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later->exitCode(), 0);
    }

    static void Stop(QProcess& probe) {
        probe.closeWriteChannel();
        EXPECT_TRUE(probe.waitForFinished(kProcessTimeOut));
    }

    TempRuntimeFolder runtime_;
    // Probes start over a file system of their own, with no room left, in
    // place of the runtime folder.
    bool fullRuntimeFolder_ = false;
};

}  // namespace

TEST_F(TellTailProcess, TheFirstStartHoldsTheRecordWithOnlyItsHandle) {
    auto first = Start();
    ASSERT_EQ(NextLine(*first), "first");
    const QByteArray record = runtime_.Record();
    ASSERT_EQ(record.size(), ::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(RecordField(record, kMainHandle), quint32(first->processId()));
    EXPECT_EQ(record.mid(4).count('\0'), record.size() - 4);
    Stop(*first);
}

TEST_F(TellTailProcess, ASecondStartWritesItsCommandLineAndFolderAsksForTheRestoreAndEnds) {
    auto first = Start();
    ASSERT_EQ(NextLine(*first), "first");
    const QString folder = runtime_.File(QStringLiteral("working folder"));
    QDir().mkpath(folder);

    StartLater({QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d")}, folder);
    QByteArray record = runtime_.Record();
    EXPECT_EQ(RecordField(record, kMainHandle), quint32(first->processId()));
    EXPECT_EQ(RecordField(record, kNewDataFlag), 0xFFFFFFFFu);
    EXPECT_EQ(RecordText(record, kCommandLine), QByteArray("a \"b c\" d"));
    EXPECT_EQ(RecordText(record, kCurrentDir), QFile::encodeName(folder));
    EXPECT_EQ(NextLine(*first), "restore requested");

    // Without arguments the text is empty; what followed the old text's first
    // byte stays.
    StartLater();
    record = runtime_.Record();
    EXPECT_EQ(record.mid(kCommandLine, 10), QByteArray("\0 \"b c\" d\0", 10));
    Stop(*first);
}

TEST_F(TellTailProcess, AWorkingFolderLongerThan511BytesIsCutAtACharacter) {
    auto first = Start();
    ASSERT_EQ(NextLine(*first), "first");

    // Folders of plain letters up to just short of byte 510, then one of
    // two-byte letters, so that byte 511 falls inside a character.
    QByteArray path = QFile::encodeName(runtime_.Path());
    while (path.size() < 510 - 101) {
        path += '/' + QByteArray(100, 'a');
    }
    path += '/' + QByteArray(509 - path.size(), 'b');
    ASSERT_EQ(path.size(), 510);
    path += QByteArray("\xC3\xA9").repeated(20);
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(path)));

    StartLater({}, QFile::decodeName(path));
    const QByteArray field = runtime_.Record().mid(kCurrentDir, kTextRoom);
    EXPECT_EQ(field.left(510), path.left(510));
    EXPECT_EQ(field.at(510), '\0') << "the é at bytes 510-511 does not fit whole";
    Stop(*first);
}

TEST_F(TellTailProcess, AFirstCopyKilledLeavesTheNextStartAFirstCopy) {
    auto killed = Start();
    ASSERT_EQ(NextLine(*killed), "first");
    StartLater({QStringLiteral("x")});
    ::kill(pid_t(killed->processId()), SIGKILL);
    ASSERT_TRUE(killed->waitForFinished(kProcessTimeOut));

    auto next = Start();
    ASSERT_EQ(NextLine(*next), "first");
    const QByteArray record = runtime_.Record();
    EXPECT_EQ(RecordField(record, kMainHandle), quint32(next->processId()));
    EXPECT_EQ(record.mid(4).count('\0'), record.size() - 4) << "the dead copy's record is reset";
    StartLater();
    EXPECT_EQ(NextLine(*next), "restore requested")
        << "the new copy listens in the old one's place";
    Stop(*next);
}

TEST_F(TellTailProcess, FiveSimultaneousStartsGiveExactlyOneFirstCopy) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<QProcess>> probes;
        for (int i = 0; i < 5; ++i) {
            probes.push_back(Start());
        }
        int firsts = 0;
        for (auto& probe : probes) {
            const QByteArray answer = NextLine(*probe);
            if (answer == "first") {
                ++firsts;
            } else {
                EXPECT_EQ(answer, "later");
                ASSERT_TRUE(probe->waitForFinished(kProcessTimeOut));
                EXPECT_EQ(probe->exitCode(), 0);
            }
        }
        EXPECT_EQ(firsts, 1);
        for (auto& probe : probes) {
            if (probe->state() != QProcess::NotRunning) {
                Stop(*probe);
            }
        }
    }
}

// A record whose page the file system has no room for would fault at the
// first write into it (SIGBUS); the start goes on unguarded instead.
TEST_F(TellTailProcess, AFullRuntimeFolderLeavesTheStartRunning) {
    fullRuntimeFolder_ = true;
    auto probe = Start();
    const QByteArray answer = NextLine(*probe);
    if (answer == "unsupported") {
        Stop(*probe);
        GTEST_SKIP() << "no file system of its own for the probe";
    }
    EXPECT_EQ(answer, "first");
    Stop(*probe);
    EXPECT_EQ(probe->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe->exitCode(), 0);
}
