/*
 * Checks the panel's CPU drawing primitives byte for byte against slow reference versions, and
 * against hand-worked pixels where the answer is easy to state. The ref_ functions clip, sample
 * and blend pixel by pixel; a test makes the same call on two equal canvases, one per version, and
 * compares them. Both rotated references share ref_rotated, which maps a layer pixel back into the
 * bitmap and hands it to a callback. Other tests cover clipping, infinite and NaN input, empty
 * bitmaps and asserted preconditions. A changed drawing rule has to change in the primitive and in
 * its reference together.
 */
#include "corvane/panel/panel_raster.hpp"

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/numeric.hpp"
#include "panel_canvas.hpp"

namespace corvane {
namespace {

using test::Canvas;
using test::noise_bitmap;
using test::solid_bitmap;
using i64 = std::int64_t;

constexpr float kRasterNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kRasterInf = std::numeric_limits<float>::infinity();
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// ---------------------------------------------------------------------------
// Literal references: the drawing rules written out pixel by pixel, with no
// hoisting and no shortcuts. The primitives must give the same bytes.
// ---------------------------------------------------------------------------

i64 to_int(float v) { return saturating_cast<std::int32_t>(v); }
// Both conversions produce a 32-bit value but return it as 64 bits, so later sums such as cy +
// reach + 1 cannot overflow even when the float was far outside the int32 range.
i64 round_int(float v) { return round_half_away<std::int32_t>(v); }

// Neither accessor checks bounds, so callers must clip x and y first. A pixel takes four bytes and
// rows follow one another without padding: on a canvas 36 wide, (2, 1) starts at byte 4 · (36 + 2)
// = 152.
std::uint8_t* ref_pixel(Canvas& cv, i64 x, i64 y) { return cv.pixels().data() + 4 * (y * cv.width() + x); }
const std::uint8_t* ref_source(const PanelBitmap& b, i64 x, i64 y) {
    return b.pixels.data() + 4 * (y * static_cast<i64>(b.width) + x);
}

// Integer source-over blend that truncates: red 200 at alpha 16 over 64 gives (200 · 16 + 64 ·
// 239) / 255 = 72. The result is opaque whatever alpha the destination had. Alpha 255 copies the
// colour, which equals what the formula would give.
void ref_blend(std::uint8_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a == 255) {
        d[0] = static_cast<std::uint8_t>(r), d[1] = static_cast<std::uint8_t>(g), d[2] = static_cast<std::uint8_t>(b);
    } else {
        d[0] = static_cast<std::uint8_t>((r * a + d[0] * (255 - a)) / 255);
        d[1] = static_cast<std::uint8_t>((g * a + d[1] * (255 - a)) / 255);
        d[2] = static_cast<std::uint8_t>((b * a + d[2] * (255 - a)) / 255);
    }
    d[3] = 255;
}

// Bundles the arguments of one rotated blit so that the primitive and its reference get the same
// values. The angle is in radians. The offset is added to (x, y), but the clip circle stays in
// plain layer coordinates and does not move with it.
struct Placement {
    float x, y, scale, angle, offset_x, offset_y;
    std::optional<ClipCircle> clip;
};

// Steps 1–5.3 shared by both rotated blits; `pixel(px, py, u, v)` does the rest.
template <class Pixel>
void ref_rotated(Canvas& cv, const PanelBitmap& b, const Placement& p, Pixel pixel) {
    if (b.width == 0 || b.height == 0) return;
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // Half the diagonal of the scaled bitmap, rounded up, bounds it at every angle: 96 × 96 at
    // scale 1 gives ceil(67.88) = 68. Squaring drops the sign, so scale −1 has the same reach as
    // scale 1.
    const i64 reach = to_int(std::ceil(std::sqrt((p.scale * w / 2) * (p.scale * w / 2) +
                                                 (p.scale * h / 2) * (p.scale * h / 2))));
    const float fx = p.x + p.offset_x, fy = p.y + p.offset_y;
    // The conversion drops the fraction, so a centre of 10.7 becomes 10. The extra pixel on each
    // side of the box below makes up for that, while the sampling itself uses the exact fx and fy.
    const i64 cx = to_int(fx), cy = to_int(fy);
    // The floor prevents a division by zero and also applies to negative scales. At 0.05, one
    // layer pixel is a step of 20 source pixels.
    const float s = std::max(p.scale, 0.05f);
    const float sin_a = std::sin(p.angle), cos_a = std::cos(p.angle);
    // Cutting the box to the layer here is what allows the callbacks to use ref_pixel without a
    // bounds check.
    for (i64 py = std::max<i64>(cy - reach - 1, 0); py <= std::min<i64>(cy + reach + 1, cv.height() - 1); ++py)
        for (i64 px = std::max<i64>(cx - reach - 1, 0); px <= std::min<i64>(cx + reach + 1, cv.width() - 1); ++px) {
            if (p.clip) {
                const float ddx = static_cast<float>(px) - p.clip->center_x;
                const float ddy = static_cast<float>(py) - p.clip->center_y;
                // Pixels exactly on the circle are drawn. The negated comparison also skips the
                // pixel when the clip holds a NaN, which a plain > test would let through.
                if (!(ddx * ddx + ddy * ddy <= p.clip->radius * p.clip->radius)) continue;
            }
            const float dx = (static_cast<float>(px) - fx) / s, dy = (static_cast<float>(py) - fy) / s;
            // This turns the layer offset back by the angle and moves the origin to the bitmap's
            // corner. At 90 degrees v is h / 2 − dx, so pixels right of the centre show the upper
            // half: positive angles turn clockwise on screen.
            const float u = cos_a * dx + sin_a * dy + w / 2;
            const float v = cos_a * dy - sin_a * dx + h / 2;
            pixel(px, py, u, v);
        }
}

void ref_blit_rotated(Canvas& cv, const PanelBitmap& b, const Placement& p) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    ref_rotated(cv, b, p, [&](i64 px, i64 py, float u, float v) {
        // Pixel centres lie at half coordinates, so u = 0.5 is exactly column 0 and needs no
        // interpolation. The range includes both outer edges, and its negated form also rejects
        // NaN.
        const float sx = u - 0.5f, sy = v - 0.5f;
        if (!(-0.5f <= sx && sx <= w - 0.5f && -0.5f <= sy && sy <= h - 0.5f)) return;
        // Between −0.5 and 0 the floor is −1, and in the last column x0 + 1 is one too far. The
        // clamps keep all four reads inside the bitmap, even when it is a single pixel.
        const i64 x0 = std::clamp<i64>(to_int(std::floor(sx)), 0, b.width - 1);
        const i64 y0 = std::clamp<i64>(to_int(std::floor(sy)), 0, b.height - 1);
        const i64 x1 = std::min<i64>(x0 + 1, b.width - 1), y1 = std::min<i64>(y0 + 1, b.height - 1);
        const float tx = std::clamp(sx - std::floor(sx), 0.0f, 1.0f);
        const float ty = std::clamp(sy - std::floor(sy), 0.0f, 1.0f);
        unsigned c[4];
        for (int k = 0; k < 4; ++k) {
            // Colour and alpha are interpolated independently; colour is not weighted by alpha.
            // The order of the float operations is part of the rule, because a regrouped sum can
            // round to another byte.
            const float value = (1 - tx) * (1 - ty) * ref_source(b, x0, y0)[k] + tx * (1 - ty) * ref_source(b, x1, y0)[k] +
                                (1 - tx) * ty * ref_source(b, x0, y1)[k] + tx * ty * ref_source(b, x1, y1)[k];
            c[k] = static_cast<unsigned>(std::clamp<i64>(round_int(value), 0, 255));
        }
        // Without this return ref_blend would keep the colour but still raise the background's
        // alpha from 128 to 255.
        if (c[3] == 0) return;
        ref_blend(ref_pixel(cv, px, py), c[0], c[1], c[2], c[3]);
    });
}

void ref_blit_rotated_lit(Canvas& cv, const PanelBitmap& b, const Placement& p, PackedColor tint) {
    ref_rotated(cv, b, p, [&](i64 px, i64 py, float u, float v) {
        // Nearest sampling rounds u itself, without the half-pixel shift of the smooth blit: u =
        // 1.5 reads column 2. The range test comes after rounding, so u = −0.4 still counts as
        // column 0.
        const i64 sx = round_int(u), sy = round_int(v);
        if (!(0 <= sx && sx < b.width && 0 <= sy && sy < b.height)) return;
        const std::uint8_t* s = ref_source(b, sx, sy);
        // Both thresholds look at the source pixel before tinting, so a dark tint cannot make a
        // bright pixel drop out.
        if (s[3] < 16 || std::max({s[0], s[1], s[2]}) < 55) return;
        std::uint8_t* d = ref_pixel(cv, px, py);
        for (int k = 0; k < 3; ++k) {
            const unsigned t = (tint >> (8 * k)) & 0xffu;
            // Two truncating divisions, tint first and alpha second. Merging them into one would
            // change some bytes. The loop stops at blue, so the tint's own alpha byte has no
            // effect.
            d[k] = static_cast<std::uint8_t>((s[k] * t / 255 * s[3] + d[k] * (255u - s[3])) / 255);
        }
        d[3] = 255;
    });
}

void ref_digit_strip(Canvas& cv, const PanelBitmap& b, float cx, float cy, float scale, std::string_view text) {
    const i64 w = b.width, h = b.height;
    if (w < 10 || h < 2) return;
    // The cell count follows from the strip's proportions: 140 × 10 is at least 11 heights wide
    // and has 14 cells, 100 × 10 has 10, and 60 × 10 is too narrow to be a digit strip. Columns
    // left over by the division into cells are not used.
    const i64 count = w >= 11 * h ? 14 : w >= 7 * h ? 10 : 0;
    if (count == 0 || text.empty()) return;
    const i64 gw = std::max<i64>(w / count, 1);
    const float cw = static_cast<float>(gw) * scale, ch = static_cast<float>(h) * scale;
    // The text is centred by its character count, so a character without a glyph takes up width
    // too. Four characters of 10 pixels about cx = 50 start at column 30.
    const float left = cx - static_cast<float>(text.size()) * cw / 2, top = cy - ch / 2;
    const float s = std::max(scale, 0.05f);
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        i64 cell = -1;
        if (c >= '0' && c <= '9') cell = c - '0';
        if (c == '-' && count == 14) cell = 10;
        if (c == '.' && count == 14) cell = 11;
        // Skipping leaves a gap of one cell, since the position of the next glyph comes from k and
        // not from the number of glyphs drawn.
        if (cell < 0) continue;
        const float gx = left + static_cast<float>(k) * cw;
        // The bounds are rounded outwards and inclusive, so they may take in a pixel beyond the
        // glyph. The row and column test inside rejects it; without that test the neighbouring
        // cell would bleed in.
        for (i64 py = std::max<i64>(to_int(std::floor(top)), 0);
             py <= std::min<i64>(to_int(std::ceil(top + ch)), cv.height() - 1); ++py)
            for (i64 px = std::max<i64>(to_int(std::floor(gx)), 0);
                 px <= std::min<i64>(to_int(std::ceil(gx + cw)), cv.width() - 1); ++px) {
                const i64 row = to_int(std::floor((static_cast<float>(py) - top) / s));
                const i64 col = to_int(std::floor((static_cast<float>(px) - gx) / s));
                if (row < 0 || row >= h || col < 0 || col >= gw) continue;
                const std::uint8_t* src = ref_source(b, cell * gw + col, row);
                if (src[3] >= 16) ref_blend(ref_pixel(cv, px, py), src[0], src[1], src[2], src[3]);
            }
    }
}

void ref_strip_frame(Canvas& cv, const PanelBitmap& b, float cx, float cy, float scale, std::uint64_t f,
                     std::uint64_t n) {
    if (b.width == 0 || b.height == 0) return;
    // n must be at least 1, as both this division and n − 1 below depend on it. A 30 pixel strip
    // with 4 frames has frames of 7 columns and leaves the last 2 unused; with 40 frames each is
    // one column.
    const std::uint64_t fw = std::max<std::uint64_t>(b.width >= n ? b.width / n : 0, 1);
    // The frame is clamped before the multiplication, which then cannot overflow: fw is above 1
    // only when n frames of that width fit in the bitmap.
    const std::uint64_t first = std::min(f, n - 1) * fw;
    // The picture is at least one pixel in each direction, so scale 0 and negative scales still
    // draw a single pixel.
    const i64 tw = std::max<i64>(round_int(static_cast<float>(fw) * scale), 1);
    const i64 th = std::max<i64>(round_int(static_cast<float>(b.height) * scale), 1);
    const i64 left = round_int(cx - static_cast<float>(tw) / 2), top = round_int(cy - static_cast<float>(th) / 2);
    for (i64 i = 0; i < th; ++i) {
        if (top + i < 0 || top + i >= cv.height()) continue;
        // At scale 0 the quotient is 0 / 0. The limits on both sides keep the row inside the
        // bitmap whatever that converts to, and the column below is held inside its frame in the
        // same way.
        const i64 row = std::min<i64>(std::max<i64>(to_int(static_cast<float>(i) / scale), 0), b.height - 1);
        for (i64 j = 0; j < tw; ++j) {
            if (left + j < 0 || left + j >= cv.width()) continue;
            const i64 col = std::min<i64>(std::max<i64>(to_int(static_cast<float>(j) / scale), 0),
                                          static_cast<i64>(fw) - 1);
            if (static_cast<i64>(first) + col >= b.width) continue;  // outside the bitmap
            const std::uint8_t* src = ref_source(b, static_cast<i64>(first) + col, row);
            const float a = static_cast<float>(src[3]) / 255.0f;
            // This cuts between alpha 5 (0.0196, skipped) and alpha 6 (0.0235, drawn), a lower
            // threshold than the 16 of the digit strip.
            if (a < 0.02f) continue;
            std::uint8_t* d = ref_pixel(cv, left + j, top + i);
            // The blend is done in float and the cast truncates. It is not interchangeable with
            // the integer ref_blend when the bytes have to match.
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<std::uint8_t>(
                    std::clamp(static_cast<float>(d[k]) * (1 - a) + static_cast<float>(src[k]) * a, 0.0f, 255.0f));
            d[3] = 255;
        }
    }
}

// Writes the colour unblended, alpha included, with red in the lowest byte. Pixels outside the
// layer are dropped, so the path functions below need no clipping of their own.
void ref_put(Canvas& cv, i64 x, i64 y, PackedColor color) {
    if (x < 0 || y < 0 || x >= cv.width() || y >= cv.height()) return;
    std::uint8_t* d = ref_pixel(cv, x, y);
    for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>(color >> (8 * k));
}

void ref_needle(Canvas& cv, float cx, float cy, float length, float angle, PackedColor color) {
    i64 n = to_int(length);
    // Anything shorter than 9 becomes 8 steps: 8.9 is cut to 8, 9.0 stays 9, and a negative length
    // also gives 8.
    if (n < 9) n = 8;
    for (i64 i = 0; i <= n; ++i) {
        const i64 x = round_int(cx + std::cos(angle) * static_cast<float>(i));
        const i64 y = round_int(cy + std::sin(angle) * static_cast<float>(i));
        // Each step stamps a 3 × 3 block, so a needle extends one pixel beyond both its first and
        // its last point.
        for (i64 by = y - 1; by <= y + 1; ++by)
            for (i64 bx = x - 1; bx <= x + 1; ++bx) ref_put(cv, bx, by, color);
    }
}

void ref_line(Canvas& cv, float x1, float y1, float x2, float y2, PackedColor color) {
    // One step per pixel of the longer side leaves no gaps. The minimum of 1 keeps t from dividing
    // by zero when both ends coincide, and that line still draws its one pixel.
    const i64 steps = std::max<i64>(to_int(std::ceil(std::max(std::fabs(x2 - x1), std::fabs(y2 - y1)))), 1);
    for (i64 i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        ref_put(cv, round_int(x1 + (x2 - x1) * t), round_int(y1 + (y2 - y1) * t), color);
    }
}

// The first differing pixel of two layers of the same size, for messages.
std::string first_difference(const Canvas& got, const Canvas& want) {
    // Searches row by row from the top. The packed values print as alpha, blue, green, red from
    // left to right, so an untouched background pixel appears as 80402010.
    for (std::int32_t y = 0; y < got.height(); ++y)
        for (std::int32_t x = 0; x < got.width(); ++x)
            if (got.at(x, y) != want.at(x, y))
                return fmt::format("({}, {}): {:08x} want {:08x}", x, y, got.at(x, y), want.at(x, y));
    return "none";
}

constexpr PackedColor kRasterBackground = 0x80402010u;  // R 16, G 32, B 64, A 128

// ---------------------------------------------------------------------------
// Rotated blits
// ---------------------------------------------------------------------------

// Every combination below against the literal rules, over a background that
// is neither black nor opaque, so blending and the alpha write both show.
TEST(PanelRaster, RotatedBlitsEqualLiteralRules) {
    const PanelBitmap bitmaps[] = {noise_bitmap(7, 5, 1), noise_bitmap(8, 6, 2), noise_bitmap(1, 1, 3),
                                   noise_bitmap(19, 12, 4)};
    const float angles[] = {0.0f, 30 * kDeg, -120 * kDeg, std::numbers::pi_v<float>};
    // Scales 0 and −1 are here for the sampling floor: the first has a 3 × 3 box, the second a
    // full-size box, and both step through the source at 0.05.
    const float scales[] = {1.0f, 1.5f, 0.0f, -1.0f, 2.75f};
    // An integer centre, a fractional one, one close to the bottom left corner of the 36 × 40
    // layer, and one outside its left edge.
    const std::pair<float, float> centres[] = {{20.0f, 15.0f}, {20.37f, 14.5f}, {1.2f, 38.8f}, {-3.0f, 24.0f}};
    // Radius 5 about an integer centre puts pixels exactly on the circle.
    const std::optional<ClipCircle> clips[] = {std::nullopt, ClipCircle{21.0f, 16.0f, 6.5f}, ClipCircle{20.0f, 15.0f, 5.0f}};
    const PackedColor tints[] = {pack_color(255, 255, 255), pack_color(255, 200, 120)};
    int case_no = 0;
    for (const auto& bitmap : bitmaps)
        for (float angle : angles)
            for (float scale : scales)
                for (const auto& [cx, cy] : centres)
                    for (const auto& clip : clips) {
                        // The innermost loop has three clips, so case_no % 3 equals the clip's
                        // index: no clip goes with offset 0, the first circle with 0.25 and the
                        // second with 0.5. Adding a clip changes that pairing.
                        const Placement p{cx, cy, scale, angle, 0.25f * static_cast<float>(case_no % 3), -0.5f, clip};
                        // The increment comes before the assertions, so the case numbers in
                        // failure messages start at 1.
                        const PackedColor tint = tints[case_no++ % 2];
                        Canvas got(36, 40, kRasterBackground), want(36, 40, kRasterBackground);
                        blit_rotated(got.layer(), bitmap, p.x, p.y, p.scale, p.angle, p.offset_x, p.offset_y, p.clip);
                        ref_blit_rotated(want, bitmap, p);
                        // ASSERT stops at the first bad combination; with 960 of them, one broken
                        // rule would otherwise flood the log.
                        ASSERT_EQ(got.copy(), want.copy()) << "blit case " << case_no << " first difference "
                                                          << first_difference(got, want);
                        Canvas got_lit(36, 40, kRasterBackground), want_lit(36, 40, kRasterBackground);
                        blit_rotated_lit(got_lit.layer(), bitmap, p.x, p.y, p.scale, p.angle, p.offset_x, p.offset_y,
                                         p.clip, tint);
                        ref_blit_rotated_lit(want_lit, bitmap, p, tint);
                        ASSERT_EQ(got_lit.copy(), want_lit.copy()) << "lit case " << case_no << " first difference "
                                                                  << first_difference(got_lit, want_lit);
                    }
}

// A bitmap wider than the column table of the blit, so rows are drawn in
// several column tiles.
TEST(PanelRaster, RotatedBlitOverManyColumnsEqualsLiteralRules) {
    const PanelBitmap bitmap = noise_bitmap(230, 9, 5);
    // At scale 1.9 the bitmap is 437 pixels long, and the circle cuts it to columns 100 to 500, so
    // tiles in the middle and both clipped ends are compared.
    const Placement p{300.0f, 20.0f, 1.9f, 7 * kDeg, 0.0f, 0.0f, ClipCircle{300.0f, 20.0f, 200.0f}};
    Canvas got(600, 40, kRasterBackground), want(600, 40, kRasterBackground);
    blit_rotated(got.layer(), bitmap, p.x, p.y, p.scale, p.angle, 0, 0, p.clip);
    ref_blit_rotated(want, bitmap, p);
    EXPECT_EQ(got.copy(), want.copy()) << first_difference(got, want);
}

TEST(PanelRaster, UprightBlitCopiesOddBitmapsAndAveragesEvenOnes) {
    // Odd size, integer centre: every opaque pixel lands on its own; the
    // transparent one leaves the layer as it was.
    PanelBitmap odd = noise_bitmap(5, 3, 9);
    for (std::size_t i = 3; i < odd.pixels.size(); i += 4) odd.pixels[i] = 255;
    odd.pixels[4 * 7 + 3] = 0;  // pixel (2, 1)
    Canvas cv(40, 30, kRasterBackground);
    // The left column has dx = −2, so u = −2 + 2.5 = 0.5 and the sample falls exactly on source
    // column 0. Hence source (x, y) appears at (18 + x, 14 + y).
    blit_rotated(cv.layer(), odd, 20.0f, 15.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 5; ++x) {
            const std::uint8_t* s = &odd.pixels[4 * static_cast<std::size_t>(y * 5 + x)];
            const PackedColor want = (x == 2 && y == 1) ? kRasterBackground : pack_color(s[0], s[1], s[2], 255);
            EXPECT_EQ(cv.at(18 + x, 14 + y), want) << x << "," << y;
        }

    // Even width: each inner sample is halfway between two source columns.
    PanelBitmap even = solid_bitmap(4, 3, pack_color(0, 0, 0));
    // The values are chosen so that each neighbouring pair has an odd sum. Their averages 11.5,
    // 106.5 and 150.5 must round up to 12, 107 and 151, which a truncating blit would miss.
    const std::uint8_t reds[] = {10, 13, 200, 101};
    for (std::size_t y = 0; y < 3; ++y)
        for (std::size_t x = 0; x < 4; ++x) even.pixels[4 * (y * 4 + x)] = reds[x];
    Canvas ev(40, 30, kRasterBackground);
    blit_rotated(ev.layer(), even, 20.0f, 15.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    for (std::int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(ev.at(19 + k, 15), pack_color(static_cast<std::uint8_t>(round_int((reds[k] + reds[k + 1]) / 2.0f)),
                                                0, 0, 255))
            << k;
}

TEST(PanelRaster, RotatedBlitStaysInsideLayerClipAndBox) {
    const PanelBitmap big = solid_bitmap(96, 96, pack_color(250, 240, 230));

    // Clip circle: nothing farther than the radius changes, whatever the size.
    Canvas clipped(64, 48, kRasterBackground);
    blit_rotated(clipped.layer(), big, 32.0f, 24.0f, 3.0f, 30 * kDeg, 0, 0, ClipCircle{30.5f, 20.0f, 10.0f});
    int changed = 0;
    for (std::int32_t y = 0; y < 48; ++y)
        for (std::int32_t x = 0; x < 64; ++x) {
            // The bitmap is one solid colour unlike the background, so any pixel that differs from
            // the background was drawn.
            if (clipped.at(x, y) == kRasterBackground) continue;
            ++changed;
            EXPECT_LE(std::hypot(x - 30.5, y - 20.0), 10.0) << x << "," << y;
        }
    // A disc of radius 10 covers about 314 pixels, all inside this layer. The lower bound shows
    // that the blit filled it and did not pass by drawing nothing.
    EXPECT_GT(changed, 250);

    // Scale 0: the reach is 0, so only the 3 × 3 box around the centre is
    // visited (and, sampled at the floor scale, drawn).
    Canvas tiny(20, 20, kRasterBackground);
    // The centre converts to (10, 5), giving columns 9 to 11 and rows 4 to 6. The farthest sample
    // is 1.7 / 0.05 = 34 source pixels from the bitmap's centre, within its half width of 48, so
    // all nine pixels are drawn.
    blit_rotated(tiny.layer(), big, 10.7f, 5.2f, 0.0f, 0.0f, 0, 0);
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 20; ++x)
            EXPECT_EQ(tiny.at(x, y) != kRasterBackground, x >= 9 && x <= 11 && y >= 4 && y <= 6) << x << "," << y;

    // Near a corner only the part inside is drawn; nothing outside is written.
    Canvas corner(16, 16, kRasterBackground);
    blit_rotated(corner.layer(), big, 1.0f, 15.0f, 1.0f, 45 * kDeg, 0, 0);
    EXPECT_EQ(corner.at(0, 15), pack_color(250, 240, 230));
    EXPECT_TRUE(corner.guards_intact());
}

TEST(PanelRaster, LitBlitThresholdsAndTint) {
    // A 4 × 2 bitmap at (20, 10): nearest sampling maps layer pixel (x, y) to
    // source (x − 18, y − 9).
    PanelBitmap b{4, 2, {}};
    // Each pixel sits on one side of a threshold. The first four entries land on layer row 9 and
    // the last four on row 10, from column 18 to 21.
    const std::uint8_t px[] = {
        55, 0,   0,   255,  // brightest channel 55: drawn
        54, 54,  54,  255,  // all below 55: left
        0,  200, 0,   15,   // alpha 15: left
        0,  0,   200, 16,   // alpha 16: drawn
        120, 60, 30,  255,  // drawn, own colour under a white tint
        255, 255, 255, 128, // half alpha over the background
        0,  0,   0,   0,    // transparent
        90, 91,  92,  255,
    };
    b.pixels.assign(std::begin(px), std::end(px));
    Canvas cv(30, 20, kRasterBackground);
    blit_rotated_lit(cv.layer(), b, 20.0f, 10.0f, 1.0f, 0.0f, 0, 0, std::nullopt, pack_color(255, 255, 255));
    EXPECT_EQ(cv.at(18, 9), pack_color(55, 0, 0, 255));
    EXPECT_EQ(cv.at(19, 9), kRasterBackground);
    EXPECT_EQ(cv.at(20, 9), kRasterBackground);
    // The expressions repeat the truncating blend: 14, 29 and 72. Rounding would give 15, 30 and
    // 73.
    EXPECT_EQ(cv.at(21, 9), pack_color((0 * 16 + 16 * 239) / 255, (0 * 16 + 32 * 239) / 255,
                                       (200 * 16 + 64 * 239) / 255, 255));
    EXPECT_EQ(cv.at(18, 10), pack_color(120, 60, 30, 255));
    EXPECT_EQ(cv.at(19, 10), pack_color((255 * 128 + 16 * 127) / 255, (255 * 128 + 32 * 127) / 255,
                                        (255 * 128 + 64 * 127) / 255, 255));
    EXPECT_EQ(cv.at(20, 10), kRasterBackground);
    EXPECT_EQ(cv.at(21, 10), pack_color(90, 91, 92, 255));

    // A tint scales each channel before blending: (120·128/255, 60·64/255, 30·0).
    Canvas tinted(30, 20, kRasterBackground);
    // The tint's alpha of 7 must not show: the pixel comes out opaque, with the same colour as
    // under an opaque tint.
    blit_rotated_lit(tinted.layer(), b, 20.0f, 10.0f, 1.0f, 0.0f, 0, 0, std::nullopt, pack_color(128, 64, 0, 7));
    EXPECT_EQ(tinted.at(18, 10), pack_color(60, 15, 0, 255));
}

// ---------------------------------------------------------------------------
// Needles and paths
// ---------------------------------------------------------------------------

TEST(PanelRaster, NeedleSteps) {
    // Upright needle from (10, 10): n steps cover columns 9 … 11 + n.
    struct Case {
        float length;
        int steps;
    };
    // The pairs 8.9 and 9.0, and 20.0 and 20.9, pin down that the length is cut and not rounded.
    // Negative and NaN lengths fall back to the minimum.
    const Case cases[] = {{3.0f, 8}, {8.9f, 8}, {9.0f, 9}, {20.0f, 20}, {20.9f, 20}, {-5.0f, 8}, {kRasterNan, 8}};
    for (const Case& c : cases) {
        Canvas cv(64, 20);
        draw_needle(cv.layer(), 10.0f, 10.0f, c.length, 0.0f, pack_color(1, 2, 3, 4));
        int lit = 0, right = 0;
        for (std::int32_t y = 0; y < 20; ++y)
            for (std::int32_t x = 0; x < 64; ++x)
                if (cv.at(x, y) != 0) {
                    ++lit;
                    right = std::max(right, x);
                    EXPECT_EQ(cv.at(x, y), pack_color(1, 2, 3, 4));
                }
        // The needle is three rows high and one column longer than its points at each end. Length
        // 3 becomes 8 steps, which makes 3 · 11 = 33 pixels with the last in column 19.
        EXPECT_EQ(lit, 3 * (c.steps + 3)) << c.length;
        EXPECT_EQ(right, 11 + c.steps) << c.length;
    }
}

// Needles and lines step only through the layer; the pixels must be those of
// every step taken one by one.
TEST(PanelRaster, PathsEqualLiteralRules) {
    struct Needle {
        float cx, cy, length, angle;
    };
    // Several needles start outside the layer and enter it later: the one from (100, −30) at 160
    // degrees crosses the top edge near step 88. A primitive that skips ahead must still hit the
    // same rounded positions as the full walk.
    const Needle needles[] = {
        {20.0f, 15.0f, 12.0f, 30 * kDeg}, {20.3f, 15.5f, 25.0f, -120 * kDeg}, {0.0f, 0.0f, 80.0f, 1.0f},
        {-50.0f, 10.0f, 200.0f, 2 * kDeg}, {100.0f, -30.0f, 3000.0f, 160 * kDeg}, {39.5f, 29.5f, 9.0f, 90 * kDeg},
        {20.0f, 15.0f, 5000.0f, 1e-6f},   {kRasterNan, 12.0f, 40.0f, 90 * kDeg},        {20.0f, 12.0f, 40.0f, kRasterNan},
    };
    for (const Needle& n : needles) {
        Canvas got(40, 30, kRasterBackground), want(40, 30, kRasterBackground);
        draw_needle(got.layer(), n.cx, n.cy, n.length, n.angle, pack_color(250, 1, 2));
        ref_needle(want, n.cx, n.cy, n.length, n.angle, pack_color(250, 1, 2));
        EXPECT_EQ(got.copy(), want.copy()) << n.cx << "," << n.cy << " " << n.length << " " << n.angle << ": "
                                           << first_difference(got, want);
    }
    struct Line {
        float x1, y1, x2, y2;
    };
    // The last line sits on a rounding tie: it starts at y = 10.5, which rounds to row 11, and
    // from the next step on it is in row 10. The line from (−10, −10) to (−2, −3) never reaches
    // the layer.
    const Line lines[] = {
        {2.0f, 3.0f, 30.0f, 20.0f},     {30.5f, 2.5f, 3.5f, 27.5f},         {5.0f, 5.0f, 5.0f, 5.0f},
        {-3000.0f, 5.0f, 4000.0f, 40.0f}, {20.0f, -1e6f, 21.0f, 1e6f},      {-1e6f, -1e6f, 1e6f, 1e6f},
        {39.0f, 0.0f, 0.0f, 29.0f},     {-10.0f, -10.0f, -2.0f, -3.0f},     {0.4f, 10.5f, 39.6f, 10.49f},
    };
    for (const Line& l : lines) {
        Canvas got(40, 30, kRasterBackground), want(40, 30, kRasterBackground);
        draw_line(got.layer(), l.x1, l.y1, l.x2, l.y2, pack_color(9, 8, 7, 6));
        ref_line(want, l.x1, l.y1, l.x2, l.y2, pack_color(9, 8, 7, 6));
        EXPECT_EQ(got.copy(), want.copy()) << l.x1 << "," << l.y1 << " → " << l.x2 << "," << l.y2 << ": "
                                           << first_difference(got, want);
    }
}

// An endless needle is the needle cut at the layer's edge, and a line with
// a non-finite end draws nothing; neither takes 2^31 steps.
TEST(PanelRaster, EndlessAndNonFinitePathsStayCheap) {
    Canvas endless(40, 30, kRasterBackground), cut(40, 30, kRasterBackground);
    draw_needle(endless.layer(), 20.0f, 15.0f, kRasterInf, 33 * kDeg, pack_color(255, 0, 0));
    // No point of the 40 × 30 layer is more than 25 pixels from (20, 15), so 100 steps already
    // draw everything an infinite needle can show.
    ref_needle(cut, 20.0f, 15.0f, 100.0f, 33 * kDeg, pack_color(255, 0, 0));
    EXPECT_EQ(endless.copy(), cut.copy());

    // Each of the four coordinates is non-finite once, so a check that forgets one of them fails
    // here.
    const float ends[][4] = {{kRasterNan, 1, 5, 5}, {1, 1, kRasterInf, 5}, {1, -kRasterInf, 5, 5}, {1, 1, 5, kRasterNan}};
    for (const auto& e : ends) {
        Canvas cv(40, 30, kRasterBackground);
        draw_line(cv.layer(), e[0], e[1], e[2], e[3], pack_color(255, 255, 255));
        EXPECT_EQ(cv.copy(), Canvas(40, 30, kRasterBackground).copy());
    }
    // Finite ends 2^31 steps apart: only the visible stretch is stepped.
    Canvas far(40, 30, kRasterBackground);
    // Both ends are finite, but their distance of 6e38 exceeds the float range and becomes
    // infinite. Testing the ends alone is therefore not enough to keep the step count finite.
    draw_line(far.layer(), -3e38f, 10.0f, 3e38f, 10.0f, pack_color(255, 255, 255));
    draw_line(far.layer(), 5.0f, 1e30f, 5.0f, -1e30f, pack_color(255, 255, 255));
    EXPECT_TRUE(far.guards_intact());
}

// ---------------------------------------------------------------------------
// Strips
// ---------------------------------------------------------------------------

// A strip whose cell i is filled with colour 20·i + 5 in red, opaque.
PanelBitmap cell_strip(std::uint32_t width, std::uint32_t height, std::uint32_t cells) {
    PanelBitmap b = solid_bitmap(width, height, 0);
    const std::uint32_t gw = width / cells;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = &b.pixels[4 * (static_cast<std::size_t>(y) * width + x)];
            // Cell 12 gives 245; cell 13 gives 265, which wraps to 9. All fourteen values stay
            // distinct, so a glyph taken from the wrong cell is noticed.
            p[0] = static_cast<std::uint8_t>(20 * (x / gw) + 5);
            p[3] = 255;
        }
    return b;
}

// Must use the same formula as cell_strip, including the wrap to a byte.
PackedColor cell_color(int cell) { return pack_color(static_cast<std::uint8_t>(20 * cell + 5), 0, 0, 255); }

TEST(PanelRaster, DigitStripCells) {
    // 100 × 10, ten cells: "12.5" is 1, 2, an empty cell and 5, 40 pixels wide
    // from column 30.
    Canvas ten(100, 40, kRasterBackground);
    draw_digit_strip(ten.layer(), cell_strip(100, 10, 10), 50.0f, 20.0f, 1.0f, "12.5");
    for (std::int32_t x = 25; x < 75; ++x) {
        PackedColor want = kRasterBackground;
        if (x >= 30 && x < 40) want = cell_color(1);
        if (x >= 40 && x < 50) want = cell_color(2);
        if (x >= 60 && x < 70) want = cell_color(5);
        // The strip is 10 high and centred on row 20, so it fills rows 15 to 24. Rows 14 and 25
        // check that the outward-rounded bounds do not add a line.
        EXPECT_EQ(ten.at(x, 15), want) << x;
        EXPECT_EQ(ten.at(x, 24), want) << x;
        EXPECT_EQ(ten.at(x, 25), kRasterBackground) << x;
        EXPECT_EQ(ten.at(x, 14), kRasterBackground) << x;
    }

    // 140 × 10, fourteen cells: the point comes from cell 11, "-" from 10.
    Canvas fourteen(100, 40, kRasterBackground);
    draw_digit_strip(fourteen.layer(), cell_strip(140, 10, 14), 50.0f, 20.0f, 1.0f, "-2.5");
    // The four characters start at columns 30, 40, 50 and 60; column 69 is the last one of the
    // "5".
    EXPECT_EQ(fourteen.at(30, 20), cell_color(10));
    EXPECT_EQ(fourteen.at(40, 20), cell_color(2));
    EXPECT_EQ(fourteen.at(55, 20), cell_color(11));
    EXPECT_EQ(fourteen.at(69, 20), cell_color(5));

    // Too narrow for ten cells, or too small: nothing.
    const PanelBitmap none[] = {cell_strip(60, 10, 6), solid_bitmap(9, 1, pack_color(255, 0, 0)),
                                solid_bitmap(30, 1, pack_color(255, 0, 0)), solid_bitmap(0, 0, 0)};
    // The strips fail for different reasons: 60 × 10 is under 7 heights wide, 30 × 1 is wide
    // enough but only one row high, 9 × 1 is too small both ways, and the last is empty.
    for (const auto& strip : none) {
        Canvas cv(100, 40, kRasterBackground);
        draw_digit_strip(cv.layer(), strip, 50.0f, 20.0f, 1.0f, "0123");
        EXPECT_EQ(cv.copy(), Canvas(100, 40, kRasterBackground).copy()) << strip.width;
    }
}

TEST(PanelRaster, StripsEqualLiteralRules) {
    // Ten cells, fourteen cells, and 75 × 7, which has ten cells of 7 columns with 5 columns left
    // over.
    const PanelBitmap digit_strips[] = {noise_bitmap(100, 10, 11), noise_bitmap(140, 10, 12), noise_bitmap(75, 7, 13)};
    const float scales[] = {1.0f, 0.5f, 1.7f, 2.0f, 0.0f, -1.0f};
    const std::pair<float, float> centres[] = {{40.0f, 20.0f}, {40.3f, 19.6f}, {2.0f, 38.5f}, {90.0f, 2.0f}};
    for (const auto& strip : digit_strips)
        for (float scale : scales)
            for (const auto& [cx, cy] : centres) {
                Canvas got(80, 40, kRasterBackground), want(80, 40, kRasterBackground);
                // The "x" has no glyph in any strip, while "-" and "." have one only in the
                // fourteen-cell strip, so the gaps differ between strips. At centre 90 and scale 1
                // the text still reaches into the layer from column 50 or further right.
                draw_digit_strip(got.layer(), strip, cx, cy, scale, "-12.50x9");
                ref_digit_strip(want, strip, cx, cy, scale, "-12.50x9");
                ASSERT_EQ(got.copy(), want.copy()) << strip.width << " " << scale << " " << cx << "," << cy << ": "
                                                   << first_difference(got, want);
            }

    const PanelBitmap frame_strip = noise_bitmap(30, 7, 14);
    // More frames than columns: one-column frames, those from column 30 on
    // outside the bitmap.
    const std::uint64_t frames[][2] = {{0, 3}, {2, 3}, {1, 4}, {9, 3}, {5, 40}, {29, 40}, {30, 40}, {31, 40}, {0, 1}};
    for (const auto& [frame, count] : frames)
        for (float scale : scales)
            for (const auto& [cx, cy] : centres) {
                Canvas got(80, 40, kRasterBackground), want(80, 40, kRasterBackground);
                blit_strip_frame(got.layer(), frame_strip, cx, cy, scale, frame, count);
                ref_strip_frame(want, frame_strip, cx, cy, scale, frame, count);
                ASSERT_EQ(got.copy(), want.copy()) << frame << "/" << count << " " << scale << " " << cx << ","
                                                   << cy << ": " << first_difference(got, want);
            }
}

TEST(PanelRaster, StripFramePastTheEndIsTheLastFrame) {
    const PanelBitmap strip = cell_strip(40, 10, 4);
    Canvas last(40, 40, kRasterBackground);
    blit_strip_frame(last.layer(), strip, 20.0f, 20.0f, 1.0f, 3, 4);
    EXPECT_EQ(last.at(20, 20), cell_color(3));
    // The largest 64-bit value also catches code that multiplies by the frame width before
    // clamping, because that product wraps.
    for (std::uint64_t frame : {std::uint64_t{4}, std::uint64_t{1000}, ~std::uint64_t{0}}) {
        Canvas cv(40, 40, kRasterBackground);
        blit_strip_frame(cv.layer(), strip, 20.0f, 20.0f, 1.0f, frame, 4);
        EXPECT_EQ(cv.copy(), last.copy()) << frame;
    }
}

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

TEST(PanelRaster, FillRectCutsToTheLayer) {
    Canvas cv(10, 8, kRasterBackground);
    // Right and bottom are exclusive: with right = 3 the fill ends at column 2. Left and bottom
    // lie outside the layer and have to be cut to it.
    fill_rect(cv.layer(), -5, 6, 3, 100, pack_color(1, 2, 3, 4));
    fill_rect(cv.layer(), 7, 2, 5, 4, pack_color(9, 9, 9));  // right < left: nothing
    // From the smallest to the largest int32 the width does not fit in 32 bits, so a subtraction
    // in that type would overflow.
    fill_rect(cv.layer(), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
              std::numeric_limits<std::int32_t>::max(), 0, pack_color(9, 9, 9));  // no rows
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 10; ++x)
            EXPECT_EQ(cv.at(x, y), (x < 3 && y >= 6) ? pack_color(1, 2, 3, 4) : kRasterBackground) << x << "," << y;
    EXPECT_TRUE(cv.guards_intact());
}

// The clip's pixels on the side of the line a bitmap's upper half takes get
// the first colour, the rest the second; a quarter turn clockwise brings
// that side to the right. The lit form tints each colour and leaves the
// sides whose colour a lit blit would not draw.
TEST(PanelRaster, HorizonDiscSplitsTheClipAtTheLine) {
    const PackedColor sky = pack_color(40, 130, 215), ground = pack_color(140, 88, 42), dark = pack_color(20, 30, 40);
    const ClipCircle clip{10.0f, 10.0f, 6.0f};
    // Integer form of the circle test, with pixels exactly on radius 6 counted as inside.
    const auto inside = [&](std::int32_t x, std::int32_t y) { return (x - 10) * (x - 10) + (y - 10) * (y - 10) <= 36; };
    struct Case {
        float angle_deg;
        // A plain function pointer suffices because the lambdas in the table capture nothing; the
        // line's position is written into them and must match the (10, 12) passed below.
        bool (*above)(std::int32_t x, std::int32_t y);  // of the line through (10, 12)
    };
    const Case cases[] = {{0.0f, [](std::int32_t, std::int32_t y) { return y < 12; }},
                          {90.0f, [](std::int32_t x, std::int32_t) { return x > 10; }},
                          {180.0f, [](std::int32_t, std::int32_t y) { return y > 12; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle_deg);
        Canvas base(20, 20, kRasterBackground), lit(20, 20, kRasterBackground);
        const float angle = c.angle_deg * std::numbers::pi_v<float> / 180.0f;
        fill_horizon_disc(base.layer(), clip, 10.0f, 12.0f, angle, sky, ground);
        fill_horizon_disc_lit(lit.layer(), clip, 10.0f, 12.0f, angle, sky, dark, pack_color(255, 128, 0));
        for (std::int32_t y = 0; y < 20; ++y)
            for (std::int32_t x = 0; x < 20; ++x) {
                const bool in = inside(x, y), up = c.above(x, y);
                // The float sine and cosine of 90 and 180 degrees are not exactly 0 or ±1, so a
                // pixel on the line may fall to either colour.
                if (c.angle_deg == 90.0f ? x == 10 : y == 12) continue;  // on the line: either side
                EXPECT_EQ(base.at(x, y), !in ? kRasterBackground : up ? sky : ground) << x << "," << y;
                // The sky is tinted to 130 · 128 / 255 = 65 in green and to 0 in blue. The other
                // side's brightest channel is 40, below the lit threshold of 55, so those pixels
                // keep the background.
                EXPECT_EQ(lit.at(x, y), in && up ? pack_color(40, 65, 0) : kRasterBackground) << x << "," << y;
            }
        EXPECT_TRUE(base.guards_intact() && lit.guards_intact());
    }
}

// ---------------------------------------------------------------------------
// Hostile numbers
// ---------------------------------------------------------------------------

// Every primitive with non-finite and far-away numbers, on empty and odd
// bitmaps: nothing written outside the layer (guards, sanitizers) and every
// call returns.
TEST(PanelRaster, HostileNumbersNeverWriteOutsideTheLayer) {
    // The first float above the int32 range; a plain cast of it to int32 would be undefined
    // behaviour.
    const float big = 2147483648.0f;  // 2^31
    const float values[] = {kRasterNan, kRasterInf, -kRasterInf, big, -big, 1e30f, -1e30f, 0.0f, 12.5f, -0.0f};
    const PanelBitmap bitmaps[] = {noise_bitmap(9, 7, 21), noise_bitmap(140, 10, 22), PanelBitmap{0, 5, {}},
                                   PanelBitmap{5, 0, {}}, PanelBitmap{}};
    // One canvas serves all combinations, as no picture is compared here; damage to the guards by
    // any call remains visible until the check at the end.
    Canvas cv(33, 21, kRasterBackground);
    const PanelLayer layer = cv.layer();
    for (float a : values)
        for (float b : values) {
            for (const auto& bitmap : bitmaps) {
                blit_rotated(layer, bitmap, a, b, a, b, b, a, std::nullopt);
                blit_rotated(layer, bitmap, 16, 10, a, b, 0, 0, ClipCircle{a, b, a});
                blit_rotated_lit(layer, bitmap, a, b, b, a, 0, a, ClipCircle{16, 10, b}, 0xffffffffu);
                blit_rotated_lit(layer, bitmap, 16, 10, a, b, 0, 0, std::nullopt, 0xffffffffu);
                draw_digit_strip(layer, bitmap, a, b, a, "12.5-");
                // Where char is signed the first two bytes are negative, so using them as a cell
                // index without a range check would read before the bitmap. The space also ends
                // the hex escape, which would otherwise absorb the 7.
                draw_digit_strip(layer, bitmap, 16, 10, b, "\xff\x80 7");
                blit_strip_frame(layer, bitmap, a, b, b, ~std::uint64_t{0}, 3);
                // With the largest count each frame is one column wide, and the clamped frame
                // starts far beyond the bitmap's last column.
                blit_strip_frame(layer, bitmap, 16, 10, a, ~std::uint64_t{0}, ~std::uint64_t{0});
            }
            draw_needle(layer, a, b, a, b, pack_color(1, 2, 3));
            draw_needle(layer, 16, 10, a, b, pack_color(1, 2, 3));
            draw_needle(layer, a, 10, kRasterInf, b, pack_color(1, 2, 3));
            draw_line(layer, a, b, 16, 10, pack_color(1, 2, 3));
            // Opposite ends double the distance, so finite inputs too give spans beyond int32.
            draw_line(layer, -a, b, a, -b, pack_color(1, 2, 3));
            fill_horizon_disc(layer, ClipCircle{a, b, a}, b, a, b, pack_color(1, 2, 3), pack_color(4, 5, 6));
            fill_horizon_disc_lit(layer, ClipCircle{16, 10, b}, a, b, a, pack_color(91, 2, 3), pack_color(4, 95, 6),
                                  0xffffffffu);
        }
    EXPECT_TRUE(cv.guards_intact());

    // An empty layer takes every call too.
    Canvas empty(0, 0);
    draw_needle(empty.layer(), 0, 0, 50, 1, pack_color(1, 2, 3));
    blit_rotated(empty.layer(), bitmaps[0], 0, 0, 1, 0, 0, 0);
    draw_line(empty.layer(), -5, -5, 5, 5, pack_color(1, 2, 3));
    EXPECT_TRUE(empty.guards_intact());
}

TEST(PanelRasterDeath, MisuseAsserts) {
    Canvas cv(8, 8);
    const PanelBitmap strip = noise_bitmap(8, 2, 1);
    // The parentheses are escaped because the expected text is a regular expression. The call runs
    // in a child process, so the canvas stays usable for the checks that follow.
    EXPECT_DEATH(blit_strip_frame(cv.layer(), strip, 4, 4, 1, 0, 0), "blit_strip_frame\\(\\): frame count");
    PanelLayer short_layer = cv.layer();
    // An 8 × 8 layer needs 256 bytes; cutting the span to 10 breaks the rule that the pixel count
    // matches the stated size. The 4 × 4 bitmap below, with 8 of its 64 bytes, does the same for
    // bitmaps.
    short_layer.pixels = short_layer.pixels.first(10);
    EXPECT_DEATH(fill_rect(short_layer, 0, 0, 8, 8, 0), "fill_rect\\(\\): layer pixels");
    PanelBitmap short_bitmap = noise_bitmap(4, 4, 1);
    short_bitmap.pixels.resize(8);
    EXPECT_DEATH(blit_rotated(cv.layer(), short_bitmap, 4, 4, 1, 0, 0, 0), "blit_rotated\\(\\): bitmap pixels");
}

}  // namespace
}  // namespace corvane
