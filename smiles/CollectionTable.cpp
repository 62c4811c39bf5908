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

// Appends the field raw, cleaned, to out: without leading and trailing white
// space and control characters, its line breaks as CR LF, two U+201C or two
// U+201D in a row as one. (Trimming first trims the same: line breaks are
// trimmed before and after they are made CR LF, the quotes neither.)
void AppendCleaned(QStringView raw, QString& out) {
    qsizetype first = 0;
    qsizetype last = raw.size();
    while (first < last && IsTrimmed(raw[first])) {
        ++first;
    }
    while (last > first && IsTrimmed(raw[last - 1])) {
        --last;
    }
    for (qsizetype i = first; i < last; ++i) {
        const char16_t c = raw[i].unicode();
        const bool doubledQuote = (c == kLeftDoubleQuote || c == kRightDoubleQuote) &&
                                  i + 1 < last && raw[i + 1].unicode() == c;
        if (c == u'\r' || c == u'\n' || c == kLineSeparator) {
            if (c == u'\r' && i + 1 < last && raw[i + 1] == u'\n') {
                ++i;
            }
            out += QLatin1String("\r\n");
        } else {
            out += QChar(c);
            if (doubledQuote) {
                ++i;
            }
        }
    }
}

// Splits text into records of raw fields: fieldEnded(raw) for each field,
// then recordEnded(lineHasText) at each record's end; a record of an empty
// line has no text.
template <typename FieldEnded, typename RecordEnded>
void SplitRecords(const QString& text, FieldEnded&& fieldEnded, RecordEnded&& recordEnded) {
    enum class State { FieldStart, Unquoted, Quoted };
    QString field;
    State state = State::FieldStart;
    bool lineHasText = false;
    bool lineHasFields = false;

    const auto endField = [&] {
        fieldEnded(QStringView(field));
        field.resize(0);
        lineHasFields = true;
    };
    const auto endRecord = [&] {
        // A separator just before the line end adds no field.
        if (state != State::FieldStart || !lineHasFields) {
            endField();
        }
        recordEnded(lineHasText);
        state = State::FieldStart;
        lineHasText = false;
        lineHasFields = false;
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
            endField();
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

}  // namespace

QString DecodeCollectionTable(const QByteArray& bytes) {
    if (StartsWith(bytes, "\xFF\xFE", 2) || StartsWith(bytes, "\xFE\xFF", 2) ||
        StartsWith(bytes, "\xEF\xBB\xBF", 3) || IsValidUtf8(bytes)) {
        return DecodeText(bytes);
    }
    return QString::fromLatin1(bytes);
}

qsizetype TCollectionRecords::FieldCount(qsizetype record) const {
    return recordEnd_.at(record) - FirstField(record);
}

QStringView TCollectionRecords::Field(qsizetype record, qsizetype column) const {
    const qsizetype field = FirstField(record) + column;
    if (column < 0 || field >= recordEnd_.at(record)) {
        return {};
    }
    const qsizetype start = field == 0 ? 0 : fieldEnd_[field - 1];
    return QStringView(cells_).mid(start, fieldEnd_[field] - start);
}

QStringList TCollectionRecords::Record(qsizetype record) const {
    QStringList fields;
    for (qsizetype c = 0; c < FieldCount(record); ++c) {
        fields.append(Field(record, c).toString());
    }
    return fields;
}

qsizetype TCollectionRecords::FirstField(qsizetype record) const {
    return record == 0 ? 0 : recordEnd_.at(record - 1);
}

TCollectionRecords ParseCollectionTable(const QString& text) {
    TCollectionRecords table;
    ColumnNamer namer(table.columns);
    bool header = true;
    // Where the record being read began, and whether all its fields so far
    // are empty.
    qsizetype recordCells = 0;
    qsizetype recordFields = 0;
    bool recordEmpty = true;
    const auto dropRecord = [&] {
        table.cells_.truncate(recordCells);
        table.fieldEnd_.resize(recordFields);
    };
    SplitRecords(
        text,
        [&](QStringView raw) {
            AppendCleaned(raw, table.cells_);
            const qsizetype start = table.fieldEnd_.isEmpty() ? 0 : table.fieldEnd_.last();
            recordEmpty = recordEmpty && table.cells_.size() == start;
            table.fieldEnd_.append(table.cells_.size());
        },
        [&](bool lineHasText) {
            const qsizetype fields = table.fieldEnd_.size() - recordFields;
            if (lineHasText && header) {
                for (qsizetype f = recordFields; f < table.fieldEnd_.size(); ++f) {
                    const qsizetype start = f == 0 ? 0 : table.fieldEnd_[f - 1];
                    namer.Add(table.cells_.mid(start, table.fieldEnd_[f] - start));
                }
                header = false;
                dropRecord();
            } else if (!lineHasText || recordEmpty) {
                dropRecord();
            } else {
                while (table.columns.size() < fields) {
                    namer.Add(QString());
                }
                table.recordEnd_.append(table.fieldEnd_.size());
            }
            recordCells = table.cells_.size();
            recordFields = table.fieldEnd_.size();
            recordEmpty = true;
        });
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
    return table_.Field(record, column).toString();
}
