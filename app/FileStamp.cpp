/*
 * Looks at a path once; folders, missing files and empty paths get size -1.
 */
#include "app/FileStamp.h"

#include <QFileInfo>

TFileStamp TFileStamp::Of(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        return TFileStamp{path, {}, -1};
    }
    return TFileStamp{path, info.lastModified(), info.size()};
}
