#include "app/FileIo.h"

#include <QFile>
#include <QSaveFile>

#include "app/AppError.h"
#include "app/TextCodec.h"

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RaiseCannotOpenFile(path, file.errorString());
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        RaiseCannotOpenFile(path, file.errorString());
    }
    return bytes;
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered, so that a failing write (full disk) is seen by write()
    // itself: a buffered flush failure would not stop commit() from
    // replacing the old file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        RaiseCannotCreateFile(path, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        RaiseCannotCreateFile(path, reason);
    }
}

QString ReadTextFile(const QString& path) {
    return DecodeText(ReadFileBytes(path));
}
