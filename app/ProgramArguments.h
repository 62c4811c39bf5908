#pragma once

#include <QStringList>

// The command line the program was started with, the program's name first.
// Qt is shown the program's name alone (TApplication), so that none of its
// own options act on the windows; the single-instance guard still hands the
// whole command line of a later copy on.
QStringList ProgramArguments();
void SetProgramArguments(int argc, const char* const* argv);
