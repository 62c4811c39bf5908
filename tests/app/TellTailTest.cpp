// The guard within one process: two guards in one process meet through the
// same files and locks as two processes do. Tests with real processes are in
// TellTailProcessTest.cpp.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/ProgramArguments.h"
#include "app/TellTail.h"
#include "tests/app/TellTailSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace InstanceRecord;

// Two calls give two separate objects over the same names, and they meet in the folder that
// XDG_RUNTIME_DIR names, so a test sets its runtime folder up first. A guard that must stay the
// first copy is kept in a variable: one used as a bare Guard()->IsFirstInstance() is destroyed at
// the end of that statement.
std::unique_ptr<TTellTail> Guard() {
    return std::make_unique<TTellTail>(kQuilloraMapFileName, kQuilloraMutexName);
}

// Sets the working folder while the object lives.
class ScopedCurrentDir {
public:
    // The old folder is read in the initializer, before the body changes it; read any later, it
    // would be the new one.
    explicit ScopedCurrentDir(const QString& path) : previous_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~ScopedCurrentDir() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

}  // namespace

// The first argument is the program and is dropped, and an empty list is accepted as well. A space
// brings the quotes and a tab does not: a, b c, d become a "b c" d, while the argument with a tab
// stays bare.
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

// A character that does not fit whole is dropped whole, so the result may be shorter than the
// room. "abc" and the euro sign are 6 bytes; a cut at 5 would keep two of the sign's three, so 3
// bytes remain. With room for 7, "a" and one clef take 5 and the second clef would end at 9. A
// lone clef in a room of 3 leaves nothing.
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
    // The handle takes the first four bytes, so the count starts behind them; as many zeros as
    // bytes left means that no text, flag or extra data is there yet.
    EXPECT_EQ(record.mid(4).count('\0'), record.size() - 4) << "all but MainHandle is zero";

    // The first guard is still alive here, which is what makes this one a later copy.
    auto later = Guard();
    EXPECT_FALSE(later->IsFirstInstance());
    record = runtime.Record();
    // Both guards run under one process id, so the handle is the same number whichever of them is
    // meant.
    EXPECT_EQ(RecordField(record, kMainHandle), quint32(::getpid()));
    EXPECT_EQ(RecordField(record, kNewDataFlag), 0xFFFFFFFFu);
    EXPECT_EQ(RecordText(record, kCurrentDir), QFile::encodeName(QDir::currentPath()));
    EXPECT_EQ(RecordText(record, kCommandLine), TellTailCommandLine(ProgramArguments()).toUtf8());
}

// The longer folder is written first, so that the shorter one cannot cover it and the old tail
// stays to be seen.
TEST(TellTail, ALaterCopyLeavesTheBytesAfterItsNulAsTheyWere) {
    TempRuntimeFolder runtime;
    const QString longer = runtime.File(QStringLiteral("a-long-working-folder"));
    const QString shorter = runtime.File(QStringLiteral("short"));
    // Both folders must exist before the guards run, as the working folder cannot be changed to a
    // missing one.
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
    // The new path, its NUL, then the old path from one byte further on. Behind the common parent,
    // "short" covers "a-lon", the NUL covers the "g", and "-working-folder" is left from the first
    // write.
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
    // Destroying the guard ends its time as first copy, and both the record and the restore
    // socket's file must go with it.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(runtime.File(kQuilloraMapFileName)))
        << "the first copy takes its record along";
    EXPECT_FALSE(QFileInfo::exists(runtime.File(kQuilloraMapFileName + ".restore")));

    auto next = Guard();
    EXPECT_TRUE(next->IsFirstInstance());
    const QByteArray record = runtime.Record();
    // Zeros here show that the next guard began a new record: the later copy above had put its
    // folder and flag into the old one.
    EXPECT_EQ(record.mid(4).count('\0'), record.size() - 4);
}

// The switch concerns the request alone: the silent copy still finds the first one and answers
// false.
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
    // A second request that came late would slip past a check made at the first one, so the event
    // loop runs a little longer before the final count.
    QTest::qWait(50);
    EXPECT_EQ(requests.count(), 1);
}

// Any local process of the user may talk to the first copy's socket: one that
// sends more than a request's room, or nothing at all, is dropped, and the
// copy listens on.
TEST(TellTail, APeerThatSendsTooMuchOrNothingIsDroppedAndRequestsStillCome) {
    TempRuntimeFolder runtime;
    auto first = Guard();
    ASSERT_TRUE(first->IsFirstInstance());
    QSignalSpy requests(first.get(), &TTellTail::RestoreRequested);
    // The first copy listens beside its record, under the record's name with ".restore" added.
    const QString path = runtime.File(kQuilloraMapFileName + QStringLiteral(".restore"));

    QLocalSocket flood;
    flood.connectToServer(path);
    ASSERT_TRUE(flood.waitForConnected(1000));
    // 16 MB without a line break; the first copy keeps none of it beyond the room.
    const QByteArray chunk(64 * 1024, 'x');
    // 256 chunks of 64 KB make the 16 MB; the loop ends early once the first copy has hung up.
    for (int i = 0; i < 256 && flood.state() == QLocalSocket::ConnectedState; ++i) {
        flood.write(chunk);
        // Both ends of the socket live in this thread, so the event loop has to run between writes
        // for the first copy to read and to drop the peer.
        QTest::qWait(0);
    }
    // The test never closes this socket itself, so the disconnection can come only from the first
    // copy.
    EXPECT_EVENTUALLY(flood.state() == QLocalSocket::UnconnectedState);

    QLocalSocket silent;
    silent.connectToServer(path);
    ASSERT_TRUE(silent.waitForConnected(1000));
    EXPECT_EVENTUALLY(silent.state() == QLocalSocket::UnconnectedState);

    EXPECT_FALSE(Guard()->IsFirstInstance());
    // Exactly one request shows two things: the ordinary copy got through after both peers, and
    // neither of them was taken for a request.
    EXPECT_EVENTUALLY(requests.count() == 1);
}

TEST(TellTail, ALaterCopyAddsItsExtraBytesUpToTheRoomLeft) {
    TempRuntimeFolder runtime;
    auto first = Guard();
    ASSERT_TRUE(first->IsFirstInstance());

    // Extra data starts behind the fixed fields and may fill the rest of the one page that the
    // record takes up.
    const qsizetype room = ::sysconf(_SC_PAGESIZE) - kExtraData;
    const QByteArray tooMuch(room + 100, 'x');
    quint32 offeredRoom = 0;
    auto later = Guard();
    // The callback hands back a pointer and a size through its references and is told the room.
    // This one claims 100 bytes more than that on purpose, so the guard itself has to cut. The
    // bytes belong to the test and outlive the call.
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

// A missing name is answered with false and one call of the matching callback. That differs from a
// name whose file cannot be used, where the start goes on as a first copy.
TEST(TellTail, RefusesWithoutNames) {
    struct Case {
        const char* name;
        QString mapFileName;
        QString mutexName;
        bool mapFailure;
        bool mutexFailure;
    };
    const Case cases[] = {
        {"no map name", {}, kQuilloraMutexName, true, false},
        {"no mutex name", kQuilloraMapFileName, {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRuntimeFolder runtime;
        int mapFailures = 0;
        int mutexFailures = 0;
        // Built directly, since Guard() fills in both names.
        TTellTail guard(c.mapFileName, c.mutexName);
        guard.SetOnMapFileFailure([&](TTellTail&) { ++mapFailures; });
        guard.SetOnMutexFailure([&](TTellTail&) { ++mutexFailures; });
        EXPECT_FALSE(guard.IsFirstInstance());
        EXPECT_EQ(mapFailures, c.mapFailure ? 1 : 0);
        EXPECT_EQ(mutexFailures, c.mutexFailure ? 1 : 0);
    }
}

// Something other than a file of ours where the record or the lock file
// belongs makes the folder unusable: the failure is told, and every start
// runs, the files elsewhere untouched.
TEST(TellTail, SomethingElseInPlaceOfTheRecordOrLockFileLeavesEveryStartRunning) {
    enum class Thing { Folder, Pipe, Link, ForeignFile };
    struct Case {
        const char* name;
        Thing thing;
        QString blockedName;
        bool mapFailure;
    };
    // Each obstacle is tried in both places. The flag says which callback must fire: the map one
    // for the record, otherwise the mutex one.
    const Case cases[] = {
        {"folder as record", Thing::Folder, kQuilloraMapFileName, true},
        {"folder as lock", Thing::Folder, kQuilloraMutexName, false},
        {"pipe as record", Thing::Pipe, kQuilloraMapFileName, true},
        {"pipe as lock", Thing::Pipe, kQuilloraMutexName, false},
        {"link as record", Thing::Link, kQuilloraMapFileName, true},
        {"link as lock", Thing::Link, kQuilloraMutexName, false},
        {"another user's record", Thing::ForeignFile, kQuilloraMapFileName, true},
        {"another user's lock", Thing::ForeignFile, kQuilloraMutexName, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skips this case alone; a skip of the whole test would lose the others.
        if (c.thing == Thing::ForeignFile && ::geteuid() != 0) {
            continue;  // only root can hand a file to another user
        }
        TempRuntimeFolder runtime;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        const QString blocked = runtime.File(c.blockedName);
        switch (c.thing) {
            case Thing::Folder:
                QDir().mkpath(blocked);
                break;
            case Thing::Pipe:
                MakeFifo(blocked);
                break;
            case Thing::Link:
                // The unnamed QFile creates an empty target and closes it at the end of the
                // statement, so the link points to a real file that could be written to.
                QFile(target).open(QIODevice::WriteOnly);
                MakeLink(target, blocked);
                break;
            case Thing::ForeignFile:
                QFile(blocked).open(QIODevice::WriteOnly);
                ASSERT_EQ(::chown(QFile::encodeName(blocked).constData(), 65534, 65534), 0);
                break;
        }
        int mapFailures = 0;
        int mutexFailures = 0;
        auto first = Guard();
        first->SetOnMapFileFailure([&](TTellTail&) { ++mapFailures; });
        first->SetOnMutexFailure([&](TTellTail&) { ++mutexFailures; });
        EXPECT_TRUE(first->IsFirstInstance());
        // The first guard is still alive, so a working record would make this answer false; true
        // means that the two do not see each other.
        EXPECT_TRUE(Guard()->IsFirstInstance());
        EXPECT_EQ(mapFailures, c.mapFailure ? 1 : 0);
        EXPECT_EQ(mutexFailures, c.mapFailure ? 0 : 1);
        // Only the link cases create the target; for the others a missing file has size 0 too.
        EXPECT_EQ(QFileInfo(target).size(), 0) << "nothing written through the link";
    }
}

// The map name is empty at first and comes with the call; the empty mutex name in the call leaves
// "lock" in force. Both files then appear under these names.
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
    // A lock taken through a separate open of the file conflicts even within one process, so it
    // stands in for another copy. That it is granted at once also shows that the first guard,
    // though alive, no longer holds the lock file.
    ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);

    int failures = 0;
    auto later = Guard();
    // A short time-out, as the lock is not released while the guard waits.
    later->SetMutexTimeOut(20);
    later->SetOnMapFileFailure([&](TTellTail&) { ++failures; });
    later->SetOnMutexFailure([&](TTellTail&) { ++failures; });
    EXPECT_FALSE(later->IsFirstInstance());
    // Running out of time is not reported as a failure: neither callback fires, and false is the
    // whole answer.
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

// A variable that is set but names no usable folder does not lead to the private temporary folder.
// There the second guard would find the first, which is still alive, and answer false.
TEST(TellTail, WithoutAUsableRuntimeFolderEveryStartRuns) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray("/nonexistent/quillora-runtime"));
    auto first = Guard();
    auto second = Guard();
    EXPECT_TRUE(first->IsFirstInstance());
    EXPECT_TRUE(second->IsFirstInstance());
}

// Others could hold the lock in a runtime folder open to them, and every
// start would end; or read the command lines that later copies leave.
TEST(TellTailFolder, ARuntimeFolderOpenToOthersOrNotOursIsNoUsableFolder) {
    TempRuntimeFolder runtime;
    const QByteArray path = QFile::encodeName(runtime.Path());
    // One permission for group or others is enough to refuse the folder: 0710 gives the group
    // search alone, 0701 gives it to others alone.
    for (const mode_t mode : {0777, 0755, 0710, 0701}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
        EXPECT_EQ(TellTailFolder(), std::nullopt);
        EXPECT_TRUE(Guard()->IsFirstInstance());
        EXPECT_TRUE(Guard()->IsFirstInstance());
        EXPECT_TRUE(QDir(runtime.Path()).isEmpty());
    }
    // The same folder is accepted once it is closed, so the refusals above came from its mode.
    ASSERT_EQ(::chmod(path.constData(), 0700), 0);
    EXPECT_EQ(TellTailFolder(), std::optional<QString>(runtime.Path()));

    if (::geteuid() != 0) {
        return;  // only root can hand a folder to another user
    }
    // The mode is still 0700, so the owner is the one thing left to object to. Root could write
    // here all the same, so the empty folder shows that the guard chose not to.
    ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
    EXPECT_EQ(TellTailFolder(), std::nullopt);
    EXPECT_TRUE(Guard()->IsFirstInstance());
    EXPECT_TRUE(Guard()->IsFirstInstance());
    EXPECT_TRUE(QDir(runtime.Path()).isEmpty());
}

TEST(TellTailFolder, WithoutRuntimeFolderAPrivateFolderUnderTheTemporaryOne) {
    QTemporaryDir temp;
    // Unset, not merely unusable: this is the case that falls back to the temporary folder.
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    const QString expected = temp.path() + QStringLiteral("/quillora-") + QString::number(getuid());

    // A folder of ours made too open is closed again.
    QDir().mkpath(expected);
    ::chmod(QFile::encodeName(expected).constData(), 0777);
    EXPECT_EQ(TellTailFolder(), std::optional<QString>(expected));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &info), 0);
    // The mask leaves out the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Kept alive, so that the false from the next guard proves the private folder really guards.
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
    // The link's target is our own folder and would pass a check of its owner, so the refusal has
    // to come from the link itself.
    ASSERT_TRUE(QFile::link(elsewhere, folder));

    EXPECT_EQ(TellTailFolder(), std::nullopt);
    EXPECT_TRUE(Guard()->IsFirstInstance());
    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing written through the link";

    if (::geteuid() != 0) {
        return;  // only root can hand a folder to another user
    }
    // This removes the link and not its target, so that mkpath makes a real folder in its place.
    QFile::remove(folder);
    QDir().mkpath(folder);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    EXPECT_EQ(TellTailFolder(), std::nullopt);
    EXPECT_TRUE(Guard()->IsFirstInstance());
    EXPECT_TRUE(QDir(folder).isEmpty());
}
