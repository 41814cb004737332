#include "corvane/panel/panel_font.hpp"

#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "panel_canvas.hpp"

namespace corvane {
namespace {

using test::Canvas;

constexpr PackedColor kInk = pack_color(250, 200, 100, 255);

// Bounding box of the pixels that are not 0.
struct Extent {
    std::int32_t left = std::numeric_limits<std::int32_t>::max(), top = left, right = -1, bottom = -1;
    int count = 0;
};

Extent ink_extent(const Canvas& cv) {
    Extent e;
    for (std::int32_t y = 0; y < cv.height(); ++y)
        for (std::int32_t x = 0; x < cv.width(); ++x)
            if (cv.at(x, y) != 0) {
                e.left = std::min(e.left, x), e.right = std::max(e.right, x);
                e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
                ++e.count;
            }
    return e;
}

TEST(PanelFont, TextCoversSixScaleNMinusScale) {
    // "M" has dots in its first and last columns and its first and last rows.
    for (std::uint32_t scale = 1; scale <= 4; ++scale)
        for (const std::string text : {"M", "MM", "MMMMM"}) {
            Canvas cv(160, 40);
            draw_text(cv.layer(), 3, 5, text, scale, kInk);
            const Extent e = ink_extent(cv);
            const auto s = static_cast<std::int32_t>(scale), n = static_cast<std::int32_t>(text.size());
            EXPECT_EQ(e.left, 3);
            EXPECT_EQ(e.right - e.left + 1, 6 * s * n - s) << scale << " " << text;
            EXPECT_EQ(e.top, 5);
            EXPECT_EQ(e.bottom - e.top + 1, 7 * s) << scale << " " << text;
        }
}

TEST(PanelFont, CellsAndDots) {
    Canvas cv(50, 40);
    draw_text(cv.layer(), 10, 20, "8.4NM", 1, kInk);
    const Extent e = ink_extent(cv);
    EXPECT_EQ(e.left, 10);
    EXPECT_EQ(e.right, 38);
    EXPECT_EQ(e.top, 20);
    EXPECT_EQ(e.bottom, 26);
    // The point's cell spans columns 16 … 21 and lights four pixels only.
    for (std::int32_t y = 20; y <= 26; ++y)
        for (std::int32_t x = 16; x <= 21; ++x)
            EXPECT_EQ(cv.at(x, y) == kInk, x >= 17 && x <= 18 && y >= 25) << x << "," << y;

    // Lower case and "," are blank but still take their cell.
    Canvas q1(30, 10), comma1(30, 10), one(30, 10);
    draw_text(q1.layer(), 0, 0, "q1", 1, kInk);
    draw_text(comma1.layer(), 0, 0, ",1", 1, kInk);
    draw_text(one.layer(), 6, 0, "1", 1, kInk);
    EXPECT_EQ(q1.copy(), one.copy());
    EXPECT_EQ(comma1.copy(), one.copy());

    // Scale 2: 2 × 2 dots, 12-pixel advance. Scale 6: 4 × 4 dots 6 apart.
    Canvas two(40, 20), six(80, 50);
    draw_text(two.layer(), 0, 0, "-.", 2, kInk);
    EXPECT_EQ(ink_extent(two).count, 5 * 4 + 4 * 4);
    EXPECT_EQ(two.at(14, 10), kInk);  // the point's first dot: cell 12, column 1, row 5
    EXPECT_EQ(two.at(13, 10), 0u);
    draw_text(six.layer(), 0, 0, "-", 6, kInk);
    for (std::int32_t x = 0; x < 30; ++x) EXPECT_EQ(six.at(x, 18) == kInk, x % 6 < 4) << x;
    EXPECT_EQ(ink_extent(six).count, 5 * 16);
}

TEST(PanelFont, SignsPromptsAndEveryCapitalHaveGlyphs) {
    // Climbing traffic, a climb rate, an airway, page prompts: every cell
    // but a space lights pixels.
    for (const std::string_view text : {"+04", "+1800", "J1", "<INDEX", "ACTIVATE? ENT", "QNH 1013",
                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "0123456789-./:><?+"}) {
        Canvas cv(6 * static_cast<std::int32_t>(text.size()), 7);
        draw_text(cv.layer(), 0, 0, text, 1, kInk);
        for (std::size_t k = 0; k < text.size(); ++k) {
            int lit = 0;
            for (std::int32_t y = 0; y < 7; ++y)
                for (std::int32_t x = 0; x < 5; ++x) lit += cv.at(6 * static_cast<std::int32_t>(k) + x, y) == kInk;
            EXPECT_EQ(lit > 0, text[k] != ' ') << '"' << text << "\" cell " << k;
        }
    }
    // No two characters share a pattern (a glyph in its neighbour's slot
    // would pass the test above).
    for (std::size_t a = 0; a < kPanelGlyphs.size(); ++a)
        for (std::size_t b = a + 1; b < kPanelGlyphs.size(); ++b) {
            if (kPanelGlyphs[a] == PanelGlyph{}) continue;
            EXPECT_NE(kPanelGlyphs[a], kPanelGlyphs[b]) << a << " " << b;
        }
    // "<" mirrors ">".
    const PanelGlyph& less = kPanelGlyphs[U'<' - kPanelFirstGlyph];
    const PanelGlyph& greater = kPanelGlyphs[U'>' - kPanelFirstGlyph];
    for (std::size_t r = 0; r < less.size(); ++r) {
        unsigned mirrored = 0;
        for (int c = 0; c < kPanelGlyphColumns; ++c) mirrored |= ((greater[r] >> c) & 1u) << (kPanelGlyphColumns - 1 - c);
        EXPECT_EQ(less[r], mirrored) << r;
    }
}

TEST(PanelFont, ClippingAndOverwriting) {
    // A text starting left of the layer is the same text cut at column 0.
    Canvas cut(40, 30), whole(58, 30);
    draw_text(cut.layer(), -8, 20, "8.4NM", 1, kInk);
    draw_text(whole.layer(), 10, 20, "8.4NM", 1, kInk);
    for (std::int32_t y = 0; y < 30; ++y)
        for (std::int32_t x = 0; x < 40; ++x) EXPECT_EQ(cut.at(x, y), whole.at(x + 18, y)) << x << "," << y;

    // Dots overwrite, alpha included: only the second colour is left.
    Canvas twice(20, 10), once(20, 10);
    draw_text(twice.layer(), 1, 1, "88", 1, pack_color(255, 0, 0, 255));
    draw_text(twice.layer(), 1, 1, "88", 1, pack_color(0, 255, 0, 7));
    draw_text(once.layer(), 1, 1, "88", 1, pack_color(0, 255, 0, 7));
    EXPECT_EQ(twice.copy(), once.copy());
}

TEST(PanelFont, Utf8CharactersTakeOneCell) {
    Canvas want(40, 10);
    draw_text(want.layer(), 0, 0, "A 1", 1, kInk);
    // A two-byte character, a lone bad byte and a cut-off three-byte
    // sequence are each one blank cell.
    for (const std::string text : {"A\xc3\xa9" "1", "A\xff" "1", "A\xe2\x82" "1"}) {
        Canvas cv(40, 10);
        draw_text(cv.layer(), 0, 0, text, 1, kInk);
        EXPECT_EQ(cv.copy(), want.copy());
    }
}

TEST(PanelFont, HostilePlacementStaysInsideTheLayer) {
    Canvas cv(20, 10);
    const std::int32_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    const std::uint32_t huge = std::numeric_limits<std::uint32_t>::max();
    for (std::int32_t x : {lo, -100, -1, 5, 19, hi})
        for (std::int32_t y : {lo, -3, 4, 9, hi})
            for (std::uint32_t scale : {0u, 1u, 4u, 9u, huge}) draw_text(cv.layer(), x, y, "WM8\xff/:>Z", scale, kInk);
    EXPECT_TRUE(cv.guards_intact());
    Canvas empty(0, 0);
    draw_text(empty.layer(), 0, 0, "8", 1, kInk);
    EXPECT_TRUE(empty.guards_intact());
}

}  // namespace
}  // namespace corvane
