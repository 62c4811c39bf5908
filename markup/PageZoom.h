#pragma once

#include <QString>

// The preview's zoom works on the page itself: its style sheets give every
// length in points or pixels scaled, and its pictures are shown scaled, so
// text, spacing and images grow together as in a web browser.

// css with every length in "pt" or "px" multiplied by percent / 100 (to at
// most two decimals); relative lengths (em, %) follow what they are relative
// to. Numbers that are part of a name, a colour or an address stay as they are.
QString ZoomStyleSheet(const QString& css, int percent);
