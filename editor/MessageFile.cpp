#include "editor/MessageFile.h"

#include "app/FileIo.h"
#include "app/TextCodec.h"

QString ReadMessageFile(const QString& path) {
    return ReadTextFile(path);
}

void WriteMessageFile(const QString& path, const QString& text) {
    WriteFileAtomically(path, EncodeUtf16LeWithBom(text));
}
