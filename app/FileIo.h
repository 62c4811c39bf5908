#pragma once

#include <QByteArray>
#include <QString>

// Reads the whole file; raises "Cannot open file ..." with the system's reason.
QByteArray ReadFileBytes(const QString& path);

// Replaces the file with bytes atomically: the old copy stays intact until the
// new one is complete. Raises "Cannot create file ..." with the system's reason.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Reads a text file as DecodeText does.
QString ReadTextFile(const QString& path);
