#pragma once

#include <QByteArray>
#include <QString>

// The splash's script face. The program carries the font file as a resource;
// while the splash is up it lies in fonts/ beside the executable and is
// registered for this process only, so that no later window draws with it.

// The family name the face registers under, which lbl_Logo asks for.
inline const QString kScriptFontFamily = QStringLiteral("Dancing Script");

// The font file's bytes, exactly as they are written to disk.
QByteArray ScriptFontBytes();

// The program folder followed by "fonts/FREESCPT.TTF".
QString ScriptFontPath();

// Writes the font file when none is there (an existing file is never
// rewritten) and registers it for this process. When fonts/ is missing or
// cannot be written, or the file there is no font, the face is registered
// straight from the resource; nothing is reported and nothing is raised.
void InstallScriptFont();

// Withdraws the face registered by InstallScriptFont; the file stays.
void RemoveScriptFont();

// The application font id of the installed face, -1 while none is installed.
int ScriptFontId();
