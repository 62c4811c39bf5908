#pragma once

#include <QString>
#include <QStringView>

// The lines of an INI-style text (settings files, the tag catalogue, language
// files) as their readers take them. Every kind of line break ends a line;
// each line is trimmed; empty lines and lines starting with ";" are passed
// over. A line that starts with "[", ends with "]" and is longer than two
// characters opens a section named by the text between the brackets,
// trimmed, so "[ ]" opens the section with the empty name and "[]" is an
// ordinary line. Every other line is an entry, split at its first "=".
struct TIniLine {
    enum class Kind { Section, Entry };
    Kind kind = Kind::Entry;
    int number = 0;  // counted from 0 over every line of the text
    // Section: its name. Entry: the text before the first "=" (the whole
    // line when it has none), trimmed.
    QStringView name;
    // Entry: the text after the first "=", trimmed.
    QStringView value;
    bool hasEquals = false;
};

class TIniLines {
public:
    explicit TIniLines(const QString& text);
    TIniLines(const TIniLines&) = delete;
    TIniLines& operator=(const TIniLines&) = delete;

    // The next line that is neither empty nor a comment; false at the end.
    // The views stay valid while this object lives.
    bool Next(TIniLine& line);

private:
    QString text_;  // line breaks made CR LF
    qsizetype at_ = 0;
    int number_ = -1;
};
