/*
 * Shortens captions to 300 UTF-16 units, the last of them the ellipsis.
 */
#include "app/Caption.h"

QString BoundCaption(const QString& text) {
    if (text.size() <= kCaptionLimit) {
        return text;
    }
    qsizetype keep = kCaptionLimit - 1;
    if (text[keep - 1].isHighSurrogate()) {
        --keep;
    }
    return text.left(keep) + QChar(0x2026);
}
