#include "app/TextCodec.h"

#include <algorithm>

#include <QtEndian>

#include "app/CodePages.h"

namespace {

QString DecodeUtf16(const char* data, qsizetype byteCount, bool bigEndian) {
    const qsizetype units = byteCount / 2;  // an odd last byte is dropped
    QString text(units, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < units; ++i) {
        out[i] = bigEndian ? qFromBigEndian<quint16>(data + 2 * i)
                           : qFromLittleEndian<quint16>(data + 2 * i);
    }
    return text;
}

}  // namespace

QString DecodeWindows1251(const QByteArray& bytes) {
    return DecodeWindowsCodePage(1251, bytes);
}

bool IsValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra) {
            return false;
        }
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
            cp = cp << 6 | (p[i] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        p += extra + 1;
    }
    return true;
}

QString DecodeText(const QByteArray& bytes) {
    const auto starts = [&bytes](const char* mark, qsizetype n) {
        return bytes.size() >= n && std::equal(mark, mark + n, bytes.constData());
    };
    if (starts("\xFF\xFE", 2)) {
        return DecodeUtf16(bytes.constData() + 2, bytes.size() - 2, false);
    }
    if (starts("\xFE\xFF", 2)) {
        return DecodeUtf16(bytes.constData() + 2, bytes.size() - 2, true);
    }
    if (starts("\xEF\xBB\xBF", 3)) {
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    if (IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes);
    }
    return DecodeWindows1251(bytes);
}

QByteArray EncodeUtf16LeWithBom(const QString& text) {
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

QString NormalizeLineBreaks(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 32);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
            case u'\r':
                if (i + 1 < n && text[i + 1] == u'\n') {
                    ++i;
                }
                result += QLatin1String("\r\n");
                break;
            case u'\n':
            case 0x2028:
            case 0x2029:
                result += QLatin1String("\r\n");
                break;
            default:
                result += c;
        }
    }
    return result;
}
