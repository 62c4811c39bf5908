#include "app/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes() {
    // Wine's Tahoma is not taken even where it is installed: its bold face
    // draws the regular outlines, spaced wider. DejaVu Sans has the same
    // breadth and a real bold, and is what a browser here picks for the
    // page's faces, so the window and the preview both look right with it.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
    // Z003 is the URW base-35 chancery face; the others are its older names
    // and a close relative, taken in this order where installed.
    QFont::insertSubstitutions(QStringLiteral("Monotype Corsiva"),
                               {QStringLiteral("Z003"), QStringLiteral("URW Chancery L"),
                                QStringLiteral("TeX Gyre Chorus")});
}
