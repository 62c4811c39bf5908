/*
 * Cuts the text into lines, one call at a time, going on from at_. The constructor has made each
 * line break CR LF, so one search finds them all, and the views handed out point into text_ rather
 * than into the caller's string.
 */
#include "app/IniLines.h"

#include "app/TextCodec.h"

TIniLines::TIniLines(const QString& text) : text_(NormalizeLineBreaks(text)) {}

bool TIniLines::Next(TIniLine& line) {
    const QStringView all(text_);
    while (at_ <= all.size()) {
        qsizetype end = all.indexOf(u"\r\n", at_);
        if (end < 0) {
            end = all.size();
        }
        const QStringView raw = all.mid(at_, end - at_).trimmed();
        // Steps over the CR LF. After the last line at_ is the size plus 2, which ends the loop
        // here and in later calls.
        at_ = end + 2;
        ++number_;
        if (raw.isEmpty() || raw.startsWith(u';')) {
            continue;
        }
        // Clears the value and hasEquals that the caller's previous line may have left.
        line = TIniLine{};
        line.number = number_;
        if (raw.size() > 2 && raw.startsWith(u'[') && raw.endsWith(u']')) {
            line.kind = TIniLine::Kind::Section;
            line.name = raw.mid(1, raw.size() - 2).trimmed();
            return true;
        }
        // Only the first "=" splits: "a=b=c" gives the name "a" and the value "b=c".
        const qsizetype eq = raw.indexOf(u'=');
        line.hasEquals = eq >= 0;
        line.name = (eq < 0 ? raw : raw.left(eq)).trimmed();
        if (eq >= 0) {
            line.value = raw.mid(eq + 1).trimmed();
        }
        return true;
    }
    return false;
}
