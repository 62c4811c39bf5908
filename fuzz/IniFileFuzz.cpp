// libFuzzer target: the settings reader on any bytes. What the writer writes
// for a file read must be read back the same, whatever the file held.

#include <cstddef>
#include <cstdint>

#include "app/IniFile.h"
#include "app/TextCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const TIniFile ini = TIniFile::Parse(DecodeText(input));
    const QString written = ini.Serialize();
    const TIniFile again = TIniFile::Parse(written);
    if (again != ini) {
        Broken("the writer's text is read back differently", input, written);
    }
    if (again.Serialize() != written) {
        Broken("writing what was read back gives another text", input, written);
    }
    // On disk the text goes as UTF-8; text that UTF-8 can hold comes back the
    // same through the reader's decoding.
    if (QStringView(written).isValidUtf16() &&
        TIniFile::Parse(DecodeText(written.toUtf8())) != ini) {
        Broken("the written file's bytes are read back differently", input, written);
    }
    // The reader merges sections whose names differ only in letter case the
    // way the lookups match names: no two of them may match each other.
    const QStringList names = ini.SectionNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        for (qsizetype j = i + 1; j < names.size(); ++j) {
            if (names[i].compare(names[j], Qt::CaseInsensitive) == 0) {
                Broken("two sections match one name", input, names[i] + u'|' + names[j]);
            }
        }
    }
    return 0;
}
