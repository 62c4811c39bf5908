#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The full path of the running executable. Tests stand in another path with
// ScopedExecutablePath, so that a temporary folder can play the program folder.
QString ExecutablePath();

class ScopedExecutablePath {
public:
    explicit ScopedExecutablePath(const QString& path);
    ~ScopedExecutablePath();
    ScopedExecutablePath(const ScopedExecutablePath&) = delete;
    ScopedExecutablePath& operator=(const ScopedExecutablePath&) = delete;

private:
    QString previous_;
};

// The folder of the running executable, ending in "/". Derived anew at each
// call; the working folder plays no part.
QString ProgramFolder();

// The executable's path with its extension replaced by ext ("ini" and ".ini"
// give the same path); an executable without extension gets ext appended.
QString ProgramFileWithExt(const QString& ext);

// Appends the bare names of folder's immediate sub-folders to list, skipping
// files and names beginning with "."; the list is neither cleared nor sorted.
// A folder that does not exist adds nothing.
void ListSubFolders(const QString& folder, QStringList& list);

// The link time stamp of an executable file, in UTC: the COFF header's time
// stamp of a Windows PE file; for an ELF file, which records none, the build
// time of this program. Raises AppError when the file cannot be read or is no
// executable image.
QDateTime ImageLinkTime(const QString& path);
