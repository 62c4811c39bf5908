/*
 * Moves messages between disk and memory, leaving decoding, encoding and file access to the app
 * helpers, and picks from a drag the one file the editor can open.
 */
#include "editor/MessageFile.h"

#include <new>

#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "app/TextCodec.h"

QString ReadMessageFile(const QString& path) {
    return ReadTextFile(path, kMessageFileLimit);
}

void WriteMessageFile(const QString& path, const QString& text) {
    QByteArray bytes;
    // Encoding is finished before the file is touched, so running out of memory here leaves the
    // old file whole.
    try {
        bytes = EncodeUtf16LeWithBom(text);
    } catch (const std::bad_alloc&) {
        throw AppError(NotEnoughMemoryText(QStringLiteral("write"), path));
    }
    WriteFileAtomically(path, bytes);
}

std::optional<QString> DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return std::nullopt;
    }
    const QMimeDatabase types;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && QFileInfo(path).isFile() &&
            types.mimeTypeForFile(path).inherits(QStringLiteral("text/plain"))) {
            return path;
        }
    }
    return std::nullopt;
}
