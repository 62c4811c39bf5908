/*
 * Picks a Windows code page for a language and decodes 8-bit text with it. A language identifier
 * is split into language and variant; the language settles the page except where it is written in
 * two scripts. The resulting number then selects a table for the upper 128 byte values, the lower
 * half being ASCII in every page.
 */
#include "app/CodePages.h"

#include <array>

namespace {

#include "app/CodePageTables.inc"

// A page returned by CodePageForLangId needs a case here too, or its text silently decodes as
// 1252.
const std::array<char16_t, 128>& UpperHalf(int codePage) {
    switch (codePage) {
        case 1250:
            return kCp1250High;
        case 1251:
            return kCp1251High;
        case 1253:
            return kCp1253High;
        case 1254:
            return kCp1254High;
        case 1257:
            return kCp1257High;
        default:
            return kCp1252High;
    }
}

// The low ten bits of a language identifier name the language, the high six
// its variant (country or script).
constexpr int kPrimaryMask = 0x3FF;

// Compared after masking, so a value here must fit in ten bits and carry no variant.
enum Primary {
    kBulgarian = 0x02,
    kCzech = 0x05,
    kGreek = 0x08,
    kHungarian = 0x0E,
    kPolish = 0x15,
    kRomanian = 0x18,
    kRussian = 0x19,
    kCroatianSerbianBosnian = 0x1A,
    kSlovak = 0x1B,
    kAlbanian = 0x1C,
    kTurkish = 0x1F,
    kUkrainian = 0x22,
    kBelarusian = 0x23,
    kSlovenian = 0x24,
    kEstonian = 0x25,
    kLatvian = 0x26,
    kLithuanian = 0x27,
    kTajik = 0x28,
    kAzerbaijani = 0x2C,
    kMacedonian = 0x2F,
    kKazakh = 0x3F,
    kKyrgyz = 0x40,
    kUzbek = 0x43,
    kTatar = 0x44,
    kMongolian = 0x50,
    kBashkir = 0x6D,
    kSakha = 0x85,
};

// The variants of the Serbo-Croatian group written in Cyrillic: Serbian
// (Bosnia, Serbia, Montenegro, Yugoslavia) and Bosnian.
bool IsCyrillicSerbianOrBosnian(int langId) {
    switch (langId) {
        case 0x0C1A:
        case 0x1C1A:
        case 0x201A:
        case 0x281A:
        case 0x301A:
            return true;
        default:
            return false;
    }
}

}  // namespace

int CodePageForLangId(int langId) {
    // For example, 0x0419 and 0x0819 both reduce to 0x19 and give 1251.
    switch (langId & kPrimaryMask) {
        case kBulgarian:
        case kRussian:
        case kUkrainian:
        case kBelarusian:
        case kTajik:
        case kMacedonian:
        case kKazakh:
        case kKyrgyz:
        case kTatar:
        case kMongolian:
        case kBashkir:
        case kSakha:
            return 1251;
        case kCroatianSerbianBosnian:
            // The whole identifier is needed here: 0x041A and 0x0C1A share the language 0x1A, yet
            // the first gives 1250 and the second 1251.
            return IsCyrillicSerbianOrBosnian(langId) ? 1251 : 1250;
        case kCzech:
        case kHungarian:
        case kPolish:
        case kRomanian:
        case kSlovak:
        case kAlbanian:
        case kSlovenian:
            return 1250;
        case kGreek:
            return 1253;
        case kTurkish:
            return 1254;
        case kAzerbaijani:
        case kUzbek:
            // Their Cyrillic variants (0x082C, 0x0843) use the Cyrillic page.
            return (langId >> 10) == 2 ? 1251 : 1254;
        case kEstonian:
        case kLatvian:
        case kLithuanian:
            return 1257;
        default:
            return 1252;
    }
}

QString DecodeWindowsCodePage(int codePage, const QByteArray& bytes) {
    const std::array<char16_t, 128>& high = UpperHalf(codePage);
    // One byte gives exactly one UTF-16 unit, so the final size is known up front and the loop
    // must write every position of the uninitialized buffer.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Byte 0x41 passes through as U+0041, while 0xC0 reads table entry 0x40. The unsigned cast
        // above keeps high bytes from becoming negative indexes.
        out[i] = b < 0x80 ? char16_t(b) : high[b - 0x80];
    }
    return text;
}
