// libFuzzer target: the collection table reader on any bytes. Besides crashes,
// hangs and sanitizer reports, it stops on a table that breaks what the panel
// relies on: column names present and distinct, every field cleaned, no empty
// record, every column found by its name, groups distinct and within the
// panel's limit.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QSet>
#include <QString>

#include "app/AppError.h"
#include "smiles/CollectionTable.h"
#include "smiles/SmileCollection.h"

namespace {

[[noreturn]] void Broken(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

bool IsTrimmed(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

void CheckCleaned(const QString& field) {
    if (!field.isEmpty() && (IsTrimmed(field.front()) || IsTrimmed(field.back()))) {
        Broken("untrimmed field", field);
    }
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        const bool loneCr = c == u'\r' && (i + 1 == field.size() || field[i + 1] != u'\n');
        const bool loneLf = c == u'\n' && (i == 0 || field[i - 1] != u'\r');
        if (loneCr || loneLf || c.unicode() == 0x2028) {
            Broken("line break other than CR LF", field);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TCollectionTable table;
    table.Load(bytes, QStringLiteral("fuzz.csv"));

    QSet<QString> names;
    for (qsizetype c = 0; c < table.Columns().size(); ++c) {
        const QString& name = table.Columns()[c];
        CheckCleaned(name);
        if (name.isEmpty() || names.contains(name.toCaseFolded())) {
            Broken("empty or repeated column name", name);
        }
        names.insert(name.toCaseFolded());
        if (table.Column(name) != c) {
            Broken("column not found under its name", name);
        }
    }
    for (qsizetype r = 0; r < table.RecordCount(); ++r) {
        bool empty = true;
        for (qsizetype c = 0; c < table.Columns().size(); ++c) {
            const QString field = table.Value(r, c);
            CheckCleaned(field);
            empty = empty && field.isEmpty();
        }
        if (empty) {
            Broken("empty record kept", QString::number(r));
        }
    }
    QStringList groups;
    try {
        groups = CollectionGroups(table, QStringLiteral("English"));
    } catch (const AppError&) {
        return 0;  // no Group column, or more than the panel shows
    }
    QSet<QString> folded;
    for (const QString& group : groups) {
        if (folded.contains(group.toCaseFolded())) {
            Broken("group given twice", group);
        }
        folded.insert(group.toCaseFolded());
    }
    if (groups.size() > kMaxGroups) {
        Broken("more groups than the panel shows", QString::number(groups.size()));
    }
    return 0;
}
