#pragma once

#include <QStringList>

// The command line the program was started with, the program's name first.
// Qt is shown the program's name alone (TApplication), so that none of its
// own options act on the windows; the single-instance guard still hands the
// whole command line of a later copy on.
QStringList ProgramArguments();
void SetProgramArguments(int argc, const char* const* argv);

// The files named among arguments (the program's name not included), as
// full paths, a relative one taken from folder. Options are no files, and
// neither is the value of one of Qt's own options that take one ("-style
// fusion"): the program acts on none of them. After "--" every argument is
// a file.
QStringList FilesOnCommandLine(const QStringList& arguments, const QString& folder);
