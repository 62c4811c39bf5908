/*
 * Keeps the program's command line in one static list and picks file names out of argument lists.
 * SetProgramArguments replaces that list and ProgramArguments returns a copy; while it is empty,
 * Qt's own list serves if the application object exists. FilesOnCommandLine works only on what it
 * is given.
 */
#include "app/ProgramArguments.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// A static inside the function is made at first use, whatever the order in which other statics are
// set up.
QStringList& Stored() {
    static QStringList arguments;
    return arguments;
}

}  // namespace

QStringList ProgramArguments() {
    if (Stored().isEmpty() && QCoreApplication::instance() != nullptr) {
        return QCoreApplication::arguments();
    }
    return Stored();
}

namespace {

// Qt's own options that take the next argument as their value.
bool TakesAValue(QStringView option) {
    static const QStringList withValue = {
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("session"),
        QStringLiteral("display"),
        QStringLiteral("geometry"),
        QStringLiteral("name"),
        QStringLiteral("title"),
        QStringLiteral("visual"),
        QStringLiteral("ncols"),
        QStringLiteral("cmap"),
        QStringLiteral("inputstyle"),
    };
    // All leading dashes go, so "-style" and "--style" are the same option.
    while (option.startsWith(u'-')) {
        option = option.mid(1);
    }
    // "-style=fusion" carries its value itself, so the argument after it must not be skipped.
    return !option.contains(u'=') && withValue.contains(option.toString());
}

}  // namespace

QStringList FilesOnCommandLine(const QStringList& arguments, const QString& folder) {
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!optionsEnded && argument == QLatin1String("--")) {
            // Only the first "--" is a marker; a second one counts as a file name.
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith(u'-')) {
            if (TakesAValue(argument)) {
                ++i;
            }
        } else if (!argument.isEmpty()) {
            // With folder "/a/b", "../c.txt" becomes "/a/c.txt"; an absolute path ignores folder.
            files.append(QDir::cleanPath(QDir(folder).absoluteFilePath(argument)));
        }
    }
    return files;
}

void SetProgramArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    Stored() = arguments;
}
