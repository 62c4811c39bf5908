#include "app/FontSubstitutes.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");

// Debian puts Wine's faces where the desktop does not look for fonts.
const QString kWineFontFolder = QStringLiteral("/usr/share/wine/fonts");

// Only the faces a window asks for: the folder also holds faces that would
// crowd the desktop's font lists.
void RegisterWineTahoma() {
    const QDir dir(kWineFontFolder);
    for (const QString& file : dir.entryList({QStringLiteral("tahoma*.ttf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(dir.filePath(file));
    }
}

}  // namespace

void InstallFontSubstitutes() {
    if (!QFontDatabase::families().contains(kTahoma)) {
        RegisterWineTahoma();
    }
    // Where Tahoma is still missing, and for Verdana, DejaVu Sans is the
    // closest face with the same breadth.
    QFont::insertSubstitutions(kTahoma, {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
    // Z003 is the URW base-35 chancery face; the others are its older names
    // and a close relative, taken in this order where installed.
    QFont::insertSubstitutions(QStringLiteral("Monotype Corsiva"),
                               {QStringLiteral("Z003"), QStringLiteral("URW Chancery L"),
                                QStringLiteral("TeX Gyre Chorus")});
}
