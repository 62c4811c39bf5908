#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/NameValueList.h"

// An INI text: named sections of key=value lines, kept in file order.
// Section names and keys match without regard to letter case, and the first
// occurrence of a key in a section wins. Lines are read as TIniLines gives
// them (IniLines.h): a line "[NAME]" opens a section ("[ ]" the one with the
// empty name), a value may hold "=", a line without "=" is a key with an
// empty value, and anything else that cannot be read (a line before the
// first section, a line with an empty key) is skipped. Values cannot hold
// line breaks. Whatever Parse gives, Serialize writes so that Parse reads it
// back the same. Sections and keys are found through indexes, so reading a
// text, and setting n values, take time linear in their size.
class TIniFile {
public:
    static TIniFile Parse(const QString& text);
    // A missing or unreadable file, or one that is no regular file or larger
    // than kDataFileLimit, reads as an empty INI text.
    static TIniFile Read(const QString& path);

    QString Serialize() const;
    // Replaces the file atomically; raises "Cannot create file ..." on failure.
    void Write(const QString& path) const;

    QStringList SectionNames() const;
    bool HasSection(const QString& section) const { return IndexOf(section) >= 0; }
    // The section's lines; empty when it is missing.
    TNameValueList Section(const QString& section) const;
    QString Value(const QString& section, const QString& key,
                  const QString& fallback = QString()) const;
    bool Contains(const QString& section, const QString& key) const;

    void SetValue(const QString& section, const QString& key, const QString& value);
    void EraseSection(const QString& section);

    bool operator==(const TIniFile& other) const;
    bool operator!=(const TIniFile& other) const { return !(*this == other); }

private:
    struct NamedSection {
        QString name;
        TNameValueList lines;
    };
    qsizetype IndexOf(const QString& section) const;
    // The section's index, added at the end when it is missing.
    qsizetype SectionIndexForWrite(const QString& section);

    QList<NamedSection> sections_;
    QHash<QString, qsizetype> sectionAt_;  // by case-folded name
};
