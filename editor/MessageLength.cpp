#include "editor/MessageLength.h"

qsizetype ForumLength(const QString& text) {
    qsizetype count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            continue;  // the second half of a character counted already
        }
        // A break typed as LF alone is sent as CR LF.
        count += c == u'\n' && (i == 0 || text[i - 1] != u'\r') ? 2 : 1;
    }
    return count;
}
