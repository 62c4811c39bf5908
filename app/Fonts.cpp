#include "app/Fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kVerdana = QStringLiteral("Verdana");

constexpr int kWindowFontPixels = 11;
constexpr int kEditorFontPixels = 13;
constexpr int kDialogFontPoints = 8;

QFont NamedFont(const QString& family) {
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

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
    QFont::insertSubstitutions(kTahoma, {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(kVerdana, {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Monotype Corsiva"),
                               {QStringLiteral("Z003"), QStringLiteral("URW Chancery L")});
}

QFont WindowFont() {
    QFont font = NamedFont(kTahoma);
    font.setPixelSize(kWindowFontPixels);
    return font;
}

QFont EditorFont() {
    QFont font = NamedFont(kVerdana);
    font.setPixelSize(kEditorFontPixels);
    return font;
}

QFont DialogFont() {
    QFont font = NamedFont(kTahoma);
    font.setPointSize(kDialogFontPoints);
    return font;
}
