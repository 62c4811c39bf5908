#pragma once

#include <optional>

#include <QString>

class QMimeData;

// Message files: written as FF FE and the text in UTF-16LE exactly as given;
// read through DecodeText (byte-order marks, else UTF-8 when valid, else
// Windows-1251) from a regular file of at most kMessageFileLimit bytes.
// Errors carry "Cannot open file ..." / "Cannot create file ..." or "Not
// enough memory to ..." with the file's name; a failed write leaves the file
// on disk as it was.
QString ReadMessageFile(const QString& path);
void WriteMessageFile(const QString& path, const QString& text);

// The text file a drag carries, as a file manager drags one: the first of its
// addresses that names a local file of a text type. None for anything else
// (text, web addresses, pictures), which the editor takes as it takes a paste.
std::optional<QString> DroppedFile(const QMimeData* data);
