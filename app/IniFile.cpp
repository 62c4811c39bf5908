/*
 * Keeps the sections as a list in file order, beside a hash from the case-folded section name to
 * the index in that list. Parse fills both through SectionIndexForWrite, lookups go through
 * IndexOf, and Serialize walks the list alone. List and hash have to agree: code that adds,
 * removes or moves a section must bring the hash up to date, or a lookup reaches the wrong
 * section.
 */
#include "app/IniFile.h"

#include "app/FileIo.h"
#include "app/IniLines.h"

TIniFile TIniFile::Parse(const QString& text) {
    TIniFile ini;
    TIniLines lines(text);
    TIniLine line;
    qsizetype current = -1;
    while (lines.Next(line)) {
        if (line.kind == TIniLine::Kind::Section) {
            // A section that appears twice is merged: "[a]" after "[A]" gives the index of the
            // first, whose spelling stays, and its new keys are added there.
            current = ini.SectionIndexForWrite(line.name.toString());
            continue;
        }
        // Lines before the first section and lines with an empty key cannot
        // be read; a key without "=" has the empty value.
        if (current < 0 || line.name.isEmpty()) {
            continue;
        }
        TNameValueList& keys = ini.sections_[current].lines;
        const QString key = line.name.toString();
        if (!keys.Contains(key)) {  // the first occurrence of a key wins
            keys.Append(key, line.value.toString());
        }
    }
    return ini;
}

TIniFile TIniFile::Read(const QString& path) {
    // Exceptions from reading and from parsing both end here, so a caller cannot tell a failed
    // read from an empty file.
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
        // "[]" is no section line: the empty name is written "[ ]".
        text += u'[' + (s.name.isEmpty() ? QStringLiteral(" ") : s.name) + QLatin1String("]\n");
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
    // The caller gets its own list; changing it does not change this object.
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
    sections_[SectionIndexForWrite(section)].lines.SetValue(key, value);
}

void TIniFile::EraseSection(const QString& section) {
    const qsizetype i = IndexOf(section);
    if (i < 0) {
        return;
    }
    // Sections behind the removed one move down, so the hash is built anew: with A, B, C at 0, 1,
    // 2, erasing A leaves B at 0 and C at 1.
    sections_.removeAt(i);
    sectionAt_.clear();
    for (qsizetype k = 0; k < sections_.size(); ++k) {
        sectionAt_.insert(sections_[k].name.toCaseFolded(), k);
    }
}

bool TIniFile::operator==(const TIniFile& other) const {
    if (sections_.size() != other.sections_.size()) {
        return false;
    }
    for (qsizetype i = 0; i < sections_.size(); ++i) {
        // Names are compared with their letter case and sections by position, so two texts that
        // answer every lookup alike can still be unequal.
        if (sections_[i].name != other.sections_[i].name ||
            !(sections_[i].lines == other.sections_[i].lines)) {
            return false;
        }
    }
    return true;
}

qsizetype TIniFile::IndexOf(const QString& section) const {
    // -1 stands for a missing section, since 0 is a valid index.
    return sectionAt_.value(section.toCaseFolded(), -1);
}

qsizetype TIniFile::SectionIndexForWrite(const QString& section) {
    const QString folded = section.toCaseFolded();
    const auto found = sectionAt_.constFind(folded);
    if (found != sectionAt_.constEnd()) {
        return found.value();
    }
    // Before the append, the list's size is the index the new section will get.
    sectionAt_.insert(folded, sections_.size());
    sections_.append({section, {}});
    return sections_.size() - 1;
}
