#pragma once

#include <QSet>
#include <QString>

#include "app/IniFile.h"

// The settings store: the INI file through which every window and dialog keeps
// its state. The file name switches between the settings file and the
// defaults file. Each write is a read-modify-write of the whole file, replaced
// atomically, and skipped when it would change nothing.
//
// A file that is there but cannot be read (larger than kDataFileLimit, no
// regular file, not readable) is never written over: the store reads and
// writes the file of the same name with ".new" appended beside it instead,
// and says so once per file with the reader's reason.
class TPropStorMan {
public:
    static inline const QString kAsideSuffix = QStringLiteral(".new");

    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    const QString& FileName() const { return fileName_; }

    // The file as it is now on disk (empty when missing).
    TIniFile Load() const { return LoadFile().ini; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& fallback = QString()) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    int ReadInt(const QString& section, const QString& key, int fallback) const;

    // Sets the given values of one section, keeping everything else.
    void WriteSection(const QString& section, const TNameValueList& values) const;
    // Replaces a whole section with values (an empty list removes it).
    void ReplaceSection(const QString& section, const TNameValueList& values) const;
    // Applies edit to the file's contents and writes the result if it differs.
    template <typename Edit>
    void Modify(Edit&& edit) const {
        const TStoredFile before = LoadFile();
        TIniFile after = before.ini;
        edit(after);
        if (after != before.ini) {
            after.Write(before.path);
        }
    }

    static QString FromBool(bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }
    static bool ToBool(const QString& text, bool fallback);

private:
    // What the store holds and the file it came from, which later writes go to.
    struct TStoredFile {
        TIniFile ini;
        QString path;
    };
    TStoredFile LoadFile() const;

    QString fileName_;
    // The unreadable files already reported in this run.
    mutable QSet<QString> reported_;
};
