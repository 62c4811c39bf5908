#pragma once

#include <QFont>

// The faces the windows were designed with, asked for by name; where the
// desktop lacks one, InstallFontSubstitutes (app/FontSubstitutes.h) has put
// a free face with the same metrics behind the name, so that captions and
// dialogs keep their sizes.
QFont WindowFont();  // the main window: Tahoma, 11 pixels
QFont EditorFont();  // the message editor: Verdana, 13 pixels
QFont DialogFont();  // dialogs and prompts: Tahoma, 8 points
