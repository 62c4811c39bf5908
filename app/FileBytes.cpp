/*
 * Opens, reads and closes files with plain POSIX calls, and turns the reasons for a failure into
 * English text. A descriptor from OpenRegularFile goes to ReadSome as often as needed and must end
 * in Close. Failures travel between these steps as a FileReadError; only ReadFailureReasonUtf8
 * gives them words, so the readers build no text themselves.
 */
#include "app/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file_bytes_detail {

namespace {

FileReadError KindOf(mode_t mode) {
    return FileReadError{S_ISDIR(mode) ? FileReadError::Kind::kFolder
                                       : FileReadError::Kind::kNotRegular};
}

// Must run straight after the failing call, since any later system call may overwrite errno.
FileReadError SystemError() {
    return FileReadError{FileReadError::Kind::kSystem, errno};
}

}  // namespace

int OpenRegularFile(const char* path, long long limit, long long* size, FileReadError* error) {
    // The kind of file is looked at before it is opened: opening a pipe waits
    // for a writer, and a device may never end.
    struct stat info {};
    if (::stat(path, &info) != 0) {
        *error = SystemError();
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = KindOf(info.st_mode);
        return -1;
    }
    // Without blocking, in case the name was replaced by a pipe meanwhile; the
    // kind is checked again on what was opened.
    int fd = -1;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = SystemError();
        return -1;
    }
    // The reason arrives by value, so errno has already been copied when close() runs and can
    // change it. Each failure from here on has to leave through this, or the descriptor leaks.
    const auto fail = [fd, error](FileReadError why) {
        ::close(fd);
        *error = why;
        return -1;
    };
    if (::fstat(fd, &info) != 0) {
        return fail(SystemError());
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(KindOf(info.st_mode));
    }
    // A file of exactly limit bytes still passes. The measured size goes into the error so that
    // the message can name it.
    if (info.st_size > limit) {
        return fail(FileReadError{FileReadError::Kind::kTooLarge, 0, info.st_size});
    }
    *size = info.st_size;
    return fd;
}

// May return fewer bytes than room; 0 means the end of the file. A signal that interrupts the read
// only repeats it. The room must not be negative, as the cast to size_t would make it huge.
long long ReadSome(int fd, char* at, long long room, FileReadError* error) {
    for (;;) {
        const ssize_t got = ::read(fd, at, std::size_t(room));
        if (got >= 0) {
            return got;
        }
        if (errno != EINTR) {
            *error = SystemError();
            return -1;
        }
    }
}

void Close(int fd) {
    ::close(fd);
}

}  // namespace file_bytes_detail

namespace {

std::string OneDecimal(double value, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

// Qt's own words for the errors it words itself; the system's for the rest.
std::string SystemErrorTextUtf8(int error) {
    switch (error) {
        case EACCES:
            return "Permission denied";
        case EMFILE:
            return "Too many open files";
        case ENOENT:
            return "No such file or directory";
        case ENOSPC:
            return "No space left on device";
        default:
            return std::strerror(error);
    }
}

}  // namespace

std::string SizeTextUtf8(long long bytes) {
    constexpr long long kKilo = 1024;
    constexpr long long kMega = kKilo * 1024;
    constexpr long long kGiga = kMega * 1024;
    // 67108864 bytes give "64 MB", while 73924608 fall through to the decimal form, "70.5 MB".
    // From one gibibyte up the GB branch takes over, even for whole mebibytes.
    if (bytes >= kMega && bytes % kMega == 0 && bytes < kGiga) {
        return std::to_string(bytes / kMega) + " MB";
    }
    if (bytes >= kGiga) {
        return OneDecimal(double(bytes) / kGiga, "GB");
    }
    if (bytes >= kMega) {
        return OneDecimal(double(bytes) / kMega, "MB");
    }
    if (bytes >= kKilo) {
        return OneDecimal(double(bytes) / kKilo, "KB");
    }
    return std::to_string(bytes) + " bytes";
}

std::string TooLargeReasonUtf8(long long size, long long limit) {
    const std::string rounded = SizeTextUtf8(size);
    const std::string exact = std::to_string(size) + " bytes";
    // For 500 bytes both texts are "500 bytes", so the count is given once; 1536 bytes become "1.5
    // KB (1536 bytes)".
    return "The file is " + (rounded == exact ? exact : rounded + " (" + exact + ")") +
           "; at most " + SizeTextUtf8(limit) + " can be read.";
}

std::string ReadFailureReasonUtf8(const FileReadError& error, long long limit) {
    switch (error.kind) {
        case FileReadError::Kind::kFolder:
            return "It is a folder, not a file.";
        case FileReadError::Kind::kNotRegular:
            return "It is not a regular file.";
        case FileReadError::Kind::kTooLarge:
            return TooLargeReasonUtf8(error.size, limit);
        case FileReadError::Kind::kSystem:
            break;
    }
    // Only kSystem gets here, the one kind whose error field holds an errno value.
    return SystemErrorTextUtf8(error.error);
}

std::string CannotOpenFileTextUtf8(const std::string& path, const std::string& reason) {
    return "Cannot open file \"" + path + "\". " + reason;
}

std::string NotEnoughMemoryTextUtf8(const std::string& verb, const std::string& path) {
    return "Not enough memory to " + verb + " file \"" + path + "\".";
}
