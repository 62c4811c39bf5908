#pragma once

#include <QByteArray>
#include <QString>

// How the program reads text files: a byte-order mark decides (FF FE UTF-16LE,
// FE FF UTF-16BE, EF BB BF UTF-8; an odd last byte of UTF-16 is dropped);
// without one, the bytes are UTF-8 when they are valid UTF-8, else Windows-1251.
QString DecodeText(const QByteArray& bytes);

// Windows-1251 to Unicode; every byte has a character.
QString DecodeWindows1251(const QByteArray& bytes);

bool IsValidUtf8(const QByteArray& bytes);

// FF FE followed by the text in UTF-16 little-endian, nothing added.
QByteArray EncodeUtf16LeWithBom(const QString& text);

// Every line break (CR LF, lone CR, lone LF, U+2028, U+2029) becomes CR LF.
QString NormalizeLineBreaks(const QString& text);
