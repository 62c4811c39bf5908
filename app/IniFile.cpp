#include "app/IniFile.h"

#include <QHash>
#include <QSet>
#include <QStringView>

#include "app/FileIo.h"
#include "app/TextCodec.h"

namespace {

// "[NAME]": a section header, the empty name ("[]") included, so that every
// section the writer writes is read back as a section.
bool IsSectionLine(QStringView line) {
    return line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']');
}

}  // namespace

TIniFile TIniFile::Parse(const QString& text) {
    TIniFile ini;
    // Sections and keys are found through hashes of their folded names while
    // reading, so that a file is read in time linear in its length; looking
    // each one up in the lists would take time quadratic in their number.
    QHash<QString, qsizetype> sectionAt;
    QList<QSet<QString>> keysOf;
    qsizetype current = -1;
    const QString normalized = NormalizeLineBreaks(text);
    for (QStringView raw : QStringView(normalized).split(u"\r\n")) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (IsSectionLine(line)) {
            const QString name = line.mid(1, line.size() - 2).trimmed().toString();
            const QString folded = name.toCaseFolded();
            auto found = sectionAt.constFind(folded);
            if (found == sectionAt.constEnd()) {
                found = sectionAt.insert(folded, ini.sections_.size());
                ini.sections_.append({name, {}});
                keysOf.append(QSet<QString>());
            }
            current = found.value();
            continue;
        }
        if (current < 0) {
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed().toString();
        if (key.isEmpty()) {
            continue;
        }
        QSet<QString>& keys = keysOf[current];
        const qsizetype before = keys.size();
        keys.insert(key.toCaseFolded());
        if (keys.size() == before) {
            continue;  // the first occurrence of a key wins
        }
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).trimmed().toString();
        ini.sections_[current].lines.Append(key, value);
    }
    return ini;
}

TIniFile TIniFile::Read(const QString& path) {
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
