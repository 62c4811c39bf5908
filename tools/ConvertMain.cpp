// quillora-convert: converts a message file to the HTML the forum shows for it,
// with the editor's own reading, line-break handling and converter.

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "app/Addresses.h"
#include "app/AppError.h"
#include "app/FileIo.h"
#include "app/PropStorMan.h"
#include "app/TextCodec.h"
#include "app/U_Cmn_Files.h"
#include "app/Version.h"
#include "markup/PreviewDocument.h"
#include "markup/converter/U_Ib2Html.h"

namespace {

constexpr const char* kName = "quillora-convert";
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

// The editor's settings file (its executable's name with "ini"), where the
// image server's address may be set.
const QString kEditorSettingsFile = QStringLiteral("quillora.ini");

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

void Complain(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", kName, text.toLocal8Bit().constData());
}

// Reads a stream to its end: standard input, a pipe or a device, none of
// which tells its size beforehand. Past the limit of a message file it stops,
// so that an endless source (/dev/zero) ends with a message, not a crash.
QByteArray ReadStream(std::FILE* stream, const QString& name) {
    QByteArray bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        if (bytes.size() + qint64(got) > kMessageFileLimit) {
            throw AppError(QStringLiteral("%1 holds more than %2; at most %2 can be read.")
                               .arg(name, SizeText(kMessageFileLimit)));
        }
        bytes.append(buffer, qsizetype(got));
    }
    if (std::ferror(stream)) {
        throw AppError(QStringLiteral("cannot read %1").arg(name));
    }
    return bytes;
}

// The message's bytes: a regular file as the editor reads one (its size
// checked before it is read); a pipe or a device named on the command line
// as a stream, like standard input.
QByteArray ReadMessageBytes(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists() || info.isFile() || info.isDir()) {
        return ReadFileBytes(file, kMessageFileLimit);
    }
    std::FILE* stream = std::fopen(QFile::encodeName(file).constData(), "rb");
    if (stream == nullptr) {
        RaiseCannotOpenFile(file, qt_error_string(errno));
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(stream, &std::fclose);
    return ReadStream(stream, QStringLiteral("\"%1\"").arg(file));
}

// The addresses as the editor has them, so that both give the same HTML.
TAddresses EditorAddresses() {
    TPropStorMan store;
    store.SetFileName(ProgramFolder() + kEditorSettingsFile);
    return TAddresses::Read(store);
}

bool WriteStandardOutput(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
               std::size_t(bytes.size()) &&
           std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool document = false;
    bool optionsEnded = false;
    QString file;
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
            Complain(QStringLiteral("unknown option \"%1\" (see --help)")
                         .arg(QString::fromLocal8Bit(argv[i])));
            return kUsageError;
        } else if (haveFile) {
            Complain(QStringLiteral("more than one file: \"%1\" (see --help)")
                         .arg(QString::fromLocal8Bit(argv[i])));
            return kUsageError;
        } else {
            file = QString::fromLocal8Bit(argv[i]);
            haveFile = true;
        }
    }

    const bool fromStdin = !haveFile || file == QLatin1String("-");
    try {
        const QString message = NormalizeLineBreaks(
            DecodeText(fromStdin ? ReadStream(stdin, QStringLiteral("standard input"))
                                 : ReadMessageBytes(file)));
        const QString imageServerBase = EditorAddresses().ImageServerBase;
        QByteArray output;
        if (document) {
            output = BuildPreviewDocument(ProgramFolder() + kPreviewTemplateFile, message,
                                          TNameValueList(), imageServerBase)
                         .toUtf8();
        } else {
            const QByteArray text = message.toUtf8();
            const QByteArray base = imageServerBase.toUtf8();
            const std::string html = Ib2Html(std::string_view(text.constData(), text.size()),
                                             std::string_view(base.constData(), base.size()));
            output = QByteArray(html.data(), qsizetype(html.size()));
        }
        if (!WriteStandardOutput(output)) {
            Complain(QStringLiteral("cannot write standard output"));
            return kFailure;
        }
    } catch (const AppError& e) {
        Complain(e.Text());
        return kFailure;
    } catch (const std::bad_alloc&) {
        Complain(fromStdin ? QStringLiteral("Not enough memory to convert standard input.")
                           : NotEnoughMemoryText(QStringLiteral("convert"), file));
        return kFailure;
    }
    return 0;
}
