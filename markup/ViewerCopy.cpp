#include "markup/ViewerCopy.h"

#include <algorithm>
#include <optional>

#include <QList>
#include <QPair>
#include <QStringList>
#include <QStringView>

namespace {

constexpr QChar kWordJoiner{0x2060};
// A browser's pixel sizes of <font size=1> to 7 at its normal 16 px.
constexpr int kFontPixels[] = {10, 13, 16, 18, 24, 32, 48};
constexpr int kNormalFontSize = 3;
constexpr int kLargestFontSize = 7;
// The list a stray item gets: its bullet stands at the text's edge and its
// text a bullet's width in, as a browser draws an item outside a list.
const QString kStrayListStart =
    QStringLiteral("<ul style=\"margin-left:18px; -qt-list-indent:0\">");

struct Attribute {
    qsizetype start = 0;  // of its name, within the tag
    qsizetype end = 0;    // after its value
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
};

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

bool StartsTag(QStringView text, qsizetype at, QStringView name) {
    const qsizetype end = at + 1 + name.size();
    return at + 1 < text.size() && end <= text.size() && text[at] == u'<' &&
           text.mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           (end == text.size() || !IsNameChar(text[end]));
}

// The attribute of that name in a start tag, written <name attr=value ...>.
std::optional<Attribute> FindAttribute(QStringView tag, QStringView name) {
    qsizetype i = 1;
    while (i < tag.size() && IsNameChar(tag[i])) {
        ++i;
    }
    while (i < tag.size()) {
        while (i < tag.size() && (tag[i].isSpace() || tag[i] == u'/')) {
            ++i;
        }
        const qsizetype keyStart = i;
        while (i < tag.size() && tag[i] != u'=' && tag[i] != u'>' && !tag[i].isSpace()) {
            ++i;
        }
        if (i == keyStart) {
            break;
        }
        Attribute found{keyStart, i, i, i};
        const QStringView key = tag.mid(keyStart, i - keyStart);
        qsizetype j = i;
        while (j < tag.size() && tag[j].isSpace()) {
            ++j;
        }
        if (j < tag.size() && tag[j] == u'=') {
            ++j;
            while (j < tag.size() && tag[j].isSpace()) {
                ++j;
            }
            if (j < tag.size() && (tag[j] == u'"' || tag[j] == u'\'')) {
                const qsizetype close = tag.indexOf(tag[j], j + 1);
                found.valueStart = j + 1;
                found.valueEnd = close < 0 ? tag.size() - 1 : close;
                i = close < 0 ? tag.size() : close + 1;
            } else {
                found.valueStart = j;
                while (j < tag.size() && tag[j] != u'>' && !tag[j].isSpace()) {
                    ++j;
                }
                found.valueEnd = j;
                i = j;
            }
            found.end = i;
        }
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return found;
        }
    }
    return std::nullopt;
}

QStringView ValueOf(QStringView tag, const Attribute& a) {
    return tag.mid(a.valueStart, a.valueEnd - a.valueStart);
}

// The declarations of a style attribute, property names in lower case.
QList<QPair<QString, QString>> Declarations(QStringView style) {
    QList<QPair<QString, QString>> found;
    for (const QStringView declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon > 0) {
            found.append({declaration.left(colon).trimmed().toString().toLower(),
                          declaration.mid(colon + 1).trimmed().toString()});
        }
    }
    return found;
}

const QStringList kBorderStyles{QStringLiteral("none"),   QStringLiteral("hidden"),
                                QStringLiteral("solid"),  QStringLiteral("dashed"),
                                QStringLiteral("dotted"), QStringLiteral("double"),
                                QStringLiteral("groove"), QStringLiteral("ridge"),
                                QStringLiteral("inset"),  QStringLiteral("outset")};

// A CSS length in pixels, its unit dropped; 0 when it is no number.
int Pixels(const QString& length) {
    qsizetype digits = 0;
    while (digits < length.size() && (length[digits].isDigit() || length[digits] == u'.')) {
        ++digits;
    }
    return qRound(length.left(digits).toDouble());
}

bool IsVoid(QStringView name) {
    for (const char16_t* known : {u"br", u"img", u"hr", u"input", u"wbr", u"meta", u"link"}) {
        if (name.compare(QStringView(known), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Elements that end a stray item's list when they close around it.
bool IsContainer(QStringView name) {
    for (const char16_t* known :
         {u"div", u"table", u"td", u"th", u"center", u"blockquote", u"body"}) {
        if (name.compare(QStringView(known), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// The size <font size=value> has in a browser, 1 to 7; 0 when it has none.
int FontSize(QStringView value) {
    value = value.trimmed();
    const bool relative = !value.isEmpty() && (value[0] == u'+' || value[0] == u'-');
    bool ok = false;
    const int n = value.mid(relative && value[0] == u'+' ? 1 : 0).toInt(&ok);
    if (!ok) {
        return 0;
    }
    return qBound(1, relative ? kNormalFontSize + n : n, kLargestFontSize);
}

class TCopier {
public:
    TCopier(const QString& html, int zoom) : html_(html), zoom_(zoom > 0 ? zoom : 100) {
        out_.reserve(html.size() + html.size() / 32 + 64);
    }

    QString Run() {
        qsizetype i = 0;
        const qsizetype n = html_.size();
        while (i < n) {
            const qsizetype lt = html_.indexOf(u'<', i);
            if (lt < 0) {
                CopyText(i, n);
                break;
            }
            CopyText(i, lt);
            i = Markup(lt);
        }
        if (strayListLevel_ >= 0) {
            out_ += QStringLiteral("</ul>");
        }
        return out_;
    }

private:
    // Copies text, with a word joiner after each slash inside a word.
    void CopyText(qsizetype from, qsizetype to) {
        while (from < to) {
            const qsizetype slash = html_.indexOf(u'/', from);
            if (slash < 0 || slash >= to) {
                break;
            }
            out_.append(QStringView(html_).mid(from, slash + 1 - from));
            if (slash + 1 < to && html_[slash + 1].isLetterOrNumber()) {
                out_.append(kWordJoiner);
            }
            from = slash + 1;
        }
        out_.append(QStringView(html_).mid(from, to - from));
    }

    // Just after the tag that starts at lt; the text's end when it has none.
    qsizetype TagEnd(qsizetype lt) const {
        QChar quote;
        for (qsizetype i = lt + 1; i < html_.size(); ++i) {
            const QChar c = html_[i];
            if (!quote.isNull()) {
                if (c == quote) {
                    quote = QChar();
                }
            } else if (c == u'"' || c == u'\'') {
                // A quote opens a value only after "=" (a word may hold one).
                qsizetype j = i - 1;
                while (j > lt && html_[j].isSpace()) {
                    --j;
                }
                if (html_[j] == u'=') {
                    quote = c;
                }
            } else if (c == u'>') {
                return i + 1;
            }
        }
        return html_.size();
    }

    // Copies what starts at lt (a tag, a comment or a lone "<") in its form
    // for the view; returns where the text goes on.
    qsizetype Markup(qsizetype lt) {
        const QStringView text(html_);
        if (text.mid(lt, 4) == u"<!--") {
            const qsizetype close = html_.indexOf(QStringLiteral("-->"), lt + 4);
            const qsizetype end = close < 0 ? html_.size() : close + 3;
            out_.append(text.mid(lt, end - lt));
            return end;
        }
        const bool closing = lt + 1 < html_.size() && html_[lt + 1] == u'/';
        qsizetype nameEnd = lt + (closing ? 2 : 1);
        while (nameEnd < html_.size() && IsNameChar(html_[nameEnd])) {
            ++nameEnd;
        }
        const QStringView name = text.mid(lt + (closing ? 2 : 1), nameEnd - lt - (closing ? 2 : 1));
        if (name.isEmpty() || !name[0].isLetter()) {
            // A declaration (<!DOCTYPE>) or a "<" that opens no tag.
            const qsizetype end =
                name.isEmpty() && !closing && lt + 1 < html_.size() && html_[lt + 1] == u'!'
                    ? TagEnd(lt)
                    : lt + 1;
            out_.append(text.mid(lt, end - lt));
            return end;
        }
        const qsizetype end = TagEnd(lt);
        if (html_[end - 1] != u'>') {
            // A tag the text ends in: read as it is.
            out_.append(text.mid(lt));
            return end;
        }
        const QStringView tag = text.mid(lt, end - lt);
        return closing ? CloseTag(name, tag, end) : StartTag(name, tag, lt, end);
    }

    qsizetype StartTag(QStringView name, QStringView tag, qsizetype lt, qsizetype end) {
        if (const auto style = FindAttribute(tag, u"style")) {
            for (const auto& [property, value] : Declarations(ValueOf(tag, *style))) {
                if (property == u"display" && value.trimmed().toLower() == u"none") {
                    return Hidden(name, end);
                }
            }
        }
        if (name.compare(u"style", Qt::CaseInsensitive) == 0 ||
            name.compare(u"script", Qt::CaseInsensitive) == 0 ||
            name.compare(u"title", Qt::CaseInsensitive) == 0) {
            // Their content is no text to break.
            return CopyRaw(name, lt, end);
        }
        if (name.compare(u"font", Qt::CaseInsensitive) == 0) {
            FontTag(tag);
        } else if (name.compare(u"center", Qt::CaseInsensitive) == 0 &&
                   StartsTag(html_, end, u"hr")) {
            // The rule first, then the block: see the header.
            const qsizetype ruleEnd = TagEnd(end);
            out_.append(QStringView(html_).mid(end, ruleEnd - end));
            out_.append(tag);
            ++containers_;
            return ruleEnd;
        } else if (name.compare(u"li", Qt::CaseInsensitive) == 0) {
            if (lists_ == 0 && strayListLevel_ < 0) {
                out_ += kStrayListStart;
                strayListLevel_ = containers_;
            }
            out_.append(tag);
        } else if (name.compare(u"ul", Qt::CaseInsensitive) == 0 ||
                   name.compare(u"ol", Qt::CaseInsensitive) == 0) {
            ++lists_;
            listStartEnd_ = end;
            out_.append(tag);
        } else if (name.compare(u"br", Qt::CaseInsensitive) == 0) {
            if (lt == listStartEnd_ || !EndsListItem(end)) {
                out_.append(tag);
            }
        } else if (name.compare(u"div", Qt::CaseInsensitive) == 0) {
            divs_.append(DivTag(tag));
        } else {
            out_.append(tag);
        }
        if (IsContainer(name)) {
            ++containers_;
        }
        return end;
    }

    qsizetype CloseTag(QStringView name, QStringView tag, qsizetype end) {
        if (IsContainer(name)) {
            --containers_;
            if (strayListLevel_ >= 0 && containers_ < strayListLevel_) {
                out_ += QStringLiteral("</ul>");
                strayListLevel_ = -1;
            }
        }
        if (name.compare(u"ul", Qt::CaseInsensitive) == 0 ||
            name.compare(u"ol", Qt::CaseInsensitive) == 0) {
            lists_ = qMax(0, lists_ - 1);
        } else if (name.compare(u"div", Qt::CaseInsensitive) == 0 && !divs_.isEmpty() &&
                   divs_.takeLast()) {
            out_ += QStringLiteral("</div></td></tr></table>");
            return end;
        }
        out_.append(tag);
        return end;
    }

    // A line break just before the next item or the list's end ends an item,
    // where a browser shows no empty line.
    bool EndsListItem(qsizetype end) const {
        if (lists_ == 0 && strayListLevel_ < 0) {
            return false;
        }
        const QStringView text(html_);
        return StartsTag(text, end, u"li") || StartsTag(text, end, u"/li") ||
               StartsTag(text, end, u"/ul") || StartsTag(text, end, u"/ol");
    }

    void FontTag(QStringView tag) {
        const auto size = FindAttribute(tag, u"size");
        const int n = size ? FontSize(ValueOf(tag, *size)) : 0;
        if (n == 0) {
            out_.append(tag);
            return;
        }
        const QString fontSize =
            QStringLiteral("font-size:%1px").arg(qRound(kFontPixels[n - 1] * zoom_ / 100.0));
        const auto style = FindAttribute(tag, u"style");
        if (style) {
            // The element's own style has the last word, as in a browser.
            const qsizetype first = qMin(size->start, style->valueStart);
            const qsizetype second = qMax(size->start, style->valueStart);
            out_.append(tag.left(first));
            if (first == size->start) {
                qsizetype after = size->end;
                while (after < second && tag[after].isSpace()) {
                    ++after;
                }
                out_.append(tag.mid(after, second - after));
                out_ += fontSize + u';';
                out_.append(tag.mid(second));
            } else {
                out_ += fontSize + u';';
                out_.append(tag.mid(first, second - first));
                out_.append(tag.mid(size->end));
            }
            return;
        }
        out_.append(tag.left(size->start));
        out_ += QStringLiteral("style=\"") + fontSize + u'"';
        out_.append(tag.mid(size->end));
    }

    // A box drawn by a <div>: Qt draws a bordered frame for a table of the
    // frame kind, and the cell's content keeps the rest of the style, the
    // padding as margins. Whether it became one.
    bool DivTag(QStringView tag) {
        const auto style = FindAttribute(tag, u"style");
        if (!style) {
            out_.append(tag);
            return false;
        }
        QString width, background, padding, borderWidth, borderStyle, borderColour, cell;
        for (const auto& [property, value] : Declarations(ValueOf(tag, *style))) {
            if (property == u"border") {
                for (const QString& part : value.split(u' ', Qt::SkipEmptyParts)) {
                    if (part.front().isDigit()) {
                        borderWidth = part;
                    } else if (kBorderStyles.contains(part.toLower())) {
                        borderStyle = part.toLower();
                    } else {
                        borderColour = part;
                    }
                }
            } else if (property == u"border-width") {
                borderWidth = value;
            } else if (property == u"border-style") {
                borderStyle = value.toLower();
            } else if (property == u"border-color") {
                borderColour = value;
            } else if (property == u"padding") {
                padding = value.section(u' ', 0, 0, QString::SectionSkipEmpty);
            } else if (property == u"width") {
                width = value;
            } else if (property == u"background" || property == u"background-color") {
                background = value;
            } else if (!property.startsWith(u"margin") && !property.startsWith(u"border")) {
                cell += property + u':' + value + u';';
            }
        }
        // A browser draws a border that has a style, 3 px wide unless told.
        const bool bordered = !borderStyle.isEmpty() && borderStyle != u"none" &&
                              borderStyle != u"hidden" &&
                              (borderWidth.isEmpty() || Pixels(borderWidth) > 0);
        if (!bordered && padding.isEmpty() && width.isEmpty() && background.isEmpty()) {
            out_.append(tag);
            return false;
        }
        out_ += QStringLiteral(
                    "<table border=\"%1\" cellspacing=\"0\" cellpadding=\"0\" "
                    "style=\"-qt-table-type:frame; border-style:%2; border-color:%3\"")
                    .arg(bordered ? (borderWidth.isEmpty() ? 3 : Pixels(borderWidth)) : 0)
                    .arg(bordered ? borderStyle : QStringLiteral("none"),
                         borderColour.isEmpty() ? QStringLiteral("black") : borderColour);
        if (!width.isEmpty()) {
            out_ += QStringLiteral(" width=\"%1\"")
                        .arg(width.endsWith(u'%') ? width : QString::number(Pixels(width)));
        }
        if (!background.isEmpty()) {
            out_ += QStringLiteral(" bgcolor=\"%1\"").arg(background);
        }
        out_ += QStringLiteral("><tr><td><div style=\"");
        if (!padding.isEmpty()) {
            out_ += QStringLiteral("margin:") + padding + u';';
        }
        out_ += cell + QStringLiteral("\">");
        return true;
    }

    // An element styled display: none, left out with what it holds.
    qsizetype Hidden(QStringView name, qsizetype end) const {
        if (IsVoid(name)) {
            return end;
        }
        const QString close = QStringLiteral("/") + name.toString();
        int depth = 1;
        qsizetype i = end;
        while (depth > 0) {
            const qsizetype next = html_.indexOf(u'<', i);
            if (next < 0) {
                // Never closed: only the tag goes.
                return end;
            }
            if (StartsTag(html_, next, name)) {
                ++depth;
            } else if (StartsTag(html_, next, close)) {
                --depth;
            }
            i = TagEnd(next);
        }
        return i;
    }

    qsizetype CopyRaw(QStringView name, qsizetype lt, qsizetype end) {
        const QString close = QStringLiteral("</") + name.toString();
        const qsizetype at = html_.indexOf(close, end, Qt::CaseInsensitive);
        const qsizetype stop = at < 0 ? html_.size() : TagEnd(at);
        out_.append(QStringView(html_).mid(lt, stop - lt));
        return stop;
    }

    const QString& html_;
    const int zoom_;
    QString out_;
    int lists_ = 0;  // lists open
    // Just after the last list's start tag: a line break there opens the
    // list with an empty line in a browser too.
    qsizetype listStartEnd_ = -1;
    int containers_ = 0;  // boxes open that end a stray item's list
    // The boxes open where a stray item's list began; -1 while there is none.
    int strayListLevel_ = -1;
    QList<bool> divs_;  // for each <div> open, whether it became a table
};

}  // namespace

QString ViewerCopy(const QString& html, int zoom) {
    return TCopier(html, zoom).Run();
}

bool IsViewerFontSize(QStringView style) {
    if (!style.startsWith(u"font-size:") || !style.endsWith(u"px")) {
        return false;
    }
    const QStringView digits = style.mid(10, style.size() - 12);
    return !digits.isEmpty() &&
           std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}
