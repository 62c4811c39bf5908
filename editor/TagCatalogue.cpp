#include "editor/TagCatalogue.h"

#include "app/IniFile.h"

void TTagCatalogue::Load(const QString& path) {
    const TIniFile ini = TIniFile::Read(path);
    actions_ = ini.Section(kActions);
    abbreviations_ = ini.Section(kAbbreviations);
}

QString TTagCatalogue::ChooseTag(const QString& commandName, bool shortTags) const {
    QString tag = TagForCommand(commandName);
    if (tag.isEmpty() || !shortTags) {
        return tag;
    }
    const QString shortTag = ShortForm(tag);
    return shortTag.isEmpty() ? tag : shortTag;
}
