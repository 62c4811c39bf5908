#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The text of a collection table file. A byte-order mark decides (FF FE
// UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8); without one the bytes are UTF-8
// when they are valid UTF-8, else one byte per character (ISO 8859-1), so an
// ASCII or a Latin-1 table reads byte for byte.
QString DecodeCollectionTable(const QByteArray& bytes);

// A collection table's text split into column names and records.
//
// The dialect: ";" separates fields; a record ends at CR, LF or CR LF outside
// quotes, and the last one needs no line break; a separator at the end of a
// line adds no field. A field that starts with a double quote is quoted up to
// a lone double quote (two in a row stand for one), separators and line
// breaks included, and what follows that quote up to the next separator or
// line end is appended; elsewhere a double quote is an ordinary character.
//
// Every field is cleaned: its line breaks (CR, LF, CR LF, U+2028) become
// CR LF, two U+201C or two U+201D in a row become one, and leading and
// trailing white space and control characters go.
//
// The first record names the columns. An empty name, or one already taken
// (letters compared without regard to case), becomes "Field" followed by the
// first free number counting up from the column's position (from 1). The
// further records fill the columns in order; extra fields add columns named
// the same way. Records whose fields are all empty, and empty lines, are
// dropped.
//
// The fields are kept one after another in one text, so that a table takes
// little more memory than its own text: a file of millions of short records
// would take gigabytes as a list of lists of strings.
class TCollectionRecords {
public:
    QStringList columns;

    qsizetype RecordCount() const { return recordEnd_.size(); }
    // A record may have fewer fields than there are columns: the rest is empty.
    qsizetype FieldCount(qsizetype record) const;
    // Empty past the record's end; valid while the records live unchanged.
    QStringView Field(qsizetype record, qsizetype column) const;
    QStringList Record(qsizetype record) const;

private:
    friend TCollectionRecords ParseCollectionTable(const QString& text);
    qsizetype FirstField(qsizetype record) const;

    QString cells_;               // the cleaned fields of every record, in order
    QList<qsizetype> fieldEnd_;   // where each field ends in cells_
    QList<qsizetype> recordEnd_;  // where each record's fields end in fieldEnd_
};
TCollectionRecords ParseCollectionTable(const QString& text);

// A collection table read into memory: its records in file order, their
// fields read by column.
class TCollectionTable {
public:
    // Reads the table file at path in place of what the object held. Raises
    // AppError ("Cannot open file ...") when it cannot be read; the object is
    // then unchanged. Nothing is written anywhere.
    void Open(const QString& path);
    // As Open, from the bytes of a file that path names.
    void Load(const QByteArray& bytes, const QString& path);

    const QString& Path() const { return path_; }
    const QStringList& Columns() const { return table_.columns; }
    qsizetype RecordCount() const { return table_.RecordCount(); }

    // The index of the column named name, letters compared without regard to
    // case. Raises AppError: Column "NAME" not found in "PATH".
    qsizetype Column(const QString& name) const;
    // The field of a record in a column; empty where the record ends before.
    QString Value(qsizetype record, qsizetype column) const;

private:
    QString path_;
    TCollectionRecords table_;
    QHash<QString, qsizetype> columnIndex_;  // by case-folded name
};
