#include "app/DataPaths.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "app/U_Cmn_Files.h"

namespace {

// The installed data, relative to the program folder (bin/ beside share/).
const QString kInstalledData = QStringLiteral("../share/quillora/");
// The sub-folder of each XDG folder that holds the editor's files.
const QString kXdgSubFolder = QStringLiteral("quillora/");

bool InGroup(gid_t group) {
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(std::size_t(count), 0);
    const int got = ::getgroups(count, groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(got, 0), group) !=
           groups.begin() + std::max(got, 0);
}

// Whether the user was given the right to write into folder: the mode's bit
// for the user's class, not only what access() says, which is always yes for
// root. A prefix made read-only by chmod is read-only for root too.
bool WriteGranted(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || ::access(path.constData(), W_OK) != 0) {
        return false;
    }
    if (info.st_uid == ::geteuid()) {
        return (info.st_mode & S_IWUSR) != 0;
    }
    if (InGroup(info.st_gid)) {
        return (info.st_mode & S_IWGRP) != 0;
    }
    return (info.st_mode & S_IWOTH) != 0;
}

QString InstalledDataFolder() {
    return QDir::cleanPath(ProgramFolder() + kInstalledData) + u'/';
}

TLayout SettleLayout(const QString& programFolder) {
    if (!WriteGranted(programFolder)) {
        return TLayout::Installed;
    }
    // An install by root into a prefix root may write to: bin/ holds the
    // executables alone.
    const QString templateName = DataFileName(TDataFile::PreviewTemplate);
    return !QFileInfo::exists(programFolder + templateName) &&
                   QFileInfo::exists(InstalledDataFolder() + templateName)
               ? TLayout::Installed
               : TLayout::Portable;
}

QString XdgHome(const char* variable, const QString& fallback) {
    // The XDG base directory rules count a relative path as unset.
    const QString value = QFile::decodeName(qgetenv(variable));
    QString folder = QDir::isAbsolutePath(value) ? value : QDir::homePath() + u'/' + fallback;
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

// The editor's folder inside an XDG folder, made (private to the user, as
// the XDG base directory rules ask) when it is missing.
QString XdgFolder(const QString& base) {
    const QString folder = base + kXdgSubFolder;
    if (!QFileInfo(folder).isDir() && QDir().mkpath(folder)) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

bool IsUserFile(TDataFile file) {
    switch (file) {
        case TDataFile::Settings:
        case TDataFile::Defaults:
        case TDataFile::PersonalWords:
        case TDataFile::AutoSave:
        case TDataFile::BrowserPreview:
        case TDataFile::ScriptFont:
            return true;
        default:
            return false;
    }
}

QString UserFolder(TDataFile file) {
    switch (file) {
        case TDataFile::AutoSave:
            return XdgFolder(XdgStateHome());
        case TDataFile::BrowserPreview:
        case TDataFile::ScriptFont:
            return XdgFolder(XdgCacheHome());
        default:
            return XdgFolder(XdgConfigHome());
    }
}

}  // namespace

TLayout CurrentLayout() {
    static QHash<QString, TLayout> settled;
    const QString folder = ProgramFolder();
    const auto found = settled.constFind(folder);
    if (found != settled.cend()) {
        return *found;
    }
    const TLayout layout = SettleLayout(folder);
    settled.insert(folder, layout);
    return layout;
}

QString DataFileName(TDataFile file) {
    switch (file) {
        case TDataFile::Settings:
            return QFileInfo(ProgramFileWithExt(QStringLiteral("ini"))).fileName();
        case TDataFile::Defaults:
            return QFileInfo(ProgramFileWithExt(QStringLiteral("defaults"))).fileName();
        case TDataFile::PersonalWords:
            return QFileInfo(ProgramFileWithExt(QStringLiteral("dic"))).fileName();
        case TDataFile::AutoSave:
            return QStringLiteral("message.txt");
        case TDataFile::BrowserPreview:
            return QStringLiteral("Preview.html");
        case TDataFile::ScriptFont:
            return QStringLiteral("fonts/FREESCPT.TTF");
        case TDataFile::DataFolder:
            return QString();
        case TDataFile::TagCatalogue:
            return QStringLiteral("tags/Korvane.ini");
        case TDataFile::PreviewTemplate:
            return QStringLiteral("preview/Korvane.html");
        case TDataFile::ReadMe:
            return QStringLiteral("ReadMe.txt");
        case TDataFile::SmilesFolder:
            return QStringLiteral("smiles/");
        case TDataFile::LanguagesFolder:
            return QStringLiteral("languages/");
        case TDataFile::DictionariesFolder:
            return QStringLiteral("dictionaries/");
    }
    return QString();
}

QString DataPath(TDataFile file) {
    if (CurrentLayout() == TLayout::Portable) {
        return ProgramFolder() + DataFileName(file);
    }
    if (IsUserFile(file)) {
        // The script font keeps its fonts/ folder only beside the program.
        const QString name = file == TDataFile::ScriptFont
                                 ? QFileInfo(DataFileName(file)).fileName()
                                 : DataFileName(file);
        return UserFolder(file) + name;
    }
    // A read-only copy that carries its data beside it (a portable editor on
    // a read-only medium) reads them from there.
    const QString installed = InstalledDataFolder();
    const QString folder = QFileInfo(installed).isDir() ? installed : ProgramFolder();
    return folder + DataFileName(file);
}

QString XdgConfigHome() {
    return XdgHome("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString XdgStateHome() {
    return XdgHome("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString XdgCacheHome() {
    return XdgHome("XDG_CACHE_HOME", QStringLiteral(".cache"));
}
