#pragma once

#include <QFont>

// The faces the windows were designed with are asked for by name. Where the
// desktop lacks one, a free face with the same metrics stands in for it, so
// that captions and dialogs keep their sizes: Wine's Tahoma (registered
// from where Debian puts it, which the desktop does not search), DejaVu Sans
// for Verdana, URW's chancery face for Monotype Corsiva.
void InstallFontSubstitutes();

QFont WindowFont();  // the main window: Tahoma, 11 pixels
QFont EditorFont();  // the message editor: Verdana, 13 pixels
QFont DialogFont();  // dialogs and prompts: Tahoma, 8 points
