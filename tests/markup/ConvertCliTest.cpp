/*
 * Runs the command-line converter as a child process and checks its standard output, standard
 * error and exit status. Convert starts the program, feeds it input and returns a ToolRun;
 * Expected calls the converter library directly, so most results are compared with the library's
 * own rather than with fixed HTML. Some tests copy the executable into an empty folder first,
 * because it looks for its template and settings beside itself. The later tests push input and
 * memory past their limits and expect one line of error, an empty output and status 1.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "app/Addresses.h"
#include "app/FileIo.h"
#include "app/TextCodec.h"
#include "editor/MessageFile.h"
#include "markup/PreviewDocument.h"
#include "markup/converter/U_Ib2Html.h"
#include "tests/support/TestSupport.h"

// quillora-convert as a script runs it: a separate process, bytes in and out.
namespace {

// An exit code of -1 means that no normal exit was seen; convertWithin below also uses it for a
// crash.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Waits until the process ends and returns what it wrote. Failures to start, to finish in 30
// seconds or to exit normally are reported here, so callers check just the result.
ToolRun Convert(const QStringList& arguments, const QByteArray& input = {},
                const QString& program = QStringLiteral(QUILLORA_CONVERT_PATH)) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
    process.write(input);
    // Closing the channel is what gives the tool an end of input; without it a tool that reads
    // standard input would wait until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray Expected(const QString& message) {
    const QByteArray text = message.toUtf8();
    // The built-in image server, so this fits runs without a settings file that changes it. The
    // text and base arrays must stay alive through the call, as the views only point into them.
    const QByteArray base = TAddresses().ImageServerBase.toUtf8();
    const std::string html = Ib2Html(std::string_view(text.constData(), text.size()),
                                     std::string_view(base.constData(), base.size()));
    return QByteArray(html.data(), qsizetype(html.size()));
}

TEST(ConvertCli, StandardInputIsReadLikeAMessageFile) {
    // The message column is the text after decoding, with each break turned into CRLF. In the
    // Windows-1251 case the first byte, CF, would need a continuation byte in UTF-8, and F0 is not
    // one, so the input cannot be UTF-8.
    const struct {
        const char* name;
        QByteArray input;
        QString message;
    } cases[] = {
        {"UTF-8, LF breaks", "a [b]x[/b]\nb :)", "a [b]x[/b]\r\nb :)"},
        {"UTF-8, lone CR", "a\rb", "a\r\nb"},
        {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2 & [i]x[/i]",
         QStringLiteral("Привет & [i]x[/i]")},
        {"UTF-16LE mark", EncodeUtf16LeWithBom(QStringLiteral("ж😀\n[url]ftp://x[/url]")),
         QStringLiteral("ж😀\r\n[url]ftp://x[/url]")},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        const ToolRun run = Convert({}, c.input);
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(run.out, Expected(c.message)) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        // A single dash names standard input and must give the same bytes as no argument.
        EXPECT_EQ(Convert({"-"}, c.input).out, run.out) << c.name << " (\"-\")";
    }
    // Spelled out instead of taken from Expected, so a fault shared by the tool and the library
    // would still show.
    EXPECT_EQ(Convert({}, "[b]Ж[/b]\r\n").out, QByteArray("<b>Ж</b><br>"));
}

TEST(ConvertCli, FileIsReadLikeTheEditorOpensIt) {
    TempProgramFolder folder;
    const QString message = QStringLiteral("[quote]Цитата 😀[/quote]\r\nftp://host/a b");
    // The file is made by the editor's own writer, so writing and reading are checked against each
    // other, with Cyrillic, an emoji and a line break in the text.
    WriteMessageFile(folder.File("message.txt"), message);
    const ToolRun run = Convert({folder.File("message.txt")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, Expected(message));
    EXPECT_EQ(run.err, "");
}

TEST(ConvertCli, DocumentIsThePreviewTemplateWithTheMessage) {
    const QString programFolder =
        QFileInfo(QStringLiteral(QUILLORA_CONVERT_PATH)).absolutePath() + '/';
    const ToolRun run = Convert({"--document"}, "[b]x[/b]\n:)");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The tool was given an LF, but the expected document is built from a CRLF: breaks are
    // normalized before the message goes into the template.
    EXPECT_EQ(run.out, BuildPreviewDocument(programFolder + kPreviewTemplateFile, "[b]x[/b]\r\n:)",
                                            {}, TAddresses().ImageServerBase)
                           .toUtf8());
    EXPECT_TRUE(run.out.contains("<b>x</b><br><img src="));
}

TEST(ConvertCli, DocumentWithoutTemplateFailsNamingTheFile) {
    TempProgramFolder folder;
    // The copy stands alone in an empty folder, so the template it looks for beside itself is
    // missing.
    const QString program = folder.File("quillora-convert");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_CONVERT_PATH), program));
    const ToolRun run = Convert({"--document"}, "x", program);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(
        run.err.contains("Cannot open file \"" + folder.File(kPreviewTemplateFile).toUtf8() + "\""))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1);
}

TEST(ConvertCli, TheImageServerComesFromTheEditorsSettingsFile) {
    TempProgramFolder folder;
    const QString program = folder.File("quillora-convert");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLORA_CONVERT_PATH), program));
    // Run before the settings file exists, to show that the address below comes from that file and
    // not from the program.
    const QByteArray builtIn = Convert({}, ":)", program).out;
    EXPECT_TRUE(builtIn.contains(TAddresses().ImageServerBase.toUtf8())) << builtIn.toStdString();

    folder.Write("quillora.ini", "[Addresses]\nImageServerBase=https://img.test\n");
    const ToolRun run = Convert({}, ":)", program);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray base = "https://img.test";
    // Expected cannot serve here, since it uses the built-in server.
    const std::string html = Ib2Html(":)", std::string_view(base.constData(), base.size()));
    EXPECT_EQ(run.out, QByteArray(html.data(), qsizetype(html.size())));
    EXPECT_TRUE(run.out.contains("https://img.test/")) << run.out.toStdString();
}

TEST(ConvertCli, HelpAndVersion) {
    const ToolRun help = Convert({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: quillora-convert [--document] [FILE]\n"));
    EXPECT_EQ(help.err, "");
    const ToolRun version = Convert({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compared in full, so a new version number has to be entered here as well.
    EXPECT_EQ(version.out, "quillora-convert (Korvane Quillora) 0.3.2\n");
    EXPECT_EQ(version.err, "");
}

TEST(ConvertCli, ErrorsGoToStandardErrorOnOneLineWithNothingOnStandardOutput) {
    TempProgramFolder folder;
    const QString missing = folder.File("missing.txt");
    // Status 2 stands for a wrong command line, 1 for input that could not be read. In the first
    // cases with a missing file the status is still 2: the arguments are judged before a file is
    // opened.
    const struct {
        const char* name;
        QStringList arguments;
        int exitCode;
        QByteArray named;
    } cases[] = {
        {"unknown option", {"--frobnicate"}, 2, "--frobnicate"},
        {"unknown short option", {"-x", missing}, 2, "-x"},
        {"two files", {missing, "other.txt"}, 2, "other.txt"},
        {"unreadable file", {missing}, 1, "Cannot open file \"" + missing.toUtf8() + "\""},
        {"folder as file", {folder.Path()}, 1, "Cannot open file"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Convert(c.arguments, "x");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_TRUE(run.err.contains(c.named)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quillora-convert: ")) << c.name;
        EXPECT_EQ(run.err.count('\n'), 1) << c.name;
    }
}

// The tool keeps reading pipes, named or not, as its job is; what never ends
// or is too long stops it with one line and status 1, not a crash.
TEST(ConvertCli, PipesAreReadAndEndlessOrOversizedInputStopsWithOneLine) {
    TempProgramFolder folder;
    const QString fifo = folder.File(QStringLiteral("pipe.txt"));
    MakeFifo(fifo);
    QProcess writer;
    // Opening a named pipe for writing blocks until a reader comes, so the writer is started
    // without waiting for it, and the tool's run below releases it. The shell receives the pipe's
    // path as $0.
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("printf '[b]x[/b]' > \"$0\""), fifo});
    const ToolRun piped = Convert({fifo});
    EXPECT_TRUE(writer.waitForFinished(30000));
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out, "<b>x</b>");

    const QString huge = folder.File(QStringLiteral("huge.txt"));
    MakeSparseFile(huge, kMessageFileLimit + 1);
    const QByteArray overStdin(int(kMessageFileLimit) + 1, 'x');
    // A regular file is refused by its size, which the message can state: 64 MB is 67108864 bytes,
    // and the file has one more. A device or standard input has no size to ask for, so the tool
    // finds out by reading past the limit.
    const struct {
        const char* name;
        QStringList arguments;
        QByteArray input;
        QByteArray message;
    } cases[] = {
        {"endless device",
         {QStringLiteral("/dev/zero")},
         {},
         "quillora-convert: \"/dev/zero\" holds more than 64 MB; at most 64 MB can be read.\n"},
        {"oversized file",
         {huge},
         {},
         "quillora-convert: Cannot open file \"" + huge.toUtf8() +
             "\". The file is 64.0 MB (67108865 bytes); at most 64 MB can be read.\n"},
        {"oversized standard input",
         {},
         overStdin,
         "quillora-convert: standard input holds more than 64 MB; at most 64 MB can be read.\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Convert(c.arguments, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, c.message) << c.name;
    }
    // Exactly the limit is still a message.
    const ToolRun atLimit = Convert({}, overStdin.left(int(kMessageFileLimit)));
    EXPECT_EQ(atLimit.exitCode, 0) << atLimit.err.toStdString();
    // Plain letters pass through the converter one for one, so the output is as long as the input.
    EXPECT_EQ(atLimit.out.size(), kMessageFileLimit);
}

// Memory can run out short of the limit; the tool says so in its own words,
// naming the file, instead of aborting on an exception's name.
TEST(ConvertCli, RunningOutOfMemoryIsOneLineNamingTheFile) {
    if (UnderAddressSanitizer()) {
        GTEST_SKIP() << "AddressSanitizer's shadow memory needs an unlimited address space";
    }
    TempProgramFolder folder;
    const QString message = folder.File(QStringLiteral("long.txt"));
    // 48 MB is below the 64 MB limit, so a failure here comes from memory and not from the size
    // check.
    folder.Write(QStringLiteral("long.txt"), QByteArray(48 << 20, 'x'));
    // The least address space in which the tool converts a short message,
    // found by doubling; 64 MB more hold the long message once, but not its
    // conversion as well, which the tool must hold beside it.
    const auto convertWithin = [&](qint64 bytes, const QStringList& arguments) {
        QProcess process;
        // Runs in the child before the tool is loaded, so the limit applies to the tool and leaves
        // the test process alone.
        process.setChildProcessModifier([bytes] {
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(bytes);
            ::setrlimit(RLIMIT_AS, &limit);
        });
        process.start(QStringLiteral(QUILLORA_CONVERT_PATH), arguments);
        process.closeWriteChannel();
        process.waitForFinished(60000);
        // A run killed by a signal counts as -1, so the search below treats it like any other size
        // that is too small.
        return ToolRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                       process.readAllStandardOutput(), process.readAllStandardError()};
    };
    folder.Write(QStringLiteral("short.txt"), "[b]x[/b]");
    // Tries 32 MB, 64 MB, 128 MB and so on; the bound in the loop ends the search if the tool
    // fails for another reason.
    qint64 least = qint64(32) << 20;
    while (convertWithin(least, {folder.File(QStringLiteral("short.txt"))}).exitCode != 0) {
        least *= 2;
        ASSERT_LT(least, qint64(64) << 30) << "the tool does not run at all";
    }
    const ToolRun run = convertWithin(least + (qint64(64) << 20), {message});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The rest of the phrase is left open, as memory may run out at different steps.
    EXPECT_TRUE(run.err.startsWith("quillora-convert: Not enough memory to "))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("file \"" + message.toUtf8() + "\"")) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
}

TEST(ConvertCli, DoubleDashEndsTheOptions) {
    TempProgramFolder folder;
    folder.Write("--document", "[b]x[/b]");
    const QString cwdFile = folder.File("--document");
    const ToolRun run = Convert({"--", cwdFile});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "<b>x</b>");
}

}  // namespace
