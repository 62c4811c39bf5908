// quillora-fidelity: shows every fixture in the preview frame and in headless
// Chromium at the same width, writes each pair side by side as a picture and
// says, family by family, whether a reader sees the same page.

#include <cstdio>

#include <QDir>
#include <QStringList>

#include "app/AppError.h"
#include "app/TApplication.h"
#include "app/Themes.h"
#include "tools/fidelity/Chromium.h"
#include "tools/fidelity/FidelityRun.h"

namespace {

// A run that breaks off ends with 1 and a wrong command line with 2, so a calling script can tell
// them apart.
constexpr int kFailure = 1;
constexpr int kUsageError = 2;
// A dark theme: the page must look as it does in the browser under it too.
const QString kDarkTheme = QStringLiteral("Eos");
const QString kNoTheme = QStringLiteral("none");
// The family shown again under the dark theme.
const QString kThemeFamily = QStringLiteral("inline");

const char* const kUsage =
    "Usage: quillora-fidelity [OPTION]... OUTPUT_FOLDER\n"
    "Shows every fixture message in the preview frame and in headless Chromium at\n"
    "the same width, writes each pair side by side to OUTPUT_FOLDER/FAMILY.png\n"
    "(browser left, preview right) and prints per family whether a reader sees the\n"
    "same page: \"same\", \"cosmetic\" or \"misleading\", with the reasons. A family\n"
    "is judged by its message; the template around it is judged once, on the page\n"
    "of an empty message (template.png).\n"
    "\n"
    "  --fixtures FOLDER  the fixture messages (FAMILY.txt, FAMILY.map for a smile\n"
    "                     map); the committed ones by default\n"
    "  --width PIXELS     the width of both windows (800)\n"
    "  --theme NAME       the editor's theme for the preview (its first theme)\n"
    "  --dark-theme NAME  the theme the family \"inline\" is shown under once more\n"
    "                     (Eos); \"none\" for no such check\n"
    "  --outline          draw the measured words and boxes on the pictures\n"
    "  --help             show this help and exit\n";

struct TOptions {
    QString fixtures = QStringLiteral(QUILLORA_FIDELITY_FIXTURES);
    int width = kFidelityWidth;
    QString theme = TThemeSwitcher::kStartTheme;
    QString darkTheme = kDarkTheme;
    bool outline = false;
    QString output;
};

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    // Flushed after each text, so that results show up as they are printed even when the output
    // goes to a pipe or a file.
    std::fflush(stream);
}

// The options, or a message for the user when they are wrong.
TOptions ReadOptions(const QStringList& arguments) {
    TOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Moves i on to the value, so the loop does not read it again as an argument of its own.
        // For "--width 640" the next round starts after 640, while a still refers to "--width" for
        // the message.
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size()) {
                throw AppError(QStringLiteral("%1 needs a value.").arg(a));
            }
            return arguments[++i];
        };
        if (a == QLatin1String("--fixtures")) {
            options.fixtures = value();
        } else if (a == QLatin1String("--width")) {
            bool ok = false;
            options.width = value().toInt(&ok);
            // The conversion also fails for text such as "640px", not just for numbers below 100.
            if (!ok || options.width < 100) {
                throw AppError(QStringLiteral("--width takes a number of pixels from 100."));
            }
        } else if (a == QLatin1String("--theme")) {
            options.theme = value();
        } else if (a == QLatin1String("--dark-theme")) {
            options.darkTheme = value();
        } else if (a == QLatin1String("--outline")) {
            options.outline = true;
        } else if (a.startsWith(u'-') || !options.output.isEmpty()) {
            // Reached by an unknown option and also by a second folder, since output is filled by
            // then.
            throw AppError(QStringLiteral("Unknown argument \"%1\".").arg(a));
        } else {
            options.output = a;
        }
    }
    if (options.output.isEmpty()) {
        throw AppError(QStringLiteral("No output folder given."));
    }
    // Checked after the loop, so the default themes are tested as well as the given ones.
    for (const QString& theme : {options.theme, options.darkTheme}) {
        if (theme != kNoTheme && !IsThemeOnOffer(theme)) {
            throw AppError(QStringLiteral("No theme \"%1\".").arg(theme));
        }
    }
    return options;
}

int Run(const TOptions& options) {
    const QString chromium = FindChromium();
    if (chromium.isEmpty()) {
        throw AppError(QStringLiteral("No Chromium here to compare with (chromium on the PATH)."));
    }
    if (!QDir().mkpath(options.output)) {
        throw AppError(QStringLiteral("Cannot create folder \"%1\".").arg(options.output));
    }
    ApplyTheme(options.theme);
    QList<TFidelityCase> cases;
    // The template must stay first: the score at the end skips the result at index 0.
    cases.append(TemplateCase());
    const QList<TFixture> fixtures = LoadFixtures(options.fixtures);
    for (const TFixture& fixture : fixtures) {
        cases.append(CaseOf(fixture));
    }
    // Counts the fixtures alone, before the dark case is added, for the score at the end.
    const qsizetype families = fixtures.size();
    if (options.darkTheme != kNoTheme) {
        for (const TFixture& fixture : fixtures) {
            if (fixture.family == kThemeFamily) {
                TFidelityCase dark = CaseOf(fixture);
                // The name also becomes the name of the picture, so without a new one the dark
                // case would overwrite the picture of the plain "inline" case.
                dark.name = QStringLiteral("%1-under-%2").arg(fixture.family, options.darkTheme);
                dark.theme = options.darkTheme;
                cases.append(dark);
            }
        }
    }
    const QList<TFidelityResult> results = RunFidelity(cases, chromium, options.width);
    const QDir output(options.output);
    for (const TFidelityResult& result : results) {
        const QString picture = output.filePath(result.name + QStringLiteral(".png"));
        // A picture that cannot be saved ends the run; the results before it are already saved and
        // printed.
        if (!SideBySide(result, options.outline).save(picture)) {
            throw AppError(QStringLiteral("Cannot create file \"%1\".").arg(picture));
        }
        Print(stdout, JudgementText(result));
    }
    // Relies on results coming in the order of the cases. With 12 fixtures and the dark case there
    // are 14 results, and mid(1, 12) takes the families without the template in front and the dark
    // case behind.
    Print(stdout, ScoreLine(results.mid(1, families)) + QStringLiteral(" families\n"));
    // The verdicts do not touch the exit code: a run that finds misleading pages still returns 0.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Must happen before the application object is made, as Qt chooses its platform plugin then. A
    // value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // Answered before the application object exists, so the help appears even where Qt could not
    // start.
    if (arguments.contains(QLatin1String("--help"))) {
        Print(stdout, QString::fromUtf8(kUsage));
        return 0;
    }
    // The application object the editor has: the same fonts behind the
    // names the page asks for.
    TApplication app(argc, argv);
    // Declared outside the first try because the second one needs it. The two are separate so that
    // only wrong options print the usage text and return kUsageError.
    TOptions options;
    try {
        options = ReadOptions(arguments);
    } catch (const AppError& error) {
        Print(stderr, QStringLiteral("quillora-fidelity: %1\n%2")
                          .arg(error.Text(), QString::fromUtf8(kUsage)));
        return kUsageError;
    }
    try {
        return Run(options);
    } catch (const AppError& error) {
        Print(stderr, QStringLiteral("quillora-fidelity: %1\n").arg(error.Text()));
        return kFailure;
    }
}
