#include "editor/MessageFile.h"

#include <new>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "app/TextCodec.h"

QString ReadMessageFile(const QString& path) {
    return ReadTextFile(path, kMessageFileLimit);
}

void WriteMessageFile(const QString& path, const QString& text) {
    QByteArray bytes;
    try {
        bytes = EncodeUtf16LeWithBom(text);
    } catch (const std::bad_alloc&) {
        throw AppError(NotEnoughMemoryText(QStringLiteral("write"), path));
    }
    WriteFileAtomically(path, bytes);
}
