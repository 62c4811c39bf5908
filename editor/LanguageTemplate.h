#pragma once

#include <QList>
#include <QString>

#include "app/TextLookup.h"

// Every translation unit of the program with its numbered English texts:
// the main window, the data module, the dialogs, the About box and the
// panels' frames.
QList<TTextUnit> TranslationUnits();

// A language file holding every unit's texts in English and the constants,
// for a translator to start from.
QString LanguageTemplate();

// Writes LanguageTemplate() in UTF-8 with a byte-order mark to path, or to
// standard output when path is empty. Returns the process's exit status;
// a failure is told on standard error.
int WriteLanguageTemplate(const QString& path);
