#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QList>
#include <QString>

#include "app/TextLookup.h"

// One translatable text of a translation unit: its number in the unit's
// section (never reused for another text), its built-in English, and where
// it goes: apply hands it to the unit's parts (the window, its form, the
// texts it shows later).
template <typename... Parts>
struct TTextRow {
    int number;
    const char* english;
    void (*apply)(Parts&... parts, const QString& text);
};

// A translation unit as the program knows it: its section in the language
// files and its numbered English texts. Each unit (a window, dialog, frame or
// the data module) defines its table once, at namespace scope in its own
// source file. That is its one registration: the language template lists
// every table there is, and the translator serves and re-applies a unit's
// texts under its table.
class TTextTable {
public:
    TTextTable(QString section, std::function<QList<TTextEntry>()> entries);
    ~TTextTable();
    TTextTable(const TTextTable&) = delete;
    TTextTable& operator=(const TTextTable&) = delete;

    const QString& Section() const { return section_; }
    QList<TTextEntry> Entries() const { return entries_(); }

    // Every table that exists, ordered by section name.
    static QList<const TTextTable*> All();

private:
    QString section_;
    std::function<QList<TTextEntry>()> entries_;
};

// A unit's table of rows, each of which sets its text on the unit's parts.
template <typename... Parts>
class TTextRows : public TTextTable {
public:
    TTextRows(QString section, std::initializer_list<TTextRow<Parts...>> rows)
        : TTextTable(std::move(section), [this] { return RowEntries(); }), rows_(rows) {}

    // Gives every text to parts: the lookup's, or the English where there is
    // no lookup or it gives nothing.
    void Apply(const TTextLookup& lookup, Parts&... parts) const {
        for (const TTextRow<Parts...>& row : rows_) {
            row.apply(parts..., LookUpText(lookup, row.number, QString::fromUtf8(row.english)));
        }
    }

private:
    QList<TTextEntry> RowEntries() const {
        QList<TTextEntry> entries;
        for (const TTextRow<Parts...>& row : rows_) {
            entries.append({row.number, QString::fromUtf8(row.english)});
        }
        return entries;
    }

    std::vector<TTextRow<Parts...>> rows_;
};
