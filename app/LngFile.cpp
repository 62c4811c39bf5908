/*
 * Turns language files into TLngFile and back. DecodeLngBytes settles the encoding, which may mean
 * looking into the header before the rest can be read; ParseLngText then goes through the lines
 * once and files each entry by the section it stands in. DecodeLngValue and EncodeLngValue convert
 * single values, and WriteLngText builds a whole file with the latter. A bad or repeated constant
 * name ends the parse with an error, while other entries that do not fit are passed over.
 */
#include "app/LngFile.h"

#include <QStringView>

#include "app/CodePages.h"
#include "app/IniLines.h"
#include "app/TextCodec.h"

namespace {

const QString kConstantsSection = QStringLiteral("$CONSTANTS");
const QString kLangIdParameter = QStringLiteral("LANGID");
constexpr int kMaxLangId = 0xFFFF;

bool IsIdentifier(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit counts only after the first character: "A1" passes, "1A" does not.
        if (!letter && !(digit && i > 0)) {
            return false;
        }
    }
    return true;
}

// A decimal number of at most nine digits, else nothing.
std::optional<int> DecimalNumber(QStringView text) {
    // Nine digits give at most 999999999, which fits an int, so the sum below cannot overflow.
    // Leading zeros count towards the nine.
    if (text.isEmpty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Anything unusable becomes 0, the value for "no identifier": "1033" gives 1033, while "70000" and
// "12a" give 0.
int LangIdFromText(QStringView text) {
    const std::optional<int> number = DecimalNumber(text);
    return number && *number <= kMaxLangId ? *number : 0;
}

// Only ASCII digits, since callers subtract "0" from the code; QChar::isDigit would let digits of
// other scripts through.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// An entry of a language file has a "=" and a name before it.
bool IsEntry(const TIniLine& line) {
    return line.kind == TIniLine::Kind::Entry && line.hasEquals && !line.name.isEmpty();
}

// The marks of UTF-8, UTF-16 little endian and UTF-16 big endian, in that order.
bool HasByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

}  // namespace

QString DecodeLngValue(QStringView value) {
    QString text;
    text.reserve(value.size());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        // A backslash that ends the value has nothing to escape and is copied like any other
        // character.
        if (c != u'\\' || i + 1 >= n) {
            text += c;
            continue;
        }
        const QChar next = value[i + 1];
        // Both characters are used up here, so a doubled backslash followed by "n" gives a
        // backslash and the letter, not a line break.
        if (next == u'\\') {
            text += u'\\';
            ++i;
        } else if (next == u'n') {
            text += QLatin1String("\r\n");
            ++i;
        } else if (next == u't') {
            text += u'\t';
            ++i;
        } else if (i + 2 < n && IsDigit(next) && IsDigit(value[i + 2])) {
            // "\65" gives 6 * 10 + 5 = 65, the letter "A". Exactly two digits are taken, so in
            // "\651" the "1" is ordinary text.
            text += QChar((next.unicode() - u'0') * 10 + (value[i + 2].unicode() - u'0'));
            i += 2;
        } else {
            // Only the backslash is copied; the character after it takes its own turn in the loop,
            // so "\q" comes out unchanged.
            text += c;
        }
    }
    return text;
}

QString EncodeLngValue(const QString& text) {
    QString value;
    value.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool edge = i == 0 || i == n - 1;
        if (c == u'\\') {
            value += QLatin1String("\\\\");
        } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            value += QLatin1String("\\n");
            ++i;
        } else if (c == u'\t') {
            value += QLatin1String("\\t");
        } else if (c.unicode() < 0x20 || (edge && c.isSpace() && c.unicode() < 100)) {
            // Control characters (a lone CR or LF among them), and blanks that
            // trimming would drop.
            value += u'\\' + QString::number(c.unicode()).rightJustified(2, u'0');
        } else {
            value += c;
        }
    }
    return value;
}

TLngParseResult ParseLngText(const QString& text) {
    TLngParseResult result;
    TLngFile& file = result.file;
    enum class Part { Header, Constants, Unit, Skipped } part = Part::Header;
    // Points into file.units and is followed only while part is Part::Unit. Adding a unit may move
    // the hash's contents, so the pointer is taken anew at each unit's section line.
    QMap<int, QString>* unit = nullptr;

    TIniLines lines(text);
    TIniLine line;
    while (lines.Next(line)) {
        if (line.kind == TIniLine::Kind::Section) {
            // The first section line closes the header, so LANGID is looked up once, with all
            // parameters read.
            if (part == Part::Header) {
                file.langId = LangIdFromText(file.header.Value(kLangIdParameter));
            }
            const QString name = line.name.toString();
            if (name.compare(kConstantsSection, Qt::CaseInsensitive) == 0) {
                part = Part::Constants;
            } else if (name.isEmpty()) {
                // No unit has an empty name; what follows is passed over.
                part = Part::Skipped;
            } else {
                part = Part::Unit;
                // A unit whose section comes again goes on filling the same map. Unit names must
                // match in letter case here, unlike "$CONSTANTS".
                unit = &file.units[name];
            }
            continue;
        }
        if (!IsEntry(line)) {
            continue;
        }
        const QString name = line.name.toString();
        const QStringView rawValue = line.value;
        const int lineNumber = line.number;
        switch (part) {
            case Part::Header:
                // The first line of a name wins; later ones are dropped, not kept as Append alone
                // would keep them.
                if (!file.header.Contains(name)) {
                    file.header.Append(name, DecodeLngValue(rawValue));
                }
                break;
            case Part::Constants:
                // A bad name stops the reading at once. By then the header is closed, so langId is
                // already set in the partial result.
                if (!IsIdentifier(name)) {
                    result.error = TLngError{lineNumber, QStringLiteral("\"%1\" is not a valid "
                                                                        "constant name")
                                                             .arg(name)};
                    return result;
                }
                // Contains ignores letter case, so "Title" after "TITLE" is a duplicate too.
                if (file.constants.Contains(name)) {
                    result.error = TLngError{
                        lineNumber, QStringLiteral("Duplicate constant name \"%1\"").arg(name)};
                    return result;
                }
                file.constants.Append(name, DecodeLngValue(rawValue));
                break;
            case Part::Unit:
                // Numbers are compared, not their spelling: "01" after "1" is the same text number
                // and is ignored. "0" and names that are no number are skipped without an error.
                if (const std::optional<int> number = DecimalNumber(name);
                    number && *number > 0 && !unit->contains(*number)) {
                    unit->insert(*number, DecodeLngValue(rawValue));
                }
                break;
            case Part::Skipped:
                break;
        }
    }
    // Without a section line the loop never closed the header, so its identifier is read here.
    if (part == Part::Header) {
        file.langId = LangIdFromText(file.header.Value(kLangIdParameter));
    }
    return result;
}

namespace {

// The identifier that the header of text gives (reading stops at the first
// section line); 0 when it gives none.
int HeaderLangId(const QString& text) {
    TIniLines lines(text);
    TIniLine line;
    while (lines.Next(line) && line.kind != TIniLine::Kind::Section) {
        // The first LANGID line decides, as in ParseLngText, even when its value is unusable and
        // gives 0.
        if (IsEntry(line) && line.name.compare(kLangIdParameter, Qt::CaseInsensitive) == 0) {
            return LangIdFromText(line.value);
        }
    }
    return 0;
}

}  // namespace

int ReadLngLangId(const QByteArray& bytes) {
    // The whole file is decoded first, because after a UTF-16 byte-order mark the header cannot be
    // read byte by byte.
    return HeaderLangId(DecodeLngBytes(bytes));
}

QString DecodeLngBytes(const QByteArray& bytes) {
    // A file of ASCII characters alone is valid UTF-8 as well, so the code page matters only for
    // bytes that are not.
    if (HasByteOrderMark(bytes) || IsValidUtf8(bytes)) {
        return DecodeText(bytes);
    }
    // The header is plain ASCII in every code page, so it names the code
    // page of the rest.
    return DecodeWindowsCodePage(CodePageForLangId(HeaderLangId(QString::fromLatin1(bytes))),
                                 bytes);
}

TLngParseResult ParseLngBytes(const QByteArray& bytes) {
    return ParseLngText(DecodeLngBytes(bytes));
}

// Only values are encoded; names, section names and comment lines go out as given. A unit without
// texts still gets its section line, and so do the constants when there are none.
QString WriteLngText(const QStringList& comment, const TNameValueList& header,
                     const QList<TTextUnit>& units, const TNameValueList& constants) {
    QStringList lines;
    for (const QString& line : comment) {
        lines.append(QStringLiteral("; ") + line);
    }
    for (const auto& entry : header.Entries()) {
        lines.append(entry.name + u'=' + EncodeLngValue(entry.value));
    }
    for (const TTextUnit& unit : units) {
        lines.append(QString());
        lines.append(u'[' + unit.section + u']');
        for (const TTextEntry& text : unit.texts) {
            lines.append(QString::number(text.number) + u'=' + EncodeLngValue(text.english));
        }
    }
    lines.append(QString());
    lines.append(u'[' + kConstantsSection + u']');
    for (const auto& entry : constants.Entries()) {
        lines.append(entry.name + u'=' + EncodeLngValue(entry.value));
    }
    // The join puts breaks between lines only, so the last line gets its own.
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}
