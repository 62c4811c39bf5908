// libFuzzer target: the tag catalogue read from any bytes, as the data module
// reads tags/Korvane.ini. Every command's tag is its ACTIONS entry, or that
// entry's short form with "Short tags"; nothing else ever comes out.

#include <cstddef>
#include <cstdint>

#include "app/IniFile.h"
#include "app/TextCodec.h"
#include "editor/TagCatalogue.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const TIniFile ini = TIniFile::Parse(DecodeText(input));
    TTagCatalogue catalogue;
    catalogue.Load(ini);

    bool anyTag = false;
    for (const TNameValueList::Entry& entry : catalogue.Actions().Entries()) {
        const QString tag = catalogue.ChooseTag(entry.name, false);
        if (tag != catalogue.Actions().Value(entry.name)) {
            Broken("a long tag is not the command's entry", input, entry.name);
        }
        const QString shortTag = catalogue.ChooseTag(entry.name, true);
        const QString abbreviation = catalogue.ShortForm(tag);
        const QString expected = tag.isEmpty() || abbreviation.isEmpty() ? tag : abbreviation;
        if (shortTag != expected) {
            Broken("a short tag is not the entry's abbreviation", input, entry.name);
        }
        anyTag = anyTag || !tag.isEmpty();
    }
    if (catalogue.HasNoTags() == anyTag) {
        Broken("the catalogue's emptiness is misjudged", input, QString());
    }
    if (!catalogue.ChooseTag(QStringLiteral("act_Nonexistent_Command"), true).isEmpty() &&
        !catalogue.Actions().Contains(QStringLiteral("act_Nonexistent_Command"))) {
        Broken("a command without an entry has a tag", input, QString());
    }
    return 0;
}
