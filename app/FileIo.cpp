#include "app/FileIo.h"

#include <cerrno>
#include <new>
#include <optional>
#include <sys/stat.h>

#include <QFile>
#include <QSaveFile>

#include "app/AppError.h"
#include "app/TextCodec.h"

QByteArray ReadFileBytes(const QString& path, qint64 limit) {
    QByteArray bytes;
    FileReadError error;
    bool read = false;
    try {
        read = ReadRegularFile(QFile::encodeName(path).constData(), limit, bytes, &error);
    } catch (const std::bad_alloc&) {
        throw AppError(NotEnoughMemoryText(QStringLiteral("read"), path));
    }
    if (!read) {
        // The system's reason in Qt's words, which follow the user's language.
        RaiseCannotOpenFile(path,
                            error.kind == FileReadError::Kind::kSystem
                                ? qt_error_string(error.error)
                                : QString::fromStdString(ReadFailureReasonUtf8(error, limit)));
    }
    return bytes;
}

QString ReadTextFile(const QString& path, qint64 limit) {
    const QByteArray bytes = ReadFileBytes(path, limit);
    try {
        return DecodeText(bytes);
    } catch (const std::bad_alloc&) {
        throw AppError(NotEnoughMemoryText(QStringLiteral("read"), path));
    }
}

namespace {

// Why path may not be replaced, or nothing when it may: only a regular file,
// or a name where nothing is yet, is ours to replace. A symbolic link is
// refused rather than followed, since the atomic replacement would put a
// regular file in place of whatever it points at (another file of the user's,
// or a device when run as root); the reasons are the system's, as opening
// without following the link words it, or the reader's.
std::optional<QString> NotReplaceableReason(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;  // missing, or unreachable: the save file tells
    }
    if (S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    if (S_ISLNK(info.st_mode)) {
        return qt_error_string(ELOOP);
    }
    FileReadError error;
    error.kind =
        S_ISDIR(info.st_mode) ? FileReadError::Kind::kFolder : FileReadError::Kind::kNotRegular;
    return QString::fromStdString(ReadFailureReasonUtf8(error, 0));
}

}  // namespace

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    if (const std::optional<QString> reason = NotReplaceableReason(path)) {
        RaiseCannotCreateFile(path, *reason);
    }
    QSaveFile file(path);
    // Unbuffered, so that a failing write (full disk) is seen by write()
    // itself: a buffered flush failure would not stop commit() from
    // replacing the old file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        RaiseCannotCreateFile(path, file.errorString());
    }
    // A write the disk can take only part of returns short without an error;
    // writing the rest then fails with the system's own reason ("No space
    // left on device"), where the short write alone would leave none.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 got = file.write(bytes.constData() + written, bytes.size() - written);
        if (got <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            RaiseCannotCreateFile(path, reason);
        }
        written += got;
    }
    if (!file.commit()) {
        RaiseCannotCreateFile(path, file.errorString());
    }
}

QString SizeText(qint64 bytes) {
    return QString::fromStdString(SizeTextUtf8(bytes));
}

QString NotEnoughMemoryText(const QString& verb, const QString& path) {
    return QString::fromStdString(NotEnoughMemoryTextUtf8(verb.toStdString(), path.toStdString()));
}
