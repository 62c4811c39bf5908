#pragma once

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
