#include "app/IniFile.h"

#include <QFileInfo>
#include <QStringView>

#include "app/FileIo.h"
#include "app/TextCodec.h"

TIniFile TIniFile::Parse(const QString& text) {
    TIniFile ini;
    TNameValueList* current = nullptr;
    const QString normalized = NormalizeLineBreaks(text);
    for (QStringView raw : QStringView(normalized).split(u"\r\n")) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() > 2) {
            current = &ini.SectionForWrite(line.mid(1, line.size() - 2).trimmed().toString());
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toString();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed().toString();
        if (key.isEmpty() || current->Contains(key)) {
            continue;
        }
        current->Append(key, value);
    }
    return ini;
}

TIniFile TIniFile::Read(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    try {
        return Parse(ReadTextFile(path));
    } catch (...) {
        return {};
    }
}

QString TIniFile::Serialize() const {
    QString text;
    for (const NamedSection& s : sections_) {
        if (!text.isEmpty()) {
            text += QLatin1String("\n");
        }
        text += u'[' + s.name + QLatin1String("]\n");
        for (const QString& line : s.lines.Lines()) {
            text += line + u'\n';
        }
    }
    return text;
}

void TIniFile::Write(const QString& path) const {
    WriteFileAtomically(path, Serialize().toUtf8());
}

QStringList TIniFile::SectionNames() const {
    QStringList names;
    for (const NamedSection& s : sections_) {
        names.append(s.name);
    }
    return names;
}

TNameValueList TIniFile::Section(const QString& section) const {
    const qsizetype i = IndexOf(section);
    return i < 0 ? TNameValueList() : sections_[i].lines;
}

QString TIniFile::Value(const QString& section, const QString& key, const QString& fallback) const {
    const qsizetype i = IndexOf(section);
    if (i < 0 || !sections_[i].lines.Contains(key)) {
        return fallback;
    }
    return sections_[i].lines.Value(key);
}

bool TIniFile::Contains(const QString& section, const QString& key) const {
    const qsizetype i = IndexOf(section);
    return i >= 0 && sections_[i].lines.Contains(key);
}

void TIniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    SectionForWrite(section).SetValue(key, value);
}

void TIniFile::EraseSection(const QString& section) {
    const qsizetype i = IndexOf(section);
    if (i >= 0) {
        sections_.removeAt(i);
    }
}

bool TIniFile::operator==(const TIniFile& other) const {
    if (sections_.size() != other.sections_.size()) {
        return false;
    }
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        if (sections_[i].name != other.sections_[i].name ||
            !(sections_[i].lines == other.sections_[i].lines)) {
            return false;
        }
    }
    return true;
}

qsizetype TIniFile::IndexOf(const QString& section) const {
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        if (sections_[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

TNameValueList& TIniFile::SectionForWrite(const QString& section) {
    const qsizetype i = IndexOf(section);
    if (i >= 0) {
        return sections_[i].lines;
    }
    sections_.append({section, {}});
    return sections_.last().lines;
}
