/*
 * Keeps the lines in order, next to a hash that leads from each case-folded name to its first
 * line. Lines are added through Append alone, which keeps the two in step, and lookups go through
 * IndexOf. Single lines are never removed, so stored positions hold until Clear empties both.
 */
#include "app/NameValueList.h"

TNameValueList::TNameValueList(QList<Entry> entries) {
    entries_.reserve(entries.size());
    // Goes through Append instead of taking the list over, so that the index is built too.
    for (Entry& entry : entries) {
        Append(entry.name, entry.value);
    }
}

qsizetype TNameValueList::IndexOf(const QString& name) const {
    return firstByFoldedName_.value(name.toCaseFolded(), -1);
}

QString TNameValueList::Value(const QString& name) const {
    const qsizetype i = IndexOf(name);
    return i < 0 ? QString() : entries_[i].value;
}

std::optional<bool> TNameValueList::BoolValue(const QString& name) const {
    const QString text = Value(name).trimmed().toLower();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<int> TNameValueList::IntValue(const QString& name, int min, int max) const {
    if (!Contains(name)) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = Value(name).trimmed().toInt(&ok);
    // A number out of range is refused, not clamped: "12" within 1 to 10 gives nothing.
    return ok && value >= min && value <= max ? std::optional<int>(value) : std::nullopt;
}

void TNameValueList::SetValue(const QString& name, const QString& value) {
    const qsizetype i = IndexOf(name);
    if (i < 0) {
        Append(name, value);
    } else {
        entries_[i].value = value;
    }
}

void TNameValueList::Append(const QString& name, const QString& value) {
    // A later line of the same name is kept but never found by name.
    const QString folded = name.toCaseFolded();
    if (!firstByFoldedName_.contains(folded)) {
        // The size before the append is the new line's position, so this must come first.
        firstByFoldedName_.insert(folded, entries_.size());
    }
    entries_.append({name, value});
}

void TNameValueList::Clear() {
    entries_.clear();
    firstByFoldedName_.clear();
}

QStringList TNameValueList::Lines() const {
    QStringList lines;
    lines.reserve(entries_.size());
    for (const Entry& e : entries_) {
        lines.append(e.name + u'=' + e.value);
    }
    return lines;
}
