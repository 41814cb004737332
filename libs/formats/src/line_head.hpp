#pragma once
// The first bytes of a text line as bit masks, for a reader's quick line
// test on raw text:
//  - LineHead: where the white space, line feeds and letters "e" of the
//    first kLineHeadBytes lie, so the test finds the line's first words
//    without walking the bytes and sees whether a number word may carry an
//    exponent;
//  - ColumnLayout: whether a row laid out in fixed columns holds the bytes
//    its layout fixes, and no "e" elsewhere in its first kColumnHeadBytes.
// Each mask is made with one compare per 16 bytes where the processor has
// SSE2, byte by byte elsewhere; both forms give the same masks.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corvane/formats/text.hpp"

namespace corvane {

inline constexpr std::size_t kLineHeadBytes = 32;

// A word of a head: its bytes are [begin, end). A word that reaches the
// head's end has end == kLineHeadBytes and may go on past it.
struct HeadWord {
    unsigned begin = 0, end = 0;
};

class LineHead {
public:
    // Bit i of each mask stands for byte i of the head.
    struct Masks {
        std::uint32_t white = 0;       // ASCII white space (is_ascii_space)
        std::uint32_t line_feeds = 0;  // '\n'
        std::uint32_t e_letters = 0;   // 'e' and 'E'
    };

    // The masks of d[0, Bytes), byte by byte: the reference, and the form on
    // processors without SSE2.
    template <std::size_t Bytes = kLineHeadBytes>
    static Masks masks_portable(const char* d) {
        static_assert(Bytes == 16 || Bytes == 32);
        Masks m;
        for (unsigned i = 0; i < Bytes; ++i) {
            const std::uint32_t bit = std::uint32_t{1} << i;
            if (is_ascii_space(d[i])) m.white |= bit;
            if (d[i] == '\n') m.line_feeds |= bit;
            if ((d[i] | 0x20) == 'e') m.e_letters |= bit;
        }
        return m;
    }

    // The same with SSE2 where the processor has it. A quick test that needs
    // fewer bytes reads 16; the masks' higher bits are then 0.
    template <std::size_t Bytes = kLineHeadBytes>
    [[gnu::always_inline]] static Masks masks(const char* d) {
        static_assert(Bytes == 16 || Bytes == 32);
#if defined(__SSE2__)
        const auto bits = [](__m128i lanes) { return static_cast<std::uint32_t>(_mm_movemask_epi8(lanes)) & 0xFFFFu; };
        // '\t' to '\r' moved to the bottom of the signed range: one compare.
        const auto white = [](__m128i v) {
            const __m128i tab_to_bottom = _mm_set1_epi8(static_cast<char>(0x80 - '\t'));
            const __m128i past_cr = _mm_set1_epi8(static_cast<char>(-128 + ('\r' - '\t') + 1));
            return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                _mm_cmpgt_epi8(past_cr, _mm_add_epi8(v, tab_to_bottom)));
        };
        const auto lf = [](__m128i v) { return _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')); };
        const auto e = [](__m128i v) { return _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('e')); };
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        Masks m{bits(white(lo)), bits(lf(lo)), bits(e(lo))};
        if constexpr (Bytes == 32) {
            const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16));
            m.white |= bits(white(hi)) << 16;
            m.line_feeds |= bits(lf(hi)) << 16;
            m.e_letters |= bits(e(hi)) << 16;
        }
        return m;
#else
        return masks_portable<Bytes>(d);
#endif
    }

    // Reads d[0, kLineHeadBytes).
    explicit LineHead(const char* d) : LineHead(masks(d)) {}
    // From masks<16>(), a word that reaches byte 16 is seen as cut.
    explicit LineHead(const Masks& m)
        : m_(m),
          // Past the head, every position counts as both a word's byte and
          // white space: a word that reaches the end ends there.
          white_(std::uint64_t{m.white} | kPastHead),
          inked_(~std::uint64_t{m.white}) {}

    // The word that begins at the first byte that is no white space at or
    // after `from` (at most kLineHeadBytes).
    HeadWord word_from(unsigned from) const {
        const auto begin = static_cast<unsigned>(std::countr_zero(inked_ & (~std::uint64_t{0} << from)));
        const auto end = static_cast<unsigned>(std::countr_zero(white_ & (~std::uint64_t{0} << begin)));
        return {begin, end};
    }

    // Whether every word up to `w` lies whole in the head, on the head's
    // first line: the words found so far are the line's own.
    bool ends_on_first_line(HeadWord w) const { return w.end < kLineHeadBytes && (m_.line_feeds & below(w.end)) == 0; }

    // Whether a word of the head holds an "e" or "E", as a number word with
    // an exponent does.
    bool has_e(HeadWord w) const { return (m_.e_letters & below(w.end) & ~below(w.begin)) != 0; }

private:
    static constexpr std::uint64_t kPastHead = ~std::uint64_t{0} << kLineHeadBytes;
    // Bits [0, n), n <= 32.
    static constexpr std::uint32_t below(unsigned n) { return static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1); }

    Masks m_;
    std::uint64_t white_, inked_;
};

// The first kColumnHeadBytes of a row laid out in fixed columns, as a bit
// mask (bit i for byte i). A layout names the one or two bytes it allows in
// each column it fixes, and "e" and "E" in every other column. The mask
// then has a bit for each fixed column that holds an allowed byte and for
// each other column that holds an "e": a row fits the layout, with no
// exponent in its first bytes, when the mask has exactly the fixed
// columns' bits.
inline constexpr std::size_t kColumnHeadBytes = 16;

struct ColumnLayout {
    char either[kColumnHeadBytes], or_[kColumnHeadBytes];
    std::uint32_t fixed = 0;  // the bits of the fixed columns

    // The mask of d[0, kColumnHeadBytes), byte by byte: the reference, and
    // the form on processors without SSE2.
    std::uint32_t mask_portable(const char* d) const {
        std::uint32_t m = 0;
        for (unsigned i = 0; i < kColumnHeadBytes; ++i)
            if (d[i] == either[i] || d[i] == or_[i]) m |= std::uint32_t{1} << i;
        return m;
    }

    // The same with SSE2 where the processor has it.
    std::uint32_t mask(const char* d) const {
#if defined(__SSE2__)
        const auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i v = load(d);
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, load(either)), _mm_cmpeq_epi8(v, load(or_)))));
#else
        return mask_portable(d);
#endif
    }

    // Whether the row at `d` (kColumnHeadBytes in view) fits the layout.
    bool fits(const char* d) const { return mask(d) == fixed; }
};

// A column a layout fixes, and the bytes it allows there (twice the same
// byte where it allows one).
struct FixedColumn {
    unsigned column;
    char either, or_;
};

constexpr ColumnLayout column_layout(std::initializer_list<FixedColumn> columns) {
    ColumnLayout l{};
    for (unsigned i = 0; i < kColumnHeadBytes; ++i) {
        l.either[i] = 'e';
        l.or_[i] = 'E';
    }
    for (const FixedColumn& c : columns) {
        l.either[c.column] = c.either;
        l.or_[c.column] = c.or_;
        l.fixed |= std::uint32_t{1} << c.column;
    }
    return l;
}

}  // namespace corvane
