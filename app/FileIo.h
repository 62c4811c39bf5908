#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// kMessageFileLimit and kDataFileLimit, and the reader behind ReadFileBytes.
#include "app/FileBytes.h"

// Reads the whole of a regular file of at most limit bytes. Raises
// "Cannot open file "PATH". REASON" when the file cannot be opened, is no
// regular file (a folder, a pipe, a device: reading those could block or
// never end) or holds more than limit bytes, and "Not enough memory to read
// file "PATH"." when its contents do not fit in memory.
QByteArray ReadFileBytes(const QString& path, qint64 limit = kDataFileLimit);

// Reads a text file as DecodeText does, with ReadFileBytes's checks and errors.
QString ReadTextFile(const QString& path, qint64 limit = kDataFileLimit);

// Replaces the file with bytes atomically: the old copy stays intact until the
// new one is complete. Raises "Cannot create file ..." with the system's
// reason, also for a write that stops part-way (a full disk). Only a regular
// file is replaced, or a missing one created: a symbolic link (never followed),
// a folder, a pipe or a device is refused and left as it is.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// A byte count as a person reads it: "64 MB" for whole mebibytes, else one
// decimal in the largest fitting unit ("3.0 GB", "70.5 MB"), or "N bytes".
QString SizeText(qint64 bytes);

// "Not enough memory to read file "PATH"." and its kin, for an allocation
// that failed while doing something (verb) with a file.
QString NotEnoughMemoryText(const QString& verb, const QString& path);
