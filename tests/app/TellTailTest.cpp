// The guard within one process: two guards in one process meet through the
// same files and locks as two processes do. Tests with real processes are in
// TellTailProcessTest.cpp.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include "app/ProgramArguments.h"
#include "app/TellTail.h"
#include "tests/app/TellTailSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace InstanceRecord;

std::unique_ptr<TTellTail> Guard() {
    return std::make_unique<TTellTail>(kQuilloraMapFileName, kQuilloraMutexName);
}

// Sets the working folder while the object lives.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const QString& path) : previous_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~ScopedCurrentDir() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

}  // namespace

TEST(TellTailCommandLine, QuotesArgumentsWithSpacesAndLeavesOutTheProgram) {
    struct Case {
        QStringList arguments;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"quillora"}, ""},
        {{"quillora", "a", "b c", "d"}, "a \"b c\" d"},
        {{"quillora", "one two three"}, "\"one two three\""},
        {{"quillora", "tab\there", "x"}, "tab\there x"},
        {{"quillora", "Привет мир", "ü"}, "\"Привет мир\" ü"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TellTailCommandLine(c.arguments), QString::fromUtf8(c.expected))
            << c.arguments.join(u'|').toStdString();
    }
}

TEST(CutUtf8, CutsAtMostMaxBytesWithoutSplittingACharacter) {
    struct Case {
        const char* name;
        QByteArray text;
        int maxBytes;
        QByteArray expected;
    };
    const QByteArray e = "\xC3\xA9";             // é, 2 bytes
    const QByteArray euro = "\xE2\x82\xAC";      // €, 3 bytes
    const QByteArray clef = "\xF0\x9D\x84\x9E";  // 𝄞, 4 bytes
    const Case cases[] = {
        {"shorter than the room", "abc", 5, "abc"},
        {"exactly the room", "abcde", 5, "abcde"},
        {"ascii cut", "abcdef", 5, "abcde"},
        {"2-byte character ends at the cut", "abc" + e + "x", 5, "abc" + e},
        {"2-byte character across the cut", "abcd" + e, 5, "abcd"},
        {"3-byte character across the cut", "abc" + euro, 5, "abc"},
        {"4-byte character across the cut", "a" + clef + clef, 7, "a" + clef},
        {"nothing fits", clef, 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutUtf8(c.text, c.maxBytes), c.expected) << c.name;
    }
}

TEST(TellTail, FirstGuardHoldsTheRecordAndALaterOneWritesItsDataAndAnswersFalse) {
    TempRuntimeFolder runtime;
    auto first = Guard();
    ASSERT_TRUE(first->IsFirstInstance());
    QByteArray record = runtime.Record();
    ASSERT_EQ(record.size(), ::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(RecordField(record, kMainHandle), quint32(::getpid()));
    EXPECT_EQ(record.mid(4).count('\0'), record.size() - 4) << "all but MainHandle is zero";

    auto later = Guard();
    EXPECT_FALSE(later->IsFirstInstance());
    record = runtime.Record();
    EXPECT_EQ(RecordField(record, kMainHandle), quint32(::getpid()));
    EXPECT_EQ(RecordField(record, kNewDataFlag), 0xFFFFFFFFu);
    EXPECT_EQ(RecordText(record, kCurrentDir), QFile::encodeName(QDir::currentPath()));
    EXPECT_EQ(RecordText(record, kCommandLine), TellTailCommandLine(ProgramArguments()).toUtf8());
}

TEST(TellTail, ALaterCopyLeavesTheBytesAfterItsNulAsTheyWere) {
    TempRuntimeFolder runtime;
    const QString longer = runtime.File(QStringLiteral("a-long-working-folder"));
    const QString shorter = runtime.File(QStringLiteral("short"));
    QDir().mkpath(longer);
    QDir().mkpath(shorter);

    auto first = Guard();
    ASSERT_TRUE(first->IsFirstInstance());
    {
        ScopedCurrentDir cwd(longer);
        EXPECT_FALSE(Guard()->IsFirstInstance());
    }
    {
        ScopedCurrentDir cwd(shorter);
        EXPECT_FALSE(Guard()->IsFirstInstance());
    }
    const QByteArray field = runtime.Record().mid(kCurrentDir, kTextRoom);
    const QByteArray expected =
        QFile::encodeName(shorter) + '\0' +
        QFile::encodeName(longer).mid(QFile::encodeName(shorter).size() + 1);
    EXPECT_EQ(field.left(expected.size()), expected);
}

TEST(TellTail, TheFirstCopyGoneTheNextGuardIsFirstOnAFreshRecord) {
    TempRuntimeFolder runtime;
    auto first = Guard();
    ASSERT_TRUE(first->IsFirstInstance());
    EXPECT_FALSE(Guard()->IsFirstInstance());  // leaves its data in the record
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(runtime.File(kQuilloraMapFileName)))
        << "the first copy takes its record along";
    EXPECT_FALSE(QFileInfo::exists(runtime.File(kQuilloraMapFileName + ".restore")));

    auto next = Guard();
    EXPECT_TRUE(next->IsFirstInstance());
    const QByteArray record = runtime.Record();
    EXPECT_EQ(record.mid(4).count('\0'), record.size() - 4);
}

TEST(TellTail, ALaterCopyAsksTheFirstOneToComeBackUnlessToldNotTo) {
    TempRuntimeFolder runtime;
    auto first = Guard();
    ASSERT_TRUE(first->IsFirstInstance());
    QSignalSpy requests(first.get(), &TTellTail::RestoreRequested);

    auto silent = Guard();
    silent->SetRestoreMainInstance(false);
    EXPECT_FALSE(silent->IsFirstInstance());
    EXPECT_FALSE(Guard()->IsFirstInstance());
    // Requests arrive in order: once the asking copy's is in, the silent
    // copy's would have been too.
    EXPECT_EVENTUALLY(requests.count() == 1);
    QTest::qWait(50);
    EXPECT_EQ(requests.count(), 1);
}

TEST(TellTail, ALaterCopyAddsItsExtraBytesUpToTheRoomLeft) {
    TempRuntimeFolder runtime;
    auto first = Guard();
    ASSERT_TRUE(first->IsFirstInstance());

    const qsizetype room = ::sysconf(_SC_PAGESIZE) - kExtraData;
    const QByteArray tooMuch(room + 100, 'x');
    quint32 offeredRoom = 0;
    auto later = Guard();
    later->SetOnWriteSharedData(
        [&](TTellTail&, const void*& dataPtr, quint32& dataSize, quint32 maxDataSize) {
            offeredRoom = maxDataSize;
            dataPtr = tooMuch.constData();
            dataSize = quint32(tooMuch.size());
        });
    EXPECT_FALSE(later->IsFirstInstance());
    EXPECT_EQ(offeredRoom, quint32(room));
    const QByteArray record = runtime.Record();
    ASSERT_EQ(record.size(), kExtraData + room) << "nothing written past the page";
    EXPECT_EQ(record.mid(kExtraData), QByteArray(room, 'x'));
}

TEST(TellTail, RefusesWithoutNamesOrWhenANameIsHeldBySomethingElse) {
    struct Case {
        const char* name;
        QString mapFileName;
        QString mutexName;
        QString blockedName;  // made a folder before the guard asks
        bool mapFailure;
        bool mutexFailure;
    };
    const Case cases[] = {
        {"no map name", {}, kQuilloraMutexName, {}, true, false},
        {"no mutex name", kQuilloraMapFileName, {}, {}, false, true},
        {"record name held", kQuilloraMapFileName, kQuilloraMutexName, kQuilloraMapFileName, true,
         false},
        {"lock name held", kQuilloraMapFileName, kQuilloraMutexName, kQuilloraMutexName, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRuntimeFolder runtime;
        if (!c.blockedName.isEmpty()) {
            QDir().mkpath(runtime.File(c.blockedName));
        }
        int mapFailures = 0;
        int mutexFailures = 0;
        TTellTail guard(c.mapFileName, c.mutexName);
        guard.SetOnMapFileFailure([&](TTellTail&) { ++mapFailures; });
        guard.SetOnMutexFailure([&](TTellTail&) { ++mutexFailures; });
        EXPECT_FALSE(guard.IsFirstInstance());
        EXPECT_EQ(mapFailures, c.mapFailure ? 1 : 0);
        EXPECT_EQ(mutexFailures, c.mutexFailure ? 1 : 0);
    }
}

TEST(TellTail, TheSecondFormReplacesOnlyTheNamesItIsGiven) {
    TempRuntimeFolder runtime;
    TTellTail guard({}, QStringLiteral("lock"));
    EXPECT_TRUE(guard.IsFirstInstance(QStringLiteral("record"), {}));
    EXPECT_EQ(guard.MutexName(), QStringLiteral("lock"));
    EXPECT_TRUE(QFileInfo(runtime.File(QStringLiteral("record"))).isFile());
    EXPECT_TRUE(QFileInfo(runtime.File(QStringLiteral("lock"))).isFile());
}

TEST(TellTail, ALockHeldPastTheTimeOutAnswersFalseWithoutTouchingTheRecord) {
    TempRuntimeFolder runtime;
    auto first = Guard();
    ASSERT_TRUE(first->IsFirstInstance());
    const QByteArray before = runtime.Record();

    // Another copy sits on the lock file.
    QFile lock(runtime.File(kQuilloraMutexName));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);

    int failures = 0;
    auto later = Guard();
    later->SetMutexTimeOut(20);
    later->SetOnMapFileFailure([&](TTellTail&) { ++failures; });
    later->SetOnMutexFailure([&](TTellTail&) { ++failures; });
    EXPECT_FALSE(later->IsFirstInstance());
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(runtime.Record(), before);
}

TEST(TellTail, ADisabledGuardAnswersFalseAndTouchesNothing) {
    TempRuntimeFolder runtime;
    auto guard = Guard();
    guard->SetEnabled(false);
    EXPECT_FALSE(guard->IsFirstInstance());
    EXPECT_TRUE(QDir(runtime.Path()).isEmpty());
}

TEST(TellTail, WithoutAUsableRuntimeFolderEveryStartRuns) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray("/nonexistent/quillora-runtime"));
    auto first = Guard();
    auto second = Guard();
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_TRUE(second->IsFirstInstance());
}

TEST(TellTailFolder, WithoutRuntimeFolderAPrivateFolderUnderTheTemporaryOne) {
    QTemporaryDir temp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    const QString expected = temp.path() + QStringLiteral("/quillora-") + QString::number(getuid());

    // A folder of ours made too open is closed again.
    QDir().mkpath(expected);
    ::chmod(QFile::encodeName(expected).constData(), 0777);
    EXPECT_EQ(TellTailFolder(), std::optional<QString>(expected));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    auto first = Guard();
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_FALSE(Guard()->IsFirstInstance());
}

TEST(TellTailFolder, RefusesAFolderAnotherUserMadeOrALinkAndTheEditorStillStarts) {
    QTemporaryDir temp;
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    const QString folder = temp.path() + QStringLiteral("/quillora-") + QString::number(getuid());
    const QString elsewhere = temp.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, folder));

    EXPECT_EQ(TellTailFolder(), std::nullopt);
    EXPECT_TRUE(Guard()->IsFirstInstance());
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing written through the link";

    if (::geteuid() != 0) {
        return;  // only root can hand a folder to another user
    }
    QFile::remove(folder);
    QDir().mkpath(folder);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    EXPECT_EQ(TellTailFolder(), std::nullopt);
    EXPECT_TRUE(Guard()->IsFirstInstance());
    EXPECT_TRUE(QDir(folder).isEmpty());
}
