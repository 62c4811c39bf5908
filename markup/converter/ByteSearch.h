#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Searches for the few bytes at which a pass has something to do. Most of a
// message is plain text that a pass only copies, so these look at sixteen
// bytes at a time where the processor can, and one at a time elsewhere; the
// pass itself still decides at every byte they stop at.
namespace ib2html {

// A set of at most eight byte values.
class ByteSet {
public:
    ByteSet(std::initializer_list<unsigned char> bytes) {
        std::size_t n = 0;
        for (unsigned char b : bytes) {
            has_[b] = true;
            values_[n++] = b;
        }
        // Unused places repeat a member, so that every place can be compared.
        for (std::size_t i = n; i < values_.size(); ++i) {
            values_[i] = values_[0];
        }
#if defined(__SSE2__)
        for (std::size_t i = 0; i < kPlaces; ++i) {
            splats_[i] = _mm_set1_epi8(static_cast<char>(values_[i]));
        }
#endif
    }

    bool Has(char c) const {
        return has_[static_cast<unsigned char>(c)];
    }

#if defined(__SSE2__)
    // 0xFF in every lane of v that holds a member.
    __m128i Match(__m128i v) const {
        __m128i hit = _mm_cmpeq_epi8(v, splats_[0]);
        for (std::size_t i = 1; i < kPlaces; ++i) {
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, splats_[i]));
        }
        return hit;
    }
#endif

private:
    std::array<bool, 256> has_{};
    static constexpr std::size_t kPlaces = 8;
    std::array<unsigned char, kPlaces> values_{};
#if defined(__SSE2__)
    __m128i splats_[8];
#endif
};

// The first position in [from, to) that holds a byte of set, or to.
inline std::size_t FindAnyOf(const char* p, std::size_t from, std::size_t to, const ByteSet& set) {
    std::size_t i = from;
    if (i < to && set.Has(p[i])) {
        return i;  // dense runs, such as a line of ampersands
    }
#if defined(__SSE2__)
    for (; i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = _mm_movemask_epi8(set.Match(v));
        if (mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    while (i < to && !set.Has(p[i])) {
        ++i;
    }
    return i;
}

// The first position i in [from, to - 1) with a byte of first at i and a byte
// of second at i + 1, or to when there is none.
inline std::size_t FindPairOf(const char* p, std::size_t from, std::size_t to, const ByteSet& first,
                              const ByteSet& second) {
    std::size_t i = from;
    if (i + 1 < to && first.Has(p[i]) && second.Has(p[i + 1])) {
        return i;
    }
#if defined(__SSE2__)
    for (; i + 17 <= to; i += 16) {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const int mask = _mm_movemask_epi8(_mm_and_si128(first.Match(at), second.Match(after)));
        if (mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; i + 1 < to; ++i) {
        if (first.Has(p[i]) && second.Has(p[i + 1])) {
            return i;
        }
    }
    return to;
}

}  // namespace ib2html
