#include "smiles/CollectionTable.h"

#include <QSet>

#include "app/AppError.h"
#include "app/FileIo.h"
#include "app/TextCodec.h"

namespace {

constexpr char16_t kSeparator = u';';
constexpr char16_t kQuote = u'"';
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kLeftDoubleQuote = 0x201C;
constexpr char16_t kRightDoubleQuote = 0x201D;

bool StartsWith(const QByteArray& bytes, const char* mark, qsizetype n) {
    return bytes.size() >= n && std::equal(mark, mark + n, bytes.constData());
}

bool IsTrimmed(QChar c) {
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString CleanField(const QString& raw) {
    QString text;
    text.reserve(raw.size());
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = raw[i].unicode();
        const bool doubledQuote = (c == kLeftDoubleQuote || c == kRightDoubleQuote) && i + 1 < n &&
                                  raw[i + 1].unicode() == c;
        if (c == u'\r' || c == u'\n' || c == kLineSeparator) {
            if (c == u'\r' && i + 1 < n && raw[i + 1] == u'\n') {
                ++i;
            }
            text += QLatin1String("\r\n");
        } else if (doubledQuote) {
            text += QChar(c);
            ++i;
        } else {
            text += QChar(c);
        }
    }
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsTrimmed(text[first])) {
        ++first;
    }
    while (last > first && IsTrimmed(text[last - 1])) {
        --last;
    }
    return first == 0 && last == text.size() ? text : text.mid(first, last - first);
}

// Splits text into records of raw fields; empty lines give no record.
QList<QStringList> SplitRecords(const QString& text) {
    enum class State { FieldStart, Unquoted, Quoted };
    QList<QStringList> records;
    QStringList fields;
    QString field;
    State state = State::FieldStart;
    bool lineHasText = false;

    const auto endRecord = [&] {
        // A separator just before the line end adds no field.
        if (state != State::FieldStart || fields.isEmpty()) {
            fields.append(field);
        }
        if (lineHasText) {
            records.append(fields);
        }
        fields.clear();
        field.clear();
        state = State::FieldStart;
        lineHasText = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (state == State::Quoted) {
            if (c != kQuote) {
                field += c;
            } else if (i + 1 < n && text[i + 1] == kQuote) {
                field += c;
                ++i;
            } else {
                // What follows the closing quote belongs to the same field.
                state = State::Unquoted;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            }
            endRecord();
            continue;
        }
        lineHasText = true;
        if (c == kSeparator) {
            fields.append(field);
            field.clear();
            state = State::FieldStart;
        } else if (c == kQuote && state == State::FieldStart) {
            state = State::Quoted;
        } else {
            field += c;
            state = State::Unquoted;
        }
    }
    if (lineHasText) {
        endRecord();
    }
    return records;
}

// Column names, each free at the moment it is given. A name "Field" + k that
// is taken sends the search for a free number on to k + 1; the links are
// shortened as they are followed, so that a header full of such names costs
// no more than a plain one.
class ColumnNamer {
public:
    explicit ColumnNamer(QStringList& names) : names_(names) {}

    void Add(const QString& wanted) {
        QString name = wanted;
        if (name.isEmpty() || taken_.contains(name.toCaseFolded())) {
            name = QStringLiteral("Field") + QString::number(FreeNumber(names_.size() + 1));
        }
        taken_.insert(name.toCaseFolded());
        const qint64 number = FieldNumber(name);
        if (number > 0) {
            nextFree_.insert(number, number + 1);
        }
        names_.append(name);
    }

private:
    // k for a name "Field" + k written as FreeNumber writes it; else 0.
    static qint64 FieldNumber(const QString& name) {
        static const QString prefix = QStringLiteral("field");
        const qsizetype digits = name.size() - prefix.size();
        if (digits < 1 || digits > 18 || !name.startsWith(prefix, Qt::CaseInsensitive) ||
            name[prefix.size()] == u'0') {
            return 0;
        }
        qint64 number = 0;
        for (qsizetype i = prefix.size(); i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            if (c < u'0' || c > u'9') {
                return 0;
            }
            number = number * 10 + (c - u'0');
        }
        return number;
    }

    qint64 FreeNumber(qint64 from) {
        qint64 free = from;
        for (auto it = nextFree_.constFind(free); it != nextFree_.constEnd();
             it = nextFree_.constFind(free)) {
            free = it.value();
        }
        for (qint64 k = from; k != free;) {
            auto it = nextFree_.find(k);
            k = it.value();
            it.value() = free;
        }
        return free;
    }

    QStringList& names_;
    QSet<QString> taken_;
    QHash<qint64, qint64> nextFree_;
};

bool AllEmpty(const QStringList& fields) {
    for (const QString& field : fields) {
        if (!field.isEmpty()) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString DecodeCollectionTable(const QByteArray& bytes) {
    if (StartsWith(bytes, "\xFF\xFE", 2) || StartsWith(bytes, "\xFE\xFF", 2) ||
        StartsWith(bytes, "\xEF\xBB\xBF", 3) || IsValidUtf8(bytes)) {
        return DecodeText(bytes);
    }
    return QString::fromLatin1(bytes);
}

TCollectionRecords ParseCollectionTable(const QString& text) {
    TCollectionRecords table;
    ColumnNamer namer(table.columns);
    const QList<QStringList> raw = SplitRecords(text);
    for (qsizetype r = 0; r < raw.size(); ++r) {
        QStringList fields;
        fields.reserve(raw[r].size());
        for (const QString& field : raw[r]) {
            fields.append(CleanField(field));
        }
        if (r == 0) {
            for (const QString& name : fields) {
                namer.Add(name);
            }
            continue;
        }
        if (AllEmpty(fields)) {
            continue;
        }
        while (table.columns.size() < fields.size()) {
            namer.Add(QString());
        }
        table.records.append(std::move(fields));
    }
    return table;
}

void TCollectionTable::Open(const QString& path) {
    Load(ReadFileBytes(path), path);
}

void TCollectionTable::Load(const QByteArray& bytes, const QString& path) {
    TCollectionRecords table = ParseCollectionTable(DecodeCollectionTable(bytes));
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        index.insert(table.columns[i].toCaseFolded(), i);
    }
    path_ = path;
    table_ = std::move(table);
    columnIndex_ = std::move(index);
}

qsizetype TCollectionTable::Column(const QString& name) const {
    const auto it = columnIndex_.constFind(name.toCaseFolded());
    if (it == columnIndex_.constEnd()) {
        throw AppError(QStringLiteral("Column \"%1\" not found in \"%2\"").arg(name, path_));
    }
    return it.value();
}

QString TCollectionTable::Value(qsizetype record, qsizetype column) const {
    const QStringList& fields = table_.records.at(record);
    return column < fields.size() ? fields[column] : QString();
}
