#pragma once

#include <QList>
#include <QString>

#include "app/TextLookup.h"

// Every translation unit of the program (each table of texts, TTextTable)
// with its numbered English texts, by section name: the main window, the data
// module, the dialogs, the About box, the panels' frames, the find bar and the
// spelling menu.
QList<TTextUnit> TranslationUnits();

// A language file holding every unit's texts in English and the constants,
// for a translator to start from.
QString LanguageTemplate();

// Writes LanguageTemplate() in UTF-8 with a byte-order mark to path, or to
// standard output when path is empty. Returns the process's exit status;
// a failure is told on standard error.
int WriteLanguageTemplate(const QString& path);
