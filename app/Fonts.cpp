/*
 * Builds each font from a family name and one size, in pixels for the window and the editor but in
 * points for dialogs, so that only dialog text follows the screen's logical resolution.
 */
#include "app/Fonts.h"

namespace {

constexpr int kWindowFontPixels = 11;
constexpr int kEditorFontPixels = 13;
constexpr int kDialogFontPoints = 8;

QFont NamedFont(const char* family) {
    QFont font(QString::fromLatin1(family));
    // Steers Qt to a sans-serif face when the named family cannot be matched.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

QFont WindowFont() {
    QFont font = NamedFont("Tahoma");
    font.setPixelSize(kWindowFontPixels);
    return font;
}

QFont EditorFont() {
    QFont font = NamedFont("Verdana");
    font.setPixelSize(kEditorFontPixels);
    return font;
}

QFont DialogFont() {
    QFont font = NamedFont("Tahoma");
    font.setPointSize(kDialogFontPoints);
    return font;
}
