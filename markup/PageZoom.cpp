/*
 * Scales the absolute lengths in style sheet text without parsing the CSS: one regular expression
 * finds them, and the text between matches is copied as it stands.
 */
#include "markup/PageZoom.h"

#include <QRegularExpression>

QString ZoomStyleSheet(const QString& css, int percent) {
    if (percent == 100) {
        return css;
    }
    // A number with its unit, not glued to a name before it ("h2px", "#12px")
    // nor to one after it ("10pxa", "10px.png").
    static const QRegularExpression length(
        QStringLiteral("(?<![\\w.#-])(-?(?:\\d+(?:\\.\\d*)?|\\.\\d+))(pt|px)(?![\\w.-])"),
        QRegularExpression::CaseInsensitiveOption);
    QString zoomed;
    zoomed.reserve(css.size() + css.size() / 8);
    qsizetype done = 0;
    for (auto it = length.globalMatch(css); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        zoomed += QStringView(css).mid(done, match.capturedStart() - done);
        const double value = match.captured(1).toDouble() * percent / 100.0;
        QString number = QString::number(value, 'f', 2);
        // Two decimals are written each time, so the chopping stops at the point at the latest:
        // 10pt at 125 percent goes from "12.50" to "12.5", 8px at 150 from "12.00" to "12." and
        // then "12".
        while (number.endsWith(u'0')) {
            number.chop(1);
        }
        if (number.endsWith(u'.')) {
            number.chop(1);
        }
        // A tiny negative length rounds to "-0.00", which the chopping leaves as "-0".
        if (number == QLatin1String("-0")) {
            number = QStringLiteral("0");
        }
        zoomed += number + match.captured(2);
        done = match.capturedEnd();
    }
    zoomed += QStringView(css).mid(done);
    return zoomed;
}
