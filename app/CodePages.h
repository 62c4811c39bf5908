#pragma once

#include <QByteArray>
#include <QString>

// The Windows code page in which 8-bit text of a language was written, by the
// language's Windows language identifier: 1251 for the Cyrillic languages,
// 1250 for central European, 1253 Greek, 1254 Turkish (and Azerbaijani and
// Uzbek in Latin script), 1257 Baltic, 1252 for every other.
int CodePageForLangId(int langId);

// Decodes bytes in one of the Windows code pages 1250, 1251, 1252, 1253,
// 1254 or 1257; any other code page reads as 1252. Every byte has a
// character: an unassigned one stands for the control character of the same
// value.
QString DecodeWindowsCodePage(int codePage, const QByteArray& bytes);
