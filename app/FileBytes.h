#pragma once

#include <algorithm>
#include <string>

// Reading files whole within a limit, in plain C++: the one reader behind
// the program's ReadFileBytes (FileIo.h) and the command-line converter,
// which loads no Qt. Texts are UTF-8.

// The most bytes a file of each kind may hold for the program to read it. A
// message may be long; the data files beside the program (preview template,
// tag catalogue, settings, collection tables, language files) are small, and
// anything near these sizes is a wrong file rather than a real one.
inline constexpr long long kMessageFileLimit = 64LL << 20;
inline constexpr long long kDataFileLimit = 16LL << 20;

// Why a file was not read.
struct FileReadError {
    enum class Kind {
        kSystem,      // the system refused; error holds errno
        kFolder,      // a folder, not a file
        kNotRegular,  // a pipe, a device or a socket: reading could block or never end
        kTooLarge,    // more than the limit; size holds how much
    };
    Kind kind = Kind::kSystem;
    int error = 0;
    long long size = 0;
};

namespace file_bytes_detail {

// The descriptor of the regular file at path, opened without blocking, and
// its size; -1 with *error set when it is no regular file, cannot be opened
// or is larger than limit.
int OpenRegularFile(const char* path, long long limit, long long* size, FileReadError* error);
// Reads at most room bytes; -1 with *error set on failure.
long long ReadSome(int fd, char* at, long long room, FileReadError* error);
void Close(int fd);

}  // namespace file_bytes_detail

// Reads the whole of the regular file at path (a name in the system's
// encoding), if it holds at most limit bytes, into bytes: a std::string or a
// QByteArray. False, with *error telling why, when it is not read. The size
// is looked at before anything is read, and again as the file is read, in
// case it grows. Throws std::bad_alloc when the bytes do not fit in memory.
template <typename Bytes>
bool ReadRegularFile(const char* path, long long limit, Bytes& bytes, FileReadError* error) {
    namespace d = file_bytes_detail;
    long long expected = 0;
    const int fd = d::OpenRegularFile(path, limit, &expected, error);
    if (fd < 0) {
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { d::Close(fd); }
    } closer{fd};
    constexpr long long kChunk = 1LL << 20;
    bytes.resize(decltype(bytes.size())(expected));
    long long total = 0;
    for (;;) {
        long long got = 0;
        if (total < expected) {
            got = d::ReadSome(fd, bytes.data() + total, std::min(kChunk, expected - total), error);
        } else {
            // The file was measured; anything past that is a file that grew,
            // read only as far as it takes to tell that it is too long.
            char more[4096];
            got = d::ReadSome(fd, more, std::min<long long>(sizeof more, limit + 1 - total), error);
            if (got > 0) {
                bytes.append(more, decltype(bytes.size())(got));
            }
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            bytes.resize(decltype(bytes.size())(total));
            return true;
        }
        total += got;
        if (total > limit) {
            *error = FileReadError{FileReadError::Kind::kTooLarge, 0, total};
            return false;
        }
    }
}

// "64 MB" for whole mebibytes, else one decimal in the largest fitting unit
// ("3.0 GB", "70.5 MB"), or "N bytes".
std::string SizeTextUtf8(long long bytes);

// "The file is 3.0 GB (3221225472 bytes); at most 64 MB can be read."; the
// exact count alone when it is below a kilobyte.
std::string TooLargeReasonUtf8(long long size, long long limit);

// Why a read with the given limit failed, in the reader's words. A system
// error is worded the way Qt words it outside an application (the system's
// English text).
std::string ReadFailureReasonUtf8(const FileReadError& error, long long limit);

// "Cannot open file "PATH". REASON"
std::string CannotOpenFileTextUtf8(const std::string& path, const std::string& reason);

// "Not enough memory to read file "PATH"." and its kin.
std::string NotEnoughMemoryTextUtf8(const std::string& verb, const std::string& path);
