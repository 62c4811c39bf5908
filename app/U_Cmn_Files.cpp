/*
 * Finds the running program's file and the paths beside it, lists sub-folders, and reads the link
 * time of an executable image. ProgramFolder and ProgramFileWithExt start from ExecutablePath, so
 * a living ScopedExecutablePath redirects both.
 */
#include "app/U_Cmn_Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "app/AppError.h"
#include "app/BuildStamp.h"

namespace {

QString& ExecutablePathOverride() {
    static QString path;
    return path;
}

// The caller must make sure that four bytes exist from at on. Reading them as unsigned keeps a
// byte such as 0x80 from turning negative when widened.
quint32 ReadLe32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

QByteArray ReadRange(QFile& file, qint64 at, qint64 count) {
    if (!file.seek(at)) {
        return {};
    }
    return file.read(count);
}

}  // namespace

QString ExecutablePath() {
    if (!ExecutablePathOverride().isEmpty()) {
        return ExecutablePathOverride();
    }
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationFilePath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Nested objects must end in reverse order, since each puts back the path it found.
ScopedExecutablePath::ScopedExecutablePath(const QString& path)
    : previous_(std::exchange(ExecutablePathOverride(), path)) {}

ScopedExecutablePath::~ScopedExecutablePath() {
    ExecutablePathOverride() = previous_;
}

QString ProgramFolder() {
    QString folder = QFileInfo(ExecutablePath()).absolutePath();
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

QString ProgramFileWithExt(const QString& ext) {
    const QString exe = ExecutablePath();
    const QString dotted = ext.startsWith(u'.') ? ext : u'.' + ext;
    const qsizetype nameStart = exe.lastIndexOf(u'/') + 1;
    const qsizetype dot = exe.lastIndexOf(u'.');
    // Only a dot inside the file name starts an extension: with "ini", /opt/a.b/prog gives
    // /opt/a.b/prog.ini, and /opt/prog.bin gives /opt/prog.ini. A leading dot belongs to the name.
    const QString stem = dot > nameStart ? exe.left(dot) : exe;
    return stem + dotted;
}

void ListSubFolders(const QString& folder, QStringList& list) {
    QString path = folder;
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    if (!QFileInfo(path).isDir()) {
        return;
    }
    // Directories only: a FIFO, a socket or a broken link is no collection.
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (!name.startsWith(u'.') && it.fileInfo().isDir()) {
            list.append(name);
        }
    }
}

QDateTime ImageLinkTime(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RaiseCannotOpenFile(path, file.errorString());
    }
    const QByteArray head = file.read(64);
    // The literal is split because E is a hex digit and would join the \x7f escape.
    if (head.startsWith("\x7f"
                        "ELF")) {
        // The ELF header has no link time, so the program's own build stamp stands in.
        return QDateTime::fromSecsSinceEpoch(BuildTimeStamp(), Qt::UTC);
    }
    if (head.size() == 64 && head.startsWith("MZ")) {
        // The 64 bytes just hold the four at 0x3C (60 to 63). An offset of 0x80 puts the stamp at
        // 128 + 8 = 136 in the file.
        const quint32 peOffset = ReadLe32(head, 0x3C);
        // The COFF header follows the "PE\0\0" signature: machine (2 bytes),
        // section count (2 bytes), then the 32-bit time stamp.
        const QByteArray pe = ReadRange(file, peOffset, 12);
        if (pe.size() == 12 && pe.startsWith(QByteArray("PE\0\0", 4))) {
            return QDateTime::fromSecsSinceEpoch(ReadLe32(pe, 8), Qt::UTC);
        }
    }
    RaiseCannotOpenFile(path, QStringLiteral("The file is not an executable image."));
}
