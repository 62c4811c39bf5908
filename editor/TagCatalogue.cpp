/*
 * Fills the tag catalogue's two lists from an INI source and picks the tag for a command; both
 * loads end in the same code, so loading again replaces what either list held.
 */
#include "editor/TagCatalogue.h"

void TTagCatalogue::Load(const QString& path) {
    Load(TIniFile::Read(path));
}

void TTagCatalogue::Load(const TIniFile& ini) {
    actions_ = ini.Section(kActions);
    abbreviations_ = ini.Section(kAbbreviations);
}

bool TTagCatalogue::HasNoTags() const {
    for (const TNameValueList::Entry& entry : actions_.Entries()) {
        if (!entry.value.isEmpty()) {
            return false;
        }
    }
    return true;
}

QString TTagCatalogue::ChooseTag(const QString& commandName, bool shortTags) const {
    QString tag = TagForCommand(commandName);
    if (tag.isEmpty() || !shortTags) {
        return tag;
    }
    const QString shortTag = ShortForm(tag);
    return shortTag.isEmpty() ? tag : shortTag;
}
