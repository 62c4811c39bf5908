#pragma once

#include <cstddef>
#include <functional>

#include <QList>
#include <QString>

// Gives the text of the interface language for one translatable text of a
// translation unit, by its number in the unit's section; english is the
// built-in text, which the lookup gives back when the language has none.
using TTextLookup = std::function<QString(int number, const QString& english)>;

// One translatable text of a unit: its number in the unit's section (never
// reused for another text) and its built-in English.
struct TTextEntry {
    int number;
    QString english;
};

// A unit's translatable texts, as a language file template lists them.
struct TTextUnit {
    QString section;
    QList<TTextEntry> texts;
};

// The text for number: the lookup's, or english where there is no lookup or
// it gives nothing.
inline QString LookUpText(const TTextLookup& lookup, int number, const QString& english) {
    if (!lookup) {
        return english;
    }
    QString text = lookup(number, english);
    return text.isEmpty() ? english : text;
}

// The number and English text of every row of a unit's table (rows with
// members number and english).
template <typename Row, std::size_t N>
QList<TTextEntry> TextEntries(const Row (&rows)[N]) {
    QList<TTextEntry> entries;
    for (const Row& row : rows) {
        entries.append({row.number, QString::fromUtf8(row.english)});
    }
    return entries;
}

// The texts of a unit that takes them through a lookup (a frame's
// ApplyTexts): every number it asks for, with its English, in the order asked.
inline TTextUnit RecordTexts(const QString& section,
                             const std::function<void(const TTextLookup&)>& applyTexts) {
    TTextUnit unit{section, {}};
    applyTexts([&unit](int number, const QString& english) {
        unit.texts.append({number, english});
        return english;
    });
    return unit;
}
