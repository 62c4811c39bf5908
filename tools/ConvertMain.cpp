// quillora-convert: converts a message file to the HTML the forum shows for it,
// with the editor's own reading, line-break handling and converter.
//
// It is plain C++ and loads no Qt: linking Qt's libraries alone would cost
// more than converting a long message. What it shares with the editor (the
// file reader and its limits, the text decoding, the settings key of the
// image server, the converter) is the same code.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "app/AddressNames.h"
#include "app/ByteText.h"
#include "app/FileBytes.h"
#include "app/IniScan.h"
#include "app/Version.h"
#include "markup/PreviewFiles.h"
#include "markup/converter/U_Ib2Html.h"

namespace {

constexpr const char* kName = "quillora-convert";
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// The editor's settings file (its executable's name with "ini"), where the
// image server's address may be set.
constexpr const char* kEditorSettingsFile = "quillora.ini";

const char* const kUsage =
    "Usage: quillora-convert [--document] [FILE]\n"
    "Converts a " QUILLORA_PRODUCT_NAME
    " message from the forum's markup to HTML and writes it\n"
    "to standard output in UTF-8.\n"
    "\n"
    "FILE is read the way the editor opens a message file (byte-order mark, else\n"
    "UTF-8, else Windows-1251); without FILE, or with \"-\", standard input is read.\n"
    "A message of more than 64 MB is not read.\n"
    "\n"
    "  --document  write the whole preview document: the preview template of the\n"
    "              program folder with the converted message in it\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "The image server's address is read from the editor's settings file in the\n"
    "program folder, as the editor reads it.\n";

// An error that ends the run with its text on one line.
struct Failure {
    std::string text;
};

void Complain(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kName, text.c_str());
}

std::string Quoted(const std::string& name) {
    return '"' + name + '"';
}

// The folder of the running executable, ending in "/".
std::string ProgramFolder() {
    const std::unique_ptr<char, void (*)(void*)> path(::realpath("/proc/self/exe", nullptr),
                                                      &std::free);
    std::string folder = path ? std::string(path.get()) : std::string();
    folder.erase(folder.find_last_of('/') + 1);
    return folder;
}

// A regular file read as the editor reads one (its size checked before it
// is read); the errors in the editor's words.
std::string ReadFile(const std::string& path, long long limit) {
    std::string bytes;
    FileReadError error;
    if (!ReadRegularFile(path.c_str(), limit, bytes, &error)) {
        throw Failure{CannotOpenFileTextUtf8(path, ReadFailureReasonUtf8(error, limit))};
    }
    return bytes;
}

// Reads a stream to its end: standard input, a pipe or a device, none of
// which tells its size beforehand. Past the limit of a message file it stops,
// so that an endless source (/dev/zero) ends with a message, not a crash.
std::string ReadStream(std::FILE* stream, const std::string& name) {
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        if (bytes.size() + got > std::size_t(kMessageFileLimit)) {
            const std::string limit = SizeTextUtf8(kMessageFileLimit);
            throw Failure{name + " holds more than " + limit + "; at most " + limit +
                          " can be read."};
        }
        bytes.append(buffer, got);
    }
    if (std::ferror(stream)) {
        throw Failure{"cannot read " + name};
    }
    return bytes;
}

// The message's bytes: a regular file as the editor reads one; a pipe or a
// device named on the command line as a stream, like standard input.
std::string ReadMessageBytes(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
        return ReadFile(file, kMessageFileLimit);
    }
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
        throw Failure{CannotOpenFileTextUtf8(
            file, ReadFailureReasonUtf8(FileReadError{FileReadError::Kind::kSystem, errno},
                                        kMessageFileLimit))};
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(stream, &std::fclose);
    return ReadStream(stream, Quoted(file));
}

// The image server's address as the editor has it, so that both give the
// same HTML: a settings file that cannot be read is an empty one.
std::string EditorImageServerBase(const std::string& programFolder) {
    std::string settings;
    try {
        settings = DecodeTextToUtf8(ReadFile(programFolder + kEditorSettingsFile, kDataFileLimit));
    } catch (const Failure&) {
        settings.clear();
    }
    return IniValueUtf8(settings, kAddressesSection, kImageServerBaseKey, kDefaultImageServerBase);
}

bool Write(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

// The preview document: the template's lines with CR LF, the first "$$$"
// replaced by the converted message.
bool WriteDocument(const std::string& programFolder, const std::string& html) {
    const std::string path = programFolder + kPreviewTemplatePath;
    const std::string document =
        WithCrLfLinesUtf8(DecodeTextToUtf8(ReadFile(path, kDataFileLimit)));
    const std::size_t marker = document.find("$$$");
    if (marker == std::string::npos) {
        return Write(document);
    }
    const std::string_view whole(document);
    return Write(whole.substr(0, marker)) && Write(html) && Write(whole.substr(marker + 3));
}

}  // namespace

int main(int argc, char** argv) {
    bool document = false;
    bool optionsEnded = false;
    std::string file;
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!optionsEnded && arg == "--version") {
            std::printf("%s (%s) %s\n", kName, QUILLORA_PRODUCT_NAME, QUILLORA_PRODUCT_VERSION);
            return 0;
        }
        if (!optionsEnded && arg == "--document") {
            document = true;
        } else if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            Complain("unknown option " + Quoted(argv[i]) + " (see --help)");
            return kUsageError;
        } else if (haveFile) {
            Complain("more than one file: " + Quoted(argv[i]) + " (see --help)");
            return kUsageError;
        } else {
            file = argv[i];
            haveFile = true;
        }
    }

    const bool fromStdin = !haveFile || file == "-";
    try {
        const std::string message = NormalizeLineBreaksUtf8(DecodeTextToUtf8(
            fromStdin ? ReadStream(stdin, "standard input") : ReadMessageBytes(file)));
        const std::string programFolder = ProgramFolder();
        const std::string html = Ib2Html(message, EditorImageServerBase(programFolder));
        const bool written = document ? WriteDocument(programFolder, html) : Write(html);
        if (!written || std::fflush(stdout) != 0) {
            Complain("cannot write standard output");
            return kFailure;
        }
    } catch (const Failure& failure) {
        Complain(failure.text);
        return kFailure;
    } catch (const std::bad_alloc&) {
        Complain(fromStdin ? std::string("Not enough memory to convert standard input.")
                           : NotEnoughMemoryTextUtf8("convert", file));
        return kFailure;
    }
    return 0;
}
