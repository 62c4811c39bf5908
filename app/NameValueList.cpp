#include "app/NameValueList.h"

qsizetype TNameValueList::IndexOf(const QString& name) const {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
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
    return ok && value >= min && value <= max ? std::optional<int>(value) : std::nullopt;
}

void TNameValueList::SetValue(const QString& name, const QString& value) {
    const qsizetype i = IndexOf(name);
    if (i < 0) {
        entries_.append({name, value});
    } else {
        entries_[i].value = value;
    }
}

QStringList TNameValueList::Lines() const {
    QStringList lines;
    lines.reserve(entries_.size());
    for (const Entry& e : entries_) {
        lines.append(e.name + u'=' + e.value);
    }
    return lines;
}
