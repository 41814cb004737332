// The panel's raster primitives. Every float operation is done in 32-bit
// floats in the order the drawing rules give, so the pictures are the same on
// every machine; the loops only hoist terms that depend on one coordinate
// (per-column terms into a small table, per-row terms out of the inner loop)
// and bound the stepping of paths, never change a pixel's value.
#include "corvane/panel/panel_raster.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corvane/formats/numeric.hpp"
#include "panel_pixels.hpp"

namespace corvane {

namespace {

using i64 = std::int64_t;

// ---------------------------------------------------------------------------
// Rule constants
// ---------------------------------------------------------------------------
constexpr unsigned kOpaque = 255;
constexpr unsigned kRasterLitMinAlpha = 16;
constexpr unsigned kLitMinChannel = 55;
constexpr unsigned kStripMinAlpha = 16;
constexpr float kFrameMinAlpha = 0.02f;
constexpr i64 kNeedleMinSteps = 9;     // fewer steps than this ...
constexpr i64 kNeedleShortSteps = 8;   // ... become this many
constexpr std::uint32_t kStripMinWidth = 10;
constexpr std::uint32_t kStripMinHeight = 2;
constexpr std::uint64_t kFullStripAspect = 11;   // width ≥ 11 × height: 14 cells
constexpr std::uint64_t kDigitStripAspect = 7;   // width ≥ 7 × height: 10 cells
constexpr std::uint32_t kFullStripCells = 14;
constexpr std::uint32_t kDigitStripCells = 10;
constexpr std::uint32_t kMinusCell = 10;
constexpr std::uint32_t kPointCell = 11;

// Columns whose per-column terms are tabled at once by the rotated blits.
constexpr int kColumnTile = 256;

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------
// Float → integer by the program's rule (32-bit, saturating, NaN → 0),
// widened so that box and span arithmetic cannot overflow.
i64 trunc_i(float v) { return saturating_cast<std::int32_t>(v); }
i64 floor_i(float v) { return saturating_cast<std::int32_t>(std::floor(v)); }
i64 ceil_i(float v) { return saturating_cast<std::int32_t>(std::ceil(v)); }
i64 round_i(float v) { return round_half_away<std::int32_t>(v); }

// floor(v) for v known to lie in [−2^31, 2^32): one truncation and a fix-up
// instead of a library call in the per-pixel loops.
i64 floor_small(float v) {
    auto i = static_cast<i64>(v);
    if (static_cast<float>(i) > v) --i;
    return i;
}

// round(v), halves away from zero, for v known to lie in (−0.5, 2^32).
i64 round_small(float v) {
    auto i = static_cast<i64>(v);
    if (v - static_cast<float>(i) >= 0.5f) ++i;
    return i;
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------
using panel::pixel_at;
using panel::put_color;

const std::uint8_t* source_at(const PanelBitmap& bitmap, i64 x, i64 y) {
    return bitmap.pixels.data() + 4 * (y * static_cast<i64>(bitmap.width) + x);
}

// Integer source-over of (r, g, b) with alpha 1..255, rounded down; the
// destination becomes opaque.
void blend_over(std::uint8_t* dst, unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a == kOpaque) {
        dst[0] = static_cast<std::uint8_t>(r);
        dst[1] = static_cast<std::uint8_t>(g);
        dst[2] = static_cast<std::uint8_t>(b);
    } else {
        const unsigned keep = kOpaque - a;
        dst[0] = static_cast<std::uint8_t>((r * a + dst[0] * keep) / kOpaque);
        dst[1] = static_cast<std::uint8_t>((g * a + dst[1] * keep) / kOpaque);
        dst[2] = static_cast<std::uint8_t>((b * a + dst[2] * keep) / kOpaque);
    }
    dst[3] = kOpaque;
}

// ---------------------------------------------------------------------------
// Rotated blits
// ---------------------------------------------------------------------------
// Inclusive pixel box; empty when x0 > x1 or y0 > y1.
struct Box {
    i64 x0, y0, x1, y1;
    bool empty() const { return x0 > x1 || y0 > y1; }
};

// The square of half-side R + 1 around the truncated centre, cut to the
// layer; R comes from the unclamped scale.
Box rotated_box(const PanelLayer& layer, const PanelBitmap& bitmap, float fx, float fy, float scale) {
    const float half_w = scale * static_cast<float>(bitmap.width) / 2.0f;
    const float half_h = scale * static_cast<float>(bitmap.height) / 2.0f;
    const i64 reach = ceil_i(std::sqrt(half_w * half_w + half_h * half_h));
    const i64 cx = trunc_i(fx), cy = trunc_i(fy);
    return {std::max<i64>(cx - reach - 1, 0), std::max<i64>(cy - reach - 1, 0),
            std::min<i64>(cx + reach + 1, layer.width - 1), std::min<i64>(cy + reach + 1, layer.height - 1)};
}

// Placement shared by both rotated blits: visits the box (cut to the clip's
// square) row by row and hands `shade` the source coordinates (u, v) of
// every pixel inside the clip circle, with the pixel's bytes.
// u = cos·dx + sin·dy + w/2 and v = cos·dy − sin·dx + h/2 with dx, dy the
// pixel's offset from the centre over the scale: the cos·dx and sin·dx terms
// are tabled per column, the dy terms taken once per row, each still the
// same float operation.
template <class Shade>
void for_each_rotated_pixel(const PanelLayer& layer, const PanelBitmap& bitmap, float x, float y, float scale,
                            float angle_rad, float offset_x, float offset_y, const std::optional<ClipCircle>& clip,
                            Shade&& shade) {
    if (bitmap.width == 0 || bitmap.height == 0) return;
    const float fx = x + offset_x, fy = y + offset_y;
    Box box = rotated_box(layer, bitmap, fx, fy, scale);
    if (clip) {
        // No pixel beyond the clip's square (and a pixel's margin) passes it.
        box.x0 = std::max(box.x0, floor_i(clip->center_x - clip->radius) - 1);
        box.x1 = std::min(box.x1, ceil_i(clip->center_x + clip->radius) + 1);
        box.y0 = std::max(box.y0, floor_i(clip->center_y - clip->radius) - 1);
        box.y1 = std::min(box.y1, ceil_i(clip->center_y + clip->radius) + 1);
    }
    if (box.empty()) return;
    const float s = std::max(scale, kMinBlitScale);
    const float sin_a = std::sin(angle_rad), cos_a = std::cos(angle_rad);
    const float half_w = static_cast<float>(bitmap.width) / 2.0f;
    const float half_h = static_cast<float>(bitmap.height) / 2.0f;
    const float radius_sq = clip ? clip->radius * clip->radius : 0.0f;

    std::array<float, kColumnTile> cos_dx, sin_dx, clip_dx_sq;  // first n entries set per tile
    for (i64 tile_x = box.x0; tile_x <= box.x1; tile_x += kColumnTile) {
        const auto n = static_cast<int>(std::min<i64>(kColumnTile, box.x1 - tile_x + 1));
        for (int i = 0; i < n; ++i) {
            const auto px = static_cast<float>(tile_x + i);
            const float dx = (px - fx) / s;
            cos_dx[static_cast<std::size_t>(i)] = cos_a * dx;
            sin_dx[static_cast<std::size_t>(i)] = sin_a * dx;
            if (clip) {
                const float cdx = px - clip->center_x;
                clip_dx_sq[static_cast<std::size_t>(i)] = cdx * cdx;
            }
        }
        for (i64 py = box.y0; py <= box.y1; ++py) {
            const auto pyf = static_cast<float>(py);
            const float dy = (pyf - fy) / s;
            const float sin_dy = sin_a * dy, cos_dy = cos_a * dy;
            std::uint8_t* row = pixel_at(layer, tile_x, py);
            if (clip) {
                const float cdy = pyf - clip->center_y;
                const float clip_dy_sq = cdy * cdy;
                for (int i = 0; i < n; ++i) {
                    const auto k = static_cast<std::size_t>(i);
                    if (!(clip_dx_sq[k] + clip_dy_sq <= radius_sq)) continue;
                    shade((cos_dx[k] + sin_dy) + half_w, (cos_dy - sin_dx[k]) + half_h, row + 4 * k);
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    const auto k = static_cast<std::size_t>(i);
                    shade((cos_dx[k] + sin_dy) + half_w, (cos_dy - sin_dx[k]) + half_h, row + 4 * k);
                }
            }
        }
    }
}

// Four lanes for the four channels of a pixel: each lane does exactly the
// scalar float operations of its channel.
using Lanes = float __attribute__((vector_size(16)));
using LaneInts = std::int32_t __attribute__((vector_size(16)));
using LaneBytes = std::uint8_t __attribute__((vector_size(4)));

// The four bytes at p as four floats.
Lanes load_lanes(const std::uint8_t* p) {
#if defined(__SSE2__)
    std::int32_t word;
    std::memcpy(&word, p, sizeof word);
    const __m128i zero = _mm_setzero_si128();
    const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    return reinterpret_cast<Lanes>(_mm_cvtepi32_ps(wide));
#else
    LaneBytes bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return __builtin_convertvector(__builtin_convertvector(bytes, LaneInts), Lanes);
#endif
}

// The bilinear sample of blit_rotated at source coordinates (u, v), blended
// over the destination where its alpha is above 0.
class BilinearShade {
public:
    explicit BilinearShade(const PanelBitmap& bitmap)
        : bitmap_(bitmap),
          last_x_(static_cast<i64>(bitmap.width) - 1),
          last_y_(static_cast<i64>(bitmap.height) - 1),
          max_sx_(static_cast<float>(bitmap.width) - 0.5f),
          max_sy_(static_cast<float>(bitmap.height) - 0.5f) {}

    void operator()(float u, float v, std::uint8_t* dst) const {
        const float sx = u - 0.5f, sy = v - 0.5f;
        if (!(sx >= -0.5f && sx <= max_sx_ && sy >= -0.5f && sy <= max_sy_)) return;
        const i64 floor_x = floor_small(sx), floor_y = floor_small(sy);
        const float tx = std::clamp(sx - static_cast<float>(floor_x), 0.0f, 1.0f);
        const float ty = std::clamp(sy - static_cast<float>(floor_y), 0.0f, 1.0f);
        const i64 x0 = std::clamp<i64>(floor_x, 0, last_x_), y0 = std::clamp<i64>(floor_y, 0, last_y_);
        const i64 x1 = std::min(x0 + 1, last_x_), y1 = std::min(y0 + 1, last_y_);
        const float w00 = (1.0f - tx) * (1.0f - ty), w10 = tx * (1.0f - ty);
        const float w01 = (1.0f - tx) * ty, w11 = tx * ty;
        const Lanes sum = w00 * load_lanes(source_at(bitmap_, x0, y0)) + w10 * load_lanes(source_at(bitmap_, x1, y0)) +
                          w01 * load_lanes(source_at(bitmap_, x0, y1)) + w11 * load_lanes(source_at(bitmap_, x1, y1));
        // Round half up (the sums are never negative), cap at 255.
        LaneInts c = __builtin_convertvector(sum, LaneInts);
        c -= (sum - __builtin_convertvector(c, Lanes)) >= 0.5f;
        c = c > static_cast<std::int32_t>(kOpaque) ? static_cast<std::int32_t>(kOpaque) : c;
        const auto a = static_cast<unsigned>(c[3]);
        if (a == 0) return;
        blend_over(dst, static_cast<unsigned>(c[0]), static_cast<unsigned>(c[1]), static_cast<unsigned>(c[2]), a);
    }

private:
    const PanelBitmap& bitmap_;
    i64 last_x_, last_y_;
    float max_sx_, max_sy_;
};

// The nearest sample of blit_rotated_lit at (u, v): bright, fairly opaque
// pixels only, each channel times the tint's, blended over the destination.
class LitShade {
public:
    LitShade(const PanelBitmap& bitmap, PackedColor tint)
        : bitmap_(bitmap),
          w_(static_cast<i64>(bitmap.width)),
          h_(static_cast<i64>(bitmap.height)),
          wf_(static_cast<float>(bitmap.width)),
          hf_(static_cast<float>(bitmap.height)),
          tint_{tint & 0xffu, (tint >> 8) & 0xffu, (tint >> 16) & 0xffu} {}

    void operator()(float u, float v, std::uint8_t* dst) const {
        // Cheap bounds first (they also drop NaN), then the exact rounded test.
        if (!(u > -0.5f && u < wf_ && v > -0.5f && v < hf_)) return;
        const i64 sx = round_small(u), sy = round_small(v);
        if (sx >= w_ || sy >= h_) return;
        const std::uint8_t* p = source_at(bitmap_, sx, sy);
        const unsigned a = p[3];
        if (a < kRasterLitMinAlpha || std::max({p[0], p[1], p[2]}) < kLitMinChannel) return;
        const unsigned keep = kOpaque - a;
        for (std::size_t c = 0; c < 3; ++c)
            dst[c] = static_cast<std::uint8_t>((p[c] * tint_[c] / kOpaque * a + dst[c] * keep) / kOpaque);
        dst[3] = kOpaque;
    }

private:
    const PanelBitmap& bitmap_;
    i64 w_, h_;
    float wf_, hf_;
    std::array<unsigned, 3> tint_;
};

// ---------------------------------------------------------------------------
// Stepped paths
// ---------------------------------------------------------------------------
// First index in [lo, hi) where `pred` is false, for a predicate that is
// true on a prefix of the range; hi when it is true throughout.
template <class Pred>
i64 first_false(i64 lo, i64 hi, Pred pred) {
    while (lo < hi) {
        const i64 mid = lo + (hi - lo) / 2;
        if (pred(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The points (round(base_x + slope_x·g(i)), round(base_y + slope_y·g(i))) for
// i = 0 … last, with g non-decreasing: each coordinate is then monotone in i
// (a NaN term gives the constant 0), so the steps whose point lies in
// [x_lo, x_hi] × [y_lo, y_hi] form one run, found by bisection, and equal
// points form runs too. `put(x, y)` gets every point of the run once per
// change of point, in order; repeating an equal point would write the same
// pixels again. A path of 2^31 steps far outside the layer thus costs a few
// dozen evaluations, and one inside about one per distinct point.
template <class G, class Put>
void step_points(float base_x, float slope_x, float base_y, float slope_y, G g, i64 last, i64 x_lo, i64 x_hi,
                 i64 y_lo, i64 y_hi, Put put) {
    const auto px = [&](i64 i) { return round_i(base_x + slope_x * g(i)); };
    const auto py = [&](i64 i) { return round_i(base_y + slope_y * g(i)); };
    i64 first = 0, end = last + 1;
    const auto narrow = [&](const auto& coord, float slope, i64 lo, i64 hi) {
        if (slope >= 0.0f) {
            first = std::max(first, first_false(0, last + 1, [&](i64 i) { return coord(i) < lo; }));
            end = std::min(end, first_false(0, last + 1, [&](i64 i) { return coord(i) <= hi; }));
        } else {
            first = std::max(first, first_false(0, last + 1, [&](i64 i) { return coord(i) > hi; }));
            end = std::min(end, first_false(0, last + 1, [&](i64 i) { return coord(i) >= lo; }));
        }
    };
    narrow(px, slope_x, x_lo, x_hi);
    narrow(py, slope_y, y_lo, y_hi);
    if (first >= end) return;

    i64 i = first, x = px(i), y = py(i);
    for (;;) {
        put(x, y);
        i64 next = i + 1;
        if (next >= end) return;
        i64 nx = px(next), ny = py(next);
        if (nx == x && ny == y) {
            next = first_false(next + 1, end, [&](i64 j) { return px(j) == x && py(j) == y; });
            if (next >= end) return;
            nx = px(next);
            ny = py(next);
        }
        i = next;
        x = nx;
        y = ny;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------

void blit_rotated(PanelLayer layer, const PanelBitmap& bitmap, float x, float y, float scale, float angle_rad,
                  float offset_x, float offset_y, std::optional<ClipCircle> clip) {
    panel::expect_layer(layer, "corvane::blit_rotated(): layer pixels must hold 4 × width × height bytes");
    panel::expect_bitmap(bitmap, "corvane::blit_rotated(): bitmap pixels must hold 4 × width × height bytes");
    for_each_rotated_pixel(layer, bitmap, x, y, scale, angle_rad, offset_x, offset_y, clip, BilinearShade(bitmap));
}

void blit_rotated_lit(PanelLayer layer, const PanelBitmap& bitmap, float x, float y, float scale, float angle_rad,
                      float offset_x, float offset_y, std::optional<ClipCircle> clip, PackedColor tint) {
    panel::expect_layer(layer, "corvane::blit_rotated_lit(): layer pixels must hold 4 × width × height bytes");
    panel::expect_bitmap(bitmap, "corvane::blit_rotated_lit(): bitmap pixels must hold 4 × width × height bytes");
    for_each_rotated_pixel(layer, bitmap, x, y, scale, angle_rad, offset_x, offset_y, clip, LitShade(bitmap, tint));
}

// ---------------------------------------------------------------------------
// Needles and readouts
// ---------------------------------------------------------------------------

void draw_needle(PanelLayer layer, float center_x, float center_y, float length, float angle_rad,
                 PackedColor color) {
    panel::expect_layer(layer, "corvane::draw_needle(): layer pixels must hold 4 × width × height bytes");
    i64 steps = trunc_i(length);
    if (steps < kNeedleMinSteps) steps = kNeedleShortSteps;
    const float sin_a = std::sin(angle_rad), cos_a = std::cos(angle_rad);
    // A point paints the 3 × 3 block around it, so points one pixel outside
    // the layer still reach it.
    step_points(center_x, cos_a, center_y, sin_a, [](i64 i) { return static_cast<float>(i); }, steps, -1,
                layer.width, -1, layer.height,
                [&](i64 x, i64 y) { panel::fill_clipped(layer, x - 1, y - 1, x + 2, y + 2, color); });
}

void draw_digit_strip(PanelLayer layer, const PanelBitmap& strip, float center_x, float center_y, float scale,
                      std::string_view text) {
    panel::expect_layer(layer, "corvane::draw_digit_strip(): layer pixels must hold 4 × width × height bytes");
    panel::expect_bitmap(strip, "corvane::draw_digit_strip(): strip pixels must hold 4 × width × height bytes");
    const std::uint32_t w = strip.width, h = strip.height;
    if (w < kStripMinWidth || h < kStripMinHeight) return;
    std::uint32_t cells = 0;
    if (w >= kFullStripAspect * h)
        cells = kFullStripCells;
    else if (w >= kDigitStripAspect * h)
        cells = kDigitStripCells;
    else
        return;
    const std::uint32_t glyph_w = std::max(w / cells, 1u);
    if (text.empty()) return;

    // Placement: cells of cw × ch layer pixels, the text centred.
    const float cell_w = static_cast<float>(glyph_w) * scale;
    const float cell_h = static_cast<float>(h) * scale;
    const float left = center_x - static_cast<float>(text.size()) * cell_w / 2.0f;
    const float top = center_y - cell_h / 2.0f;
    const i64 row0 = std::max<i64>(floor_i(top), 0);
    const i64 row1 = std::min<i64>(ceil_i(top + cell_h), layer.height - 1);
    if (row0 > row1) return;
    const float s = std::max(scale, kMinBlitScale);

    for (std::size_t k = 0; k < text.size(); ++k) {
        const char ch = text[k];
        std::uint32_t cell = 0;
        if (ch >= '0' && ch <= '9')
            cell = static_cast<std::uint32_t>(ch - '0');
        else if (ch == '-' && cells == kFullStripCells)
            cell = kMinusCell;
        else if (ch == '.' && cells == kFullStripCells)
            cell = kPointCell;
        else
            continue;  // the cell stays empty but keeps its place
        const float gx = left + static_cast<float>(k) * cell_w;
        const i64 col0 = std::max<i64>(floor_i(gx), 0);
        const i64 col1 = std::min<i64>(ceil_i(gx + cell_w), layer.width - 1);
        const i64 cell_x = static_cast<i64>(cell) * glyph_w;
        for (i64 py = row0; py <= row1; ++py) {
            const i64 src_row = floor_i((static_cast<float>(py) - top) / s);
            if (src_row < 0 || src_row >= static_cast<i64>(h)) continue;
            for (i64 px = col0; px <= col1; ++px) {
                const i64 src_col = floor_i((static_cast<float>(px) - gx) / s);
                if (src_col < 0 || src_col >= static_cast<i64>(glyph_w)) continue;
                const std::uint8_t* p = source_at(strip, cell_x + src_col, src_row);
                if (p[3] < kStripMinAlpha) continue;
                blend_over(pixel_at(layer, px, py), p[0], p[1], p[2], p[3]);
            }
        }
    }
}

void blit_strip_frame(PanelLayer layer, const PanelBitmap& strip, float center_x, float center_y, float scale,
                      std::uint64_t frame, std::uint64_t frame_count) {
    panel::expect_layer(layer, "corvane::blit_strip_frame(): layer pixels must hold 4 × width × height bytes");
    panel::expect_bitmap(strip, "corvane::blit_strip_frame(): strip pixels must hold 4 × width × height bytes");
    CORVANE_GL_EXPECT(frame_count >= 1, "corvane::blit_strip_frame(): frame count must be at least 1");
    const std::uint64_t w = strip.width, h = strip.height;
    if (w == 0 || h == 0) return;

    // Frame: a strip with more frames than columns has 1-column frames, and
    // those past its right edge lie outside the bitmap: nothing to draw.
    const std::uint64_t frame_w = std::max<std::uint64_t>(w >= frame_count ? w / frame_count : 0, 1);
    const std::uint64_t used = std::min(frame, frame_count - 1);
    if (used >= w) return;
    // ≤ (w − 1) · w; the frame's columns then end inside the strip, since
    // either frame_w · frame_count ≤ w or the frames are one column wide.
    const auto first_col = static_cast<i64>(used * frame_w);

    // Target rectangle, centred; only its part inside the layer is visited.
    const i64 target_w = std::max<i64>(round_i(static_cast<float>(frame_w) * scale), 1);
    const i64 target_h = std::max<i64>(round_i(static_cast<float>(h) * scale), 1);
    const i64 left = round_i(center_x - static_cast<float>(target_w) / 2.0f);
    const i64 top = round_i(center_y - static_cast<float>(target_h) / 2.0f);
    const i64 i0 = std::max<i64>(0, -top), i1 = std::min<i64>(target_h, layer.height - top);
    const i64 j0 = std::max<i64>(0, -left), j1 = std::min<i64>(target_w, layer.width - left);
    const auto source_index = [scale](i64 t, i64 last) {
        const i64 q = std::max<i64>(trunc_i(static_cast<float>(t) / scale), 0);
        return std::min(q, last);
    };
    for (i64 i = i0; i < i1; ++i) {
        const i64 src_row = source_index(i, static_cast<i64>(h) - 1);
        for (i64 j = j0; j < j1; ++j) {
            const i64 src_col = source_index(j, static_cast<i64>(frame_w) - 1);
            const std::uint8_t* p = source_at(strip, first_col + src_col, src_row);
            const float a = static_cast<float>(p[3]) / 255.0f;
            if (a < kFrameMinAlpha) continue;
            std::uint8_t* dst = pixel_at(layer, left + j, top + i);
            for (int c = 0; c < 3; ++c) {
                const float mixed = static_cast<float>(dst[c]) * (1.0f - a) + static_cast<float>(p[c]) * a;
                dst[c] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
            }
            dst[3] = kOpaque;
        }
    }
}

// ---------------------------------------------------------------------------
// Lines and rectangles
// ---------------------------------------------------------------------------

void draw_line(PanelLayer layer, float x1, float y1, float x2, float y2, PackedColor color) {
    draw_line(layer, x1, y1, x2, y2, color, PanelRect{0, 0, layer.width, layer.height});
}

void draw_line(PanelLayer layer, float x1, float y1, float x2, float y2, PackedColor color, const PanelRect& clip) {
    panel::expect_layer(layer, "corvane::draw_line(): layer pixels must hold 4 × width × height bytes");
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    const i64 x_lo = std::max(clip.left, 0), x_hi = std::min(clip.right, layer.width) - i64{1};
    const i64 y_lo = std::max(clip.top, 0), y_hi = std::min(clip.bottom, layer.height) - i64{1};
    if (x_lo > x_hi || y_lo > y_hi) return;
    const float dx = x2 - x1, dy = y2 - y1;
    const i64 steps = std::max<i64>(ceil_i(std::max(std::fabs(dx), std::fabs(dy))), 1);
    const auto steps_f = static_cast<float>(steps);
    step_points(x1, dx, y1, dy, [steps_f](i64 i) { return static_cast<float>(i) / steps_f; }, steps, x_lo, x_hi, y_lo,
                y_hi, [&](i64 x, i64 y) { put_color(pixel_at(layer, x, y), color); });
}

void fill_rect(PanelLayer layer, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
               PackedColor color) {
    panel::expect_layer(layer, "corvane::fill_rect(): layer pixels must hold 4 × width × height bytes");
    panel::fill_clipped(layer, left, top, right, bottom, color);
}

void fill_horizon_disc(PanelLayer layer, const ClipCircle& clip, float x, float y, float angle_rad,
                       PackedColor above, PackedColor below) {
    panel::expect_layer(layer, "corvane::fill_horizon_disc(): layer pixels must hold 4 × width × height bytes");
    const bool draw_above = above >> 24 != 0, draw_below = below >> 24 != 0;
    if (!std::isfinite(clip.center_x) || !std::isfinite(clip.center_y) || !std::isfinite(clip.radius) ||
        !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle_rad) || clip.radius < 0.0f)
        return;
    // The rows and columns that can lie inside the clip, cut to the layer.
    const i64 x0 = std::max<i64>(floor_i(clip.center_x - clip.radius), 0);
    const i64 x1 = std::min<i64>(ceil_i(clip.center_x + clip.radius), i64{layer.width} - 1);
    const i64 y0 = std::max<i64>(floor_i(clip.center_y - clip.radius), 0);
    const i64 y1 = std::min<i64>(ceil_i(clip.center_y + clip.radius), i64{layer.height} - 1);
    if (x0 > x1 || y0 > y1) return;
    const float sin_a = std::sin(angle_rad), cos_a = std::cos(angle_rad);
    const float radius_sq = clip.radius * clip.radius;
    const auto fill_span = [&](i64 from, i64 to, i64 py, bool is_above) {
        if (is_above ? draw_above : draw_below)
            panel::fill_clipped(layer, from, py, to, py + 1, is_above ? above : below);
    };
    for (i64 py = y0; py <= y1; ++py) {
        const auto pyf = static_cast<float>(py);
        const float cdy = pyf - clip.center_y;
        // A row's pixels inside the clip are one run: from the estimate, each
        // end moves to where the per-pixel test of the rotated blits changes.
        const auto inside = [&](i64 px) {
            const float cdx = static_cast<float>(px) - clip.center_x;
            return cdx * cdx + cdy * cdy <= radius_sq;
        };
        const float half = std::sqrt(std::max(radius_sq - cdy * cdy, 0.0f));
        i64 lo = std::clamp<i64>(ceil_i(clip.center_x - half), x0, x1 + 1);
        i64 hi = std::clamp<i64>(floor_i(clip.center_x + half), x0 - 1, x1);
        while (lo > x0 && inside(lo - 1)) --lo;
        while (lo <= hi && !inside(lo)) ++lo;
        while (hi < x1 && inside(hi + 1)) ++hi;
        while (hi >= lo && !inside(hi)) --hi;
        if (lo > hi) continue;
        // The bitmap's v less half its height, over the scale: negative on
        // its upper half. It changes sign at most once along the row.
        const float cos_dy = cos_a * (pyf - y);
        const auto is_above = [&](i64 px) { return cos_dy - sin_a * (static_cast<float>(px) - x) < 0.0f; };
        const bool first = is_above(lo);
        const i64 split = first_false(lo, hi + 1, [&](i64 px) { return is_above(px) == first; });
        fill_span(lo, split, py, first);
        fill_span(split, hi + 1, py, !first);
    }
}

void fill_horizon_disc_lit(PanelLayer layer, const ClipCircle& clip, float x, float y, float angle_rad,
                           PackedColor above, PackedColor below, PackedColor tint) {
    // An opaque pixel as blit_rotated_lit draws it, or nothing.
    const auto lit = [tint](PackedColor c) -> PackedColor {
        const unsigned r = c & 0xffu, g = (c >> 8) & 0xffu, b = (c >> 16) & 0xffu;
        if ((c >> 24) < kOpaque || std::max({r, g, b}) < kLitMinChannel) return 0;
        return pack_color(static_cast<std::uint8_t>(r * (tint & 0xffu) / kOpaque),
                          static_cast<std::uint8_t>(g * ((tint >> 8) & 0xffu) / kOpaque),
                          static_cast<std::uint8_t>(b * ((tint >> 16) & 0xffu) / kOpaque));
    };
    fill_horizon_disc(layer, clip, x, y, angle_rad, lit(above), lit(below));
}

}  // namespace corvane
