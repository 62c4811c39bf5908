/*
 * Registers the script font with Qt and keeps the one id it gets, -1 while none is registered. The
 * file on disk is preferred and written when missing; the built-in bytes stand in when it cannot
 * be used.
 */
#include "app/ScriptFont.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include "app/AppError.h"
#include "app/AppResources.h"
#include "app/DataPaths.h"
#include "app/FileIo.h"

namespace {

int& InstalledFontId() {
    static int id = -1;
    return id;
}

}  // namespace

QByteArray ScriptFontBytes() {
    InitAppResources();
    QFile resource(kScriptFontResource);
    resource.open(QIODevice::ReadOnly);
    return resource.readAll();
}

QString ScriptFontPath() {
    return DataPath(TDataFile::ScriptFont);
}

void InstallScriptFont() {
    // The id of an earlier install would be overwritten below, and that font could then no longer
    // be removed.
    RemoveScriptFont();
    const QString path = ScriptFontPath();
    const QByteArray bytes = ScriptFontBytes();
    if (!QFileInfo::exists(path)) {
        try {
            WriteFileAtomically(path, bytes);
        } catch (const AppError&) {
            // A missing or read-only fonts/ must not stop the start: the face
            // comes from the resource below instead.
        }
    }
    int id = QFileInfo(path).isFile() ? QFontDatabase::addApplicationFont(path) : -1;
    // Also reached when the file exists but Qt cannot load it as a font.
    if (id < 0) {
        id = QFontDatabase::addApplicationFontFromData(bytes);
    }
    InstalledFontId() = id;
}

void RemoveScriptFont() {
    if (InstalledFontId() >= 0) {
        QFontDatabase::removeApplicationFont(InstalledFontId());
        InstalledFontId() = -1;
    }
}

int ScriptFontId() {
    return InstalledFontId();
}
