#pragma once

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include "app/NameValueList.h"
#include "app/TextLookup.h"

// A language file: the interface texts of one language, one entry per line.
// Lines are trimmed; empty lines and lines starting with ";" are skipped. A
// line "[NAME]" (longer than two characters) opens a section: "$CONSTANTS"
// (letter case ignored) holds the translatable constants by name, every other
// section the numbered texts of the translation unit of that name. Every
// other line is name=value, split at the first "="; lines without "=" or
// with an empty name are skipped. Lines before the first section are the
// header, whose "LANGID" is the file's Windows language identifier. In a
// unit's section only names that are decimal numbers above 0 count.
//
// Values are decoded left to right: "\\" is a backslash, "\n" a line break
// (CR LF), "\t" a tab, a backslash and two decimal digits the character of
// that code (0 to 99); anything else, a lone backslash too, stays as it is.
struct TLngFile {
    // 0 when the header names none, or names no identifier (1 to 65535).
    int langId = 0;
    // Every header parameter, LANGID among them, in file order.
    TNameValueList header;
    // Constant names keep the letter case the file gives; a name is unique
    // without regard to case.
    TNameValueList constants;
    // The texts of each unit by number; a number given twice keeps its first text.
    QHash<QString, QMap<int, QString>> units;
};

// Why a language file cannot be used, and on which line (counted from 0).
struct TLngError {
    int line = 0;
    QString message;
};

struct TLngParseResult {
    TLngFile file;
    // Set when the file is unusable; file then holds what was read before.
    std::optional<TLngError> error;
};

// Reads the text of a language file. A constant whose name is not an
// identifier (a letter or "_", then letters, digits and "_") or is given twice
// makes the file unusable.
TLngParseResult ParseLngText(const QString& text);

// Reads a language file's bytes: a byte-order mark decides the encoding;
// without one the bytes are UTF-8 when they are valid UTF-8, else the Windows
// code page of the identifier that the header gives.
TLngParseResult ParseLngBytes(const QByteArray& bytes);

// The file's language identifier from its header alone (reading stops at the
// first section line); 0 when it gives none.
int ReadLngLangId(const QByteArray& bytes);

// The bytes of a language file as text, as ParseLngBytes reads them.
QString DecodeLngBytes(const QByteArray& bytes);

// One value as the file writes it, decoded.
QString DecodeLngValue(QStringView value);
// The inverse: a text written so that DecodeLngValue gives it back: CR LF
// as "\n", tabs as "\t", backslashes doubled, other control characters and
// blanks at either end as two digits.
QString EncodeLngValue(const QString& text);

// A language file's text: the header, each unit's section with its texts by
// number (values written with EncodeLngValue), then "$CONSTANTS". Lines end
// in CR LF; comment lines (without their ";") head the file.
QString WriteLngText(const QStringList& comment, const TNameValueList& header,
                     const QList<TTextUnit>& units, const TNameValueList& constants);
