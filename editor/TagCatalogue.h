#pragma once

#include <QString>

#include "app/DataPaths.h"
#include "app/IniFile.h"
#include "app/NameValueList.h"

// The tag catalogue: which tag each Format command writes (ACTIONS: command
// name to tag name) and the short forms used with "Short tags"
// (ABBREVIATIONS: tag name to short tag name). A missing key and a key with
// an empty value both mean "no entry".
class TTagCatalogue {
public:
    // The catalogue file, relative to the data folder.
    static inline const QString kFile = DataFileName(TDataFile::TagCatalogue);
    static inline const QString kActions = QStringLiteral("ACTIONS");
    static inline const QString kAbbreviations = QStringLiteral("ABBREVIATIONS");

    // Refills both lists from the INI file; a missing or unreadable file
    // (no regular file, larger than kDataFileLimit) or a missing section
    // leaves the list empty.
    void Load(const QString& path);
    // Refills both lists from an INI text already read.
    void Load(const TIniFile& ini);

    // True when no Format command has a tag: every command would do nothing.
    bool HasNoTags() const;

    QString TagForCommand(const QString& commandName) const { return actions_.Value(commandName); }
    QString ShortForm(const QString& tag) const { return abbreviations_.Value(tag); }

    // The tag name a Format command writes: its ACTIONS entry, replaced by the
    // entry's short form when shortTags is on and one exists (one step only).
    // Empty when the command has no entry.
    QString ChooseTag(const QString& commandName, bool shortTags) const;

    const TNameValueList& Actions() const { return actions_; }
    const TNameValueList& Abbreviations() const { return abbreviations_; }

private:
    TNameValueList actions_;
    TNameValueList abbreviations_;
};
