// libFuzzer target: the message-file codec on any bytes. The decoder must
// take anything; what the writer writes for the text must decode to it again;
// valid UTF-8 is told from other bytes as Qt's own decoder tells it.

#include <cstddef>
#include <cstdint>

#include "app/TextCodec.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool HasLoneBreak(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) {
            return true;
        }
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r')) {
            return true;
        }
        if (c == 0x2028 || c == 0x2029) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = DecodeText(input);

    const QByteArray written = EncodeUtf16LeWithBom(text);
    if (written.size() != 2 + 2 * text.size() || DecodeText(written) != text) {
        Broken("the writer's bytes decode to another text", input, text);
    }

    const bool hasMark = input.startsWith("\xFF\xFE") || input.startsWith("\xFE\xFF") ||
                         input.startsWith("\xEF\xBB\xBF");
    if (!hasMark) {
        // Qt's decoder turns anything invalid into U+FFFD, so only valid
        // UTF-8 survives a round trip through it unchanged.
        const bool qtValid = QString::fromUtf8(input).toUtf8() == input;
        if (IsValidUtf8(input) != qtValid) {
            Broken("UTF-8 validity differs from Qt's", input, QString::number(qtValid));
        }
        if (!qtValid && text != DecodeWindows1251(input)) {
            Broken("bytes that are no UTF-8 are not read as Windows-1251", input, text);
        }
    }

    const QString lines = NormalizeLineBreaks(text);
    if (HasLoneBreak(lines) || NormalizeLineBreaks(lines) != lines) {
        Broken("line breaks are not all CR LF after normalising", input, lines);
    }
    return 0;
}
