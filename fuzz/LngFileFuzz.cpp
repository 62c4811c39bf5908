// libFuzzer target: the language file reader on any bytes. Besides crashes
// and sanitizer reports it stops on a file that reads differently once
// written back: every unit's texts and every constant must survive
// WriteLngText and a second reading unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QList>

#include "app/LngFile.h"

namespace {

[[noreturn]] void Fail(const char* what, const QByteArray& input) {
    std::fprintf(stderr, "%s\ninput: %s\n", what, input.toHex().constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TLngParseResult first = ParseLngBytes(bytes);
    if (ReadLngLangId(bytes) != first.file.langId) {
        Fail("the header alone gives another LANGID", bytes);
    }
    if (first.error) {
        if (first.error->line < 0 || first.error->message.isEmpty()) {
            Fail("an error without line or reason", bytes);
        }
        return 0;
    }
    QList<TTextUnit> units;
    for (auto unit = first.file.units.cbegin(); unit != first.file.units.cend(); ++unit) {
        TTextUnit written{unit.key(), {}};
        for (auto text = unit->cbegin(); text != unit->cend(); ++text) {
            written.texts.append({text.key(), text.value()});
        }
        units.append(written);
    }
    const TLngParseResult second =
        ParseLngText(WriteLngText({}, TNameValueList(), units, first.file.constants));
    if (second.error) {
        Fail("the written file does not read", bytes);
    }
    if (second.file.units != first.file.units || !(second.file.constants == first.file.constants)) {
        Fail("the written file reads differently", bytes);
    }
    return 0;
}
