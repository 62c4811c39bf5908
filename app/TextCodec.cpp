/*
 * Turns the bytes of a text into a QString and back into UTF-16, and brings line breaks to one
 * form. Decoding first detects the encoding, then skips the byte order mark that goes with it and
 * hands the rest to the matching decoder. Each function works on its arguments alone and keeps no
 * state between calls.
 */
#include "app/TextCodec.h"

#include <string_view>

#include <QtEndian>

#include "app/ByteText.h"

namespace {

QString DecodeUtf16(const char* data, qsizetype byteCount, bool bigEndian) {
    const qsizetype units = byteCount / 2;  // an odd last byte is dropped
    QString text(units, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < units; ++i) {
        // Assembling each unit from its bytes makes the result independent of the machine's own
        // byte order. Surrogates are copied as they come, unchecked.
        out[i] = bigEndian ? qFromBigEndian<quint16>(data + 2 * i)
                           : qFromLittleEndian<quint16>(data + 2 * i);
    }
    return text;
}

}  // namespace

QString DecodeWindows1251(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The lower half equals ASCII; the upper half is looked up from 0x80 on, so byte 0x80
        // takes entry 0 and 0xFF entry 127.
        out[i] = b < 0x80 ? char16_t(b) : kWindows1251High[b - 0x80];
    }
    return text;
}

bool IsValidUtf8(const QByteArray& bytes) {
    // The view argument selects the string_view overload, so this does not call itself.
    return IsValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

QString DecodeText(const QByteArray& bytes) {
    const TextEncoding encoding =
        DetectTextEncoding(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    const qsizetype mark = qsizetype(ByteOrderMarkSize(encoding));
    const char* text = bytes.constData() + mark;
    switch (encoding) {
        case TextEncoding::kUtf16Le:
            return DecodeUtf16(text, bytes.size() - mark, false);
        case TextEncoding::kUtf16Be:
            return DecodeUtf16(text, bytes.size() - mark, true);
        case TextEncoding::kUtf8Marked:
            return QString::fromUtf8(text, bytes.size() - mark);
        case TextEncoding::kUtf8:
            return QString::fromUtf8(bytes);
        case TextEncoding::kWindows1251:
            break;
    }
    // One byte gives one character here, so this decoder takes input of any length.
    return DecodeWindows1251(bytes);
}

QByteArray EncodeUtf16LeWithBom(const QString& text) {
    // Two bytes for the mark and two for each unit: "Hi" becomes FF FE 48 00 69 00, and an empty
    // text still gets its mark.
    QByteArray bytes(2 + 2 * text.size(), Qt::Uninitialized);
    bytes[0] = '\xFF';
    bytes[1] = '\xFE';
    char* out = bytes.data() + 2;
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        qToLittleEndian<quint16>(in[i], out + 2 * i);
    }
    return bytes;
}

// A text whose breaks are all CR LF already, as a message file's usually
// are, is handed back as it is: a message of megabytes is not copied for
// nothing.
QString NormalizeLineBreaks(const QString& text) {
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype growth = 0;  // one unit for every break that is not CR LF
    for (qsizetype i = 0; i < n; ++i) {
        switch (in[i]) {
            case u'\r':
                if (i + 1 < n && in[i + 1] == u'\n') {
                    // Steps over the LF, which would otherwise be counted as a break of its own.
                    ++i;
                } else {
                    ++growth;
                }
                break;
            case u'\n':
            case 0x2028:
            case 0x2029:
                ++growth;
                break;
            default:
                break;
        }
    }
    if (growth == 0) {
        return text;
    }
    // The exact final length: "a", LF, "b", CR LF, "c", CR is 7 units with a growth of 2, so 9.
    // The loop below must recognise the same breaks as the count above, or it would write past the
    // end or leave units unset.
    QString result(n + growth, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029) {
            if (c == u'\r' && i + 1 < n && in[i + 1] == u'\n') {
                ++i;
            }
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    return result;
}
