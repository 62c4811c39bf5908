#include "app/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes() {
    // Wine's Tahoma is not taken even where it is installed: its bold face
    // draws the regular outlines, spaced wider. Nimbus Sans has about
    // Tahoma's breadth, so that the window's bars and dialogs keep their
    // sizes, and a real bold; DejaVu Sans, as wide as Verdana, is what a
    // browser here picks for the page's faces.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
    // Z003 is the URW base-35 chancery face; the others are its older names
    // and a close relative, taken in this order where installed.
    QFont::insertSubstitutions(QStringLiteral("Monotype Corsiva"),
                               {QStringLiteral("Z003"), QStringLiteral("URW Chancery L"),
                                QStringLiteral("TeX Gyre Chorus")});
}
