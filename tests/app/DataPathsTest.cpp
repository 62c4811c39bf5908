/*
 * Builds small install trees in a temporary folder and checks which layout is chosen and which
 * path each data file gets. Two facts vary between the trees: whether the program folder can be
 * written, and whether the preview template lies in it or in the share folder. Each layout test
 * puts its files and modes in place first, then names the executable, and only then asks for the
 * layout. The last test needs no tree and checks the XDG folder functions against the environment
 * alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/DataPaths.h"
#include "app/U_Cmn_Files.h"
#include "tests/app/TellTailSupport.h"

namespace {

// A prefix laid out as an install lays it out (bin/ beside share/quillora/),
// with scratch XDG folders, so that nothing reaches the real home.
class Prefix {
public:
    // The variables name folders inside dir_, but only prefix/bin is created. The XDG folders are
    // left missing so that a test can tell whether the code under test made them.
    Prefix()
        : config_("XDG_CONFIG_HOME", QFile::encodeName(Folder(QStringLiteral("config")))),
          state_("XDG_STATE_HOME", QFile::encodeName(Folder(QStringLiteral("state")))),
          cache_("XDG_CACHE_HOME", QFile::encodeName(Folder(QStringLiteral("cache")))) {
        QDir().mkpath(Folder(QStringLiteral("prefix/bin")));
    }
    // Runs before dir_ is destroyed. A test may have left bin at 0555, and files in a folder
    // without write permission cannot be deleted by an ordinary user, so the temporary tree would
    // stay behind.
    ~Prefix() { Chmod(QStringLiteral("prefix/bin"), 0755); }
    Prefix(const Prefix&) = delete;
    Prefix& operator=(const Prefix&) = delete;

    QString Folder(const QString& relative) const { return dir_.path() + u'/' + relative; }
    // Creates an empty file along with its parent folders. A failed open ends only this function:
    // the test is marked as failed but runs on.
    void Put(const QString& relative) const {
        const QString path = Folder(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void Chmod(const QString& relative, mode_t mode) const {
        ::chmod(QFile::encodeName(Folder(relative)).constData(), mode);
    }
    // The executable, in a folder the layout has not been settled for yet.
    QString Executable() const { return Folder(QStringLiteral("prefix/bin/quillora")); }

private:
    // Must stay the first member: the initializers of the three variables below call Folder(),
    // which reads its path.
    QTemporaryDir dir_;
    ScopedEnv config_;
    ScopedEnv state_;
    ScopedEnv cache_;
};

// The file whose place decides the layout in these tests, relative to a data folder.
const QString kTemplate = QStringLiteral("preview/Korvane.html");

}  // namespace

TEST(DataPaths, APortableEditorKeepsEverythingBesideTheExecutable) {
    Prefix prefix;
    prefix.Put(QStringLiteral("prefix/bin/") + kTemplate);
    // An installed copy beside it does not matter while the program folder
    // can be written and holds its own data.
    prefix.Put(QStringLiteral("prefix/share/quillora/") + kTemplate);
    // Only the path is set; no file is ever created there.
    const ScopedExecutablePath exe(prefix.Executable());
    const QString bin = prefix.Folder(QStringLiteral("prefix/bin/"));

    EXPECT_EQ(CurrentLayout(), TLayout::Portable);
    EXPECT_EQ(DataPath(TDataFile::Settings), bin + QStringLiteral("quillora.ini"));
    EXPECT_EQ(DataPath(TDataFile::AutoSave), bin + QStringLiteral("message.txt"));
    EXPECT_EQ(DataPath(TDataFile::ScriptFont), bin + QStringLiteral("fonts/FREESCPT.TTF"));
    EXPECT_EQ(DataPath(TDataFile::PreviewTemplate), bin + kTemplate);
    // The portable layout must not leave an empty settings folder in the user's configuration.
    EXPECT_FALSE(QFileInfo::exists(prefix.Folder(QStringLiteral("config/quillora"))));
}

// Root may write anywhere, so the folder's mode decides, not access().
TEST(DataPaths, AReadOnlyProgramFolderReadsTheInstalledDataAndWritesToTheXdgFolders) {
    Prefix prefix;
    prefix.Put(QStringLiteral("prefix/share/quillora/") + kTemplate);
    // Takes the write permission away from everyone, the owner included.
    prefix.Chmod(QStringLiteral("prefix/bin"), 0555);
    const ScopedExecutablePath exe(prefix.Executable());
    const QString data = prefix.Folder(QStringLiteral("prefix/share/quillora/"));

    EXPECT_EQ(CurrentLayout(), TLayout::Installed);
    // Covers the three kinds of destination: the user's own files go to config, state or cache,
    // and the program's data is read from the share folder. The script font is in cache here,
    // though in a portable copy it lies in fonts/ beside the executable.
    const struct {
        TDataFile file;
        QString expected;
    } cases[] = {
        {TDataFile::Settings, prefix.Folder(QStringLiteral("config/quillora/quillora.ini"))},
        {TDataFile::Defaults, prefix.Folder(QStringLiteral("config/quillora/quillora.defaults"))},
        {TDataFile::PersonalWords, prefix.Folder(QStringLiteral("config/quillora/quillora.dic"))},
        {TDataFile::AutoSave, prefix.Folder(QStringLiteral("state/quillora/message.txt"))},
        {TDataFile::BrowserPreview, prefix.Folder(QStringLiteral("cache/quillora/Preview.html"))},
        {TDataFile::ScriptFont, prefix.Folder(QStringLiteral("cache/quillora/FREESCPT.TTF"))},
        {TDataFile::DataFolder, data},
        {TDataFile::PreviewTemplate, data + kTemplate},
        {TDataFile::TagCatalogue, data + QStringLiteral("tags/Korvane.ini")},
        {TDataFile::ReadMe, data + QStringLiteral("ReadMe.txt")},
        {TDataFile::SmilesFolder, data + QStringLiteral("smiles/")},
        {TDataFile::LanguagesFolder, data + QStringLiteral("languages/")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataPath(c.file), c.expected) << c.expected.toStdString();
    }
    // The XDG folders the user's files go to are made, private to the user.
    for (const QString& folder :
         {QStringLiteral("config/quillora"), QStringLiteral("state/quillora"),
          QStringLiteral("cache/quillora")}) {
        const QFileInfo info(prefix.Folder(folder));
        EXPECT_TRUE(info.isDir()) << folder.toStdString();
        // The mask leaves out reading by the group, so 0700 and 0750 both pass, while 0755 fails
        // because others may read.
        EXPECT_EQ(info.permissions() & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther),
                  QFile::Permissions())
            << folder.toStdString();
    }
}

// Being writable is not enough to be portable: bin holds no template here and the share folder
// does.
TEST(DataPaths, AWritableBinWithoutDataBesideAnInstalledShareIsInstalled) {
    Prefix prefix;
    prefix.Put(QStringLiteral("prefix/share/quillora/") + kTemplate);
    const ScopedExecutablePath exe(prefix.Executable());

    EXPECT_EQ(CurrentLayout(), TLayout::Installed);
    EXPECT_EQ(DataPath(TDataFile::Settings),
              prefix.Folder(QStringLiteral("config/quillora/quillora.ini")));
}

// A portable copy on a read-only medium: its data beside it, its user's
// files in the XDG folders.
TEST(DataPaths, AReadOnlyCopyWithoutAnInstalledShareReadsItsOwnData) {
    Prefix prefix;
    prefix.Put(QStringLiteral("prefix/bin/") + kTemplate);
    prefix.Chmod(QStringLiteral("prefix/bin"), 0555);
    const ScopedExecutablePath exe(prefix.Executable());

    // The layout is Installed even though the data is read from bin, so this value alone does not
    // tell where the data lies.
    EXPECT_EQ(CurrentLayout(), TLayout::Installed);
    EXPECT_EQ(DataPath(TDataFile::PreviewTemplate),
              prefix.Folder(QStringLiteral("prefix/bin/")) + kTemplate);
    EXPECT_EQ(DataPath(TDataFile::AutoSave),
              prefix.Folder(QStringLiteral("state/quillora/message.txt")));
}

TEST(DataPaths, XdgVariablesThatAreUnsetOrRelativeFallBackToTheHomeDefaults) {
    const ScopedEnv home("HOME", QByteArray("/home/someone"));
    const struct {
        const char* variable;
        // No value stands for an unset variable, which is a different case from one set to an
        // empty string; both must lead to the default under HOME.
        std::optional<QByteArray> value;
        QString (*folder)();
        QString expected;
    } cases[] = {
        {"XDG_CONFIG_HOME", std::nullopt, XdgConfigHome, QStringLiteral("/home/someone/.config/")},
        {"XDG_STATE_HOME", QByteArray("relative/state"), XdgStateHome,
         QStringLiteral("/home/someone/.local/state/")},
        {"XDG_CACHE_HOME", QByteArray(""), XdgCacheHome, QStringLiteral("/home/someone/.cache/")},
        {"XDG_STATE_HOME", QByteArray("/var/state"), XdgStateHome, QStringLiteral("/var/state/")},
    };
    for (const auto& c : cases) {
        // Lives for one round only, since XDG_STATE_HOME comes up twice with different values.
        const ScopedEnv variable(c.variable, c.value);
        // The result ends in a slash even where the variable, like /var/state, has none, so
        // callers can append a name directly.
        EXPECT_EQ(c.folder(), c.expected) << c.variable;
    }
}
