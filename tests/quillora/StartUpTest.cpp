// The editor's start-up as a user meets it: real processes of the real
// executable, copied into a temporary program folder, over a temporary
// runtime folder. Each first start shows the splash for its full time.
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/IniFile.h"
#include "app/LngFile.h"
#include "app/ScriptFont.h"
#include "app/TellTail.h"
#include "tests/app/TellTailSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace InstanceRecord;

constexpr int kProcessTimeOut = 30000;

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        const QString exe = folder_.File(QStringLiteral("quillora"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_EXECUTABLE), exe));
        QFile::setPermissions(exe, QFile::permissions(QStringLiteral(QUILLORA_EXECUTABLE)));
        QDir().mkpath(working_);
    }

    // Starts the editor from a working folder away from the program folder,
    // with a home and XDG folders of its own.
    std::unique_ptr<QProcess> Start(const QStringList& arguments = {},
                                    const QString& executable = QString()) {
        auto editor = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.Path());
        env.insert(QStringLiteral("HOME"), Home(QString()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), Home(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Home(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor->setProcessEnvironment(env);
        editor->setWorkingDirectory(working_);
        editor->start(executable.isEmpty() ? folder_.File(QStringLiteral("quillora")) : executable,
                      arguments);
        return editor;
    }

    QString Home(const QString& relative) const { return home_.path() + u'/' + relative; }

    // Waits until the given editor holds the instance record.
    bool HoldsTheRecord(const QProcess& editor) const {
        const auto holds = [&] {
            const QByteArray record = runtime_.Record();
            return record.size() > kExtraData &&
                   RecordField(record, kMainHandle) == quint32(editor.processId());
        };
        return QTest::qWaitFor(holds, kProcessTimeOut);
    }

    static void Stop(QProcess& editor) {
        editor.terminate();
        editor.waitForFinished(kProcessTimeOut);
    }

    QTemporaryDir home_;
    TempProgramFolder folder_{true};
    TempRuntimeFolder runtime_;
    const QString working_ = runtime_.File(QStringLiteral("elsewhere"));
};

}  // namespace

TEST_F(StartUp, AFirstStartWritesTheScriptFontALaterOneEndsAtOnceWithoutSplash) {
    const QString fontFile = folder_.File(QStringLiteral("fonts/FREESCPT.TTF"));
    auto first = Start({QStringLiteral("ignored")});
    ASSERT_TRUE(HoldsTheRecord(*first)) << first->readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(fontFile); }, kProcessTimeOut));
    EXPECT_EQ(folder_.Read(QStringLiteral("fonts/FREESCPT.TTF")), ScriptFontBytes());
    // A splash of the second start would write it again.
    QFile::remove(fontFile);

    auto second = Start({QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d")});
    ASSERT_TRUE(second->waitForFinished(kProcessTimeOut));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    const QByteArray record = runtime_.Record();
    EXPECT_EQ(RecordField(record, kMainHandle), quint32(first->processId()));
    EXPECT_EQ(RecordField(record, kNewDataFlag), 0xFFFFFFFFu);
    EXPECT_EQ(RecordText(record, kCommandLine), QByteArray("a \"b c\" d"));
    EXPECT_EQ(RecordText(record, kCurrentDir), QFile::encodeName(working_));
    EXPECT_FALSE(QFileInfo::exists(fontFile)) << "the later start showed a splash";

    EXPECT_EQ(first->state(), QProcess::Running);
    Stop(*first);
}

TEST_F(StartUp, AProgramFolderWhoseFontsCannotBeWrittenStillStarts) {
    QDir(folder_.File(QStringLiteral("fonts"))).removeRecursively();
    folder_.Write(QStringLiteral("fonts"), "a file where the folder should be");
    const QByteArray path = QFile::encodeName(folder_.Path());
    ::chmod(path.constData(), 0555);  // stops all but root

    auto editor = Start();
    EXPECT_TRUE(HoldsTheRecord(*editor)) << editor->readAllStandardError().toStdString();
    // Past its splash, into its loop: a start that failed would have ended.
    EXPECT_FALSE(editor->waitForFinished(int(4000)))
        << "ended with status " << editor->exitCode() << ": "
        << editor->readAllStandardError().toStdString();
    Stop(*editor);
    ::chmod(path.constData(), 0755);
}

// The executable writes the template from the tables of texts its windows
// register: it lists the very texts a shipped language translates, no unit
// missing, and writes nothing into the program folder.
TEST_F(StartUp, TheLanguageTemplateListsTheTextsOfEveryWindow) {
    auto writer = Start({QStringLiteral("--lng-template")});
    ASSERT_TRUE(writer->waitForFinished(kProcessTimeOut));
    EXPECT_EQ(writer->exitCode(), 0);
    const TLngParseResult templ = ParseLngBytes(writer->readAllStandardOutput());
    ASSERT_FALSE(templ.error);

    QFile file(SourceDataFolder() + QStringLiteral("languages/Deutsch.lng"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const TLngParseResult german = ParseLngBytes(file.readAll());
    ASSERT_FALSE(german.error);
    const auto sections = [](const TLngFile& lng) {
        QStringList names = lng.units.keys();
        names.sort();
        return names;
    };
    EXPECT_EQ(sections(templ.file), sections(german.file));
    for (auto unit = german.file.units.cbegin(); unit != german.file.units.cend(); ++unit) {
        EXPECT_EQ(templ.file.units.value(unit.key()).keys(), unit->keys())
            << unit.key().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder_.File(QStringLiteral("quillora.ini"))));
}

// A logout without session management, a shutdown or kill ends the editor by
// a signal: it closes as a user's close does, and the run's settings are
// written. Before, the process was cut off and the run's changes were gone.
TEST_F(StartUp, EndingSignalsCloseTheEditorAsTheUserWouldAndItsSettingsAreWritten) {
    const QString settings = folder_.File(QStringLiteral("quillora.ini"));
    const QString defaults = folder_.File(QStringLiteral("quillora.defaults"));
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        QFile::remove(settings);
        QFile::remove(defaults);
        auto editor = Start();
        ASSERT_TRUE(HoldsTheRecord(*editor)) << editor->readAllStandardError().toStdString();
        // Written at the window's first activation: it is up, its settings loaded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(defaults); }, kProcessTimeOut));
        ASSERT_EQ(::kill(pid_t(editor->processId()), signalNumber), 0);
        ASSERT_TRUE(editor->waitForFinished(kProcessTimeOut)) << signalNumber;
        EXPECT_EQ(editor->exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(editor->exitCode(), 0) << signalNumber;
        const TIniFile written = TIniFile::Read(settings);
        EXPECT_EQ(written.Value(QStringLiteral("ExtraOptions"), QStringLiteral("Theme")),
                  QStringLiteral("Aluminum"))
            << signalNumber;
        EXPECT_EQ(written.Value(QStringLiteral("FmMain"), QStringLiteral("<P>.Width")),
                  QStringLiteral("650"))
            << signalNumber;
    }
}

namespace {

// The files under folder, with their sizes, to show that nothing was written.
QStringList Listing(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.append(it.filePath() + u' ' + QString::number(it.fileInfo().size()));
    }
    files.sort();
    return files;
}

// What the auto-save copy at path holds, past its byte-order mark.
QString AutoSaved(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    const QByteArray bytes = file.readAll().mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                              bytes.size() / 2);
}

void SetWritable(const QString& folder, bool writable) {
    const QString mode = writable ? QStringLiteral("u+w") : QStringLiteral("a-w");
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), mode, folder});
}

}  // namespace

// Installed as the install lays it out and made read-only (by root as well),
// the editor keeps the user's message and settings in the XDG folders across
// a restart and writes nothing into its prefix. A later start's file is
// opened by the running copy, as a change of the message.
TEST_F(StartUp, AnEditorInAReadOnlyPrefixKeepsMessageAndSettingsInTheXdgFolders) {
    QTemporaryDir prefixDir;
    const QString prefix = prefixDir.path() + QStringLiteral("/prefix/");
    const QString data = prefix + QStringLiteral("share/quillora/");
    const QString source = SourceDataFolder();
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = data + from.mid(source.size());
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(QFile::copy(from, to));
    }
    QDir().mkpath(prefix + QStringLiteral("bin"));
    const QString exe = prefix + QStringLiteral("bin/quillora");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_EXECUTABLE), exe));
    QFile::setPermissions(exe, QFile::permissions(QStringLiteral(QUILLORA_EXECUTABLE)));
    SetWritable(prefix, false);
    const QStringList before = Listing(prefix);

    const QString settings = Home(QStringLiteral("config/quillora/quillora.ini"));
    const QString defaults = Home(QStringLiteral("config/quillora/quillora.defaults"));
    const QString message = Home(QStringLiteral("state/quillora/message.txt"));
    const QString notes = working_ + QStringLiteral("/notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("typed in another program");
    }

    auto first = Start({}, exe);
    ASSERT_TRUE(HoldsTheRecord(*first)) << first->readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(defaults); }, kProcessTimeOut));
    auto later = Start({QStringLiteral("notes.txt")}, exe);
    ASSERT_TRUE(later->waitForFinished(kProcessTimeOut));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return AutoSaved(message) == QStringLiteral("typed in another program"); },
        kProcessTimeOut))
        << AutoSaved(message).toStdString();
    Stop(*first);
    EXPECT_EQ(
        TIniFile::Read(settings).Value(QStringLiteral("ExtraOptions"), QStringLiteral("Theme")),
        QStringLiteral("Aluminum"));
    EXPECT_TRUE(QFileInfo::exists(Home(QStringLiteral("cache/quillora/FREESCPT.TTF"))));

    // The restart opens with the message the last run kept.
    QFile::remove(notes);
    auto again = Start({}, exe);
    ASSERT_TRUE(HoldsTheRecord(*again)) << again->readAllStandardError().toStdString();
    EXPECT_FALSE(again->waitForFinished(3000));
    Stop(*again);
    EXPECT_EQ(AutoSaved(message), QStringLiteral("typed in another program"));
    EXPECT_EQ(Listing(prefix), before);
    SetWritable(prefix, true);
}

// "quillora notes.txt" opens the file at start, Qt's own options and their
// values aside.
TEST_F(StartUp, AFileNamedOnTheCommandLineIsOpenedAtStart) {
    {
        QFile file(working_ + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("from the command line");
    }
    auto editor =
        Start({QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("notes.txt")});
    ASSERT_TRUE(HoldsTheRecord(*editor)) << editor->readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return AutoSaved(folder_.File(QStringLiteral("message.txt"))) ==
                   QStringLiteral("from the command line");
        },
        kProcessTimeOut));
    Stop(*editor);
}
