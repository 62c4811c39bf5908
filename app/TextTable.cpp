#include "app/TextTable.h"

#include <algorithm>
#include <utility>

namespace {

// Filled while the program's static objects are made, before main runs; a
// function's own object, so that it exists before the first table, whichever
// source file that lies in.
std::vector<const TTextTable*>& Tables() {
    static std::vector<const TTextTable*> tables;
    return tables;
}

}  // namespace

TTextTable::TTextTable(QString section, std::function<QList<TTextEntry>()> entries)
    : section_(std::move(section)), entries_(std::move(entries)) {
    Tables().push_back(this);
}

TTextTable::~TTextTable() {
    std::vector<const TTextTable*>& tables = Tables();
    tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

QList<const TTextTable*> TTextTable::All() {
    QList<const TTextTable*> all(Tables().begin(), Tables().end());
    std::stable_sort(all.begin(), all.end(), [](const TTextTable* a, const TTextTable* b) {
        return a->Section() < b->Section();
    });
    return all;
}
