#pragma once

#include <QString>

#include "app/IniFile.h"

// The settings store: the INI file through which every window and dialog keeps
// its state. The file name switches between the settings file and the
// defaults file. Each write is a read-modify-write of the whole file, replaced
// atomically, and skipped when it would change nothing.
class TPropStorMan {
public:
    void SetFileName(const QString& fileName) { fileName_ = fileName; }
    const QString& FileName() const { return fileName_; }

    // The file as it is now on disk (empty when missing).
    TIniFile Load() const { return TIniFile::Read(fileName_); }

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
        const TIniFile before = Load();
        TIniFile after = before;
        edit(after);
        if (after != before) {
            after.Write(fileName_);
        }
    }

    static QString FromBool(bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }
    static bool ToBool(const QString& text, bool fallback);

private:
    QString fileName_;
};
