#pragma once

#include <QString>

// The copy of a preview document that the view reads: the same page, with
// what Qt's HTML reader would show otherwise than a browser written in terms
// it follows. The document itself (the converter's output, the browser's
// copy) stays as it is.
//
// - <font size=N> gets the browser's absolute size in pixels (10, 13, 16, 18,
//   24, 32, 48 for 1 to 7; +N and -N count from 3), at the page's zoom.
// - A rule that opens a centred block is put before the block: Qt would
//   merge it into the block and draw it in the block's background colour.
//   Qt centres every rule, so it looks the same.
// - A list item outside any list gets a list of its own, as a browser gives
//   it a bullet.
// - A line break that ends a list item is dropped: a browser shows none.
// - A <div> with a border, padding, width or background becomes a table of
//   one cell that draws them; an element styled display: none is left out.
// - Text does not break after a "/" within a word (an address), as a
//   browser keeps it on its line: a word joiner follows the slash.
QString ViewerCopy(const QString& html, int zoom = 100);

// What ViewerCopy writes for a <font size=N>, for the nesting model to know.
bool IsViewerFontSize(QStringView style);
