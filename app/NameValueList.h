#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// An ordered list of name=value lines whose names match without regard to
// letter case; the first line with a name is the one that counts. Names are
// found through an index of their case-folded forms, so that filling a list
// of n lines by name takes time linear in n.
class TNameValueList {
public:
    struct Entry {
        QString name;
        QString value;
        bool operator==(const Entry& other) const {
            return name == other.name && value == other.value;
        }
    };

    TNameValueList() = default;
    explicit TNameValueList(QList<Entry> entries);

    // The value of the first line named name; empty when there is none.
    QString Value(const QString& name) const;
    bool Contains(const QString& name) const { return IndexOf(name) >= 0; }
    // The value read as "true" or "false" (any case, spaces around ignored);
    // none when the line is missing or says anything else.
    std::optional<bool> BoolValue(const QString& name) const;
    // The value read as a whole number within [min, max]; none otherwise.
    std::optional<int> IntValue(const QString& name, int min, int max) const;
    qsizetype IndexOf(const QString& name) const;

    // Replaces the value of the first line named name, or appends a line.
    void SetValue(const QString& name, const QString& value);
    void Append(const QString& name, const QString& value);
    void Clear();

    const QList<Entry>& Entries() const { return entries_; }
    qsizetype Count() const { return entries_.size(); }
    bool IsEmpty() const { return entries_.isEmpty(); }
    QStringList Lines() const;  // "name=value" each

    bool operator==(const TNameValueList& other) const { return entries_ == other.entries_; }

private:
    QList<Entry> entries_;
    QHash<QString, qsizetype> firstByFoldedName_;
};
