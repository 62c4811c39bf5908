#include "app/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>

#include "app/AppError.h"
#include "app/TextCodec.h"

namespace {

constexpr qint64 kReadChunk = qint64(1) << 20;

// Closes the descriptor on every way out of the reader.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

QString NotRegularReason(mode_t mode) {
    return S_ISDIR(mode) ? QStringLiteral("It is a folder, not a file.")
                         : QStringLiteral("It is not a regular file.");
}

// Reads until the end of the file, or until more than limit bytes have come
// (the file may have grown since it was measured).
QByteArray ReadAll(int fd, qint64 expected, qint64 limit, const QString& path) {
    QByteArray bytes;
    bytes.reserve(qMin(expected, limit) + 1);
    qint64 total = 0;
    for (;;) {
        const qint64 room = qMin(kReadChunk, limit + 1 - total);
        bytes.resize(total + room);
        const ssize_t got = ::read(fd, bytes.data() + total, std::size_t(room));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseCannotOpenFile(path, qt_error_string(errno));
        }
        total += got;
        bytes.resize(total);
        if (got == 0) {
            return bytes;
        }
        if (total > limit) {
            RaiseCannotOpenFile(path, TooLargeReason(total, limit));
        }
    }
}

}  // namespace

QByteArray ReadFileBytes(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    // The kind of file is looked at before it is opened: opening a pipe waits
    // for a writer, and a device may never end.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        RaiseCannotOpenFile(path, qt_error_string(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        RaiseCannotOpenFile(path, NotRegularReason(info.st_mode));
    }
    // Without blocking, in case the name was replaced by a pipe meanwhile; the
    // kind is checked again on what was opened.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        RaiseCannotOpenFile(path, qt_error_string(errno));
    }
    const FileDescriptor file(fd);
    if (::fstat(fd, &info) != 0) {
        RaiseCannotOpenFile(path, qt_error_string(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        RaiseCannotOpenFile(path, NotRegularReason(info.st_mode));
    }
    if (info.st_size > limit) {
        RaiseCannotOpenFile(path, TooLargeReason(info.st_size, limit));
    }
    try {
        return ReadAll(fd, info.st_size, limit, path);
    } catch (const std::bad_alloc&) {
        throw AppError(NotEnoughMemoryText(QStringLiteral("read"), path));
    }
}

QString ReadTextFile(const QString& path, qint64 limit) {
    const QByteArray bytes = ReadFileBytes(path, limit);
    try {
        return DecodeText(bytes);
    } catch (const std::bad_alloc&) {
        throw AppError(NotEnoughMemoryText(QStringLiteral("read"), path));
    }
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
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
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = kKilo * 1024;
    constexpr qint64 kGiga = kMega * 1024;
    if (bytes >= kMega && bytes % kMega == 0 && bytes < kGiga) {
        return QStringLiteral("%1 MB").arg(bytes / kMega);
    }
    if (bytes >= kGiga) {
        return QStringLiteral("%1 GB").arg(double(bytes) / kGiga, 0, 'f', 1);
    }
    if (bytes >= kMega) {
        return QStringLiteral("%1 MB").arg(double(bytes) / kMega, 0, 'f', 1);
    }
    if (bytes >= kKilo) {
        return QStringLiteral("%1 KB").arg(double(bytes) / kKilo, 0, 'f', 1);
    }
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString TooLargeReason(qint64 size, qint64 limit) {
    const QString rounded = SizeText(size);
    const QString exact = QStringLiteral("%1 bytes").arg(size);
    return QStringLiteral("The file is %1; at most %2 can be read.")
        .arg(rounded == exact ? exact : QStringLiteral("%1 (%2)").arg(rounded, exact),
             SizeText(limit));
}

QString NotEnoughMemoryText(const QString& verb, const QString& path) {
    return QStringLiteral("Not enough memory to %1 file \"%2\".").arg(verb, path);
}
