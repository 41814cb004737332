// Pixel positions and the small unblended shapes of the instrument painters.
#include <algorithm>
#include <cmath>
#include <limits>

#include "corvane/formats/numeric.hpp"
#include "corvane/panel/panel_instruments.hpp"

namespace corvane {

namespace {

// Turns float positions into saturated 32-bit pixel positions and draws small boxes, markers and
// dotted arcs in one colour. A position is truncated first and shifted afterwards, in 64 bits; the
// shapes all end in fill_box, which gives fill_rect exclusive right and bottom edges. Nothing is
// kept between calls.
constexpr std::int32_t kMarkerHalf = 3;
constexpr std::int32_t kMarkerSide = 6;

std::int32_t clamp_to_i32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int32_t shift_px(std::int32_t v, std::int32_t offset) {
    return clamp_to_i32(std::int64_t{v} + std::int64_t{offset});
}

std::int32_t panel_px(float v, std::int32_t offset) { return shift_px(saturating_cast<std::int32_t>(v), offset); }

void fill_box(PanelLayer layer, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
              PackedColor color) {
    if (width <= 0 || height <= 0) return;
    // The far edges saturate instead of wrapping: left = INT32_MAX − 2 with width 100 ends at
    // INT32_MAX, not at a negative column.
    fill_rect(layer, left, top, shift_px(left, width), shift_px(top, height), color);
}

void draw_marker(PanelLayer layer, float cx, float cy, PackedColor color) {
    // Truncating NaN to 0 would put the marker in the panel's corner.
    if (!std::isfinite(cx) || !std::isfinite(cy)) return;
    fill_box(layer, panel_px(cx, -kMarkerHalf), panel_px(cy, -kMarkerHalf), kMarkerSide, kMarkerSide, color);
}

void draw_point_arc(PanelLayer layer, float cx, float cy, float radius, float a0_rad, float a1_rad, std::uint32_t k,
                    PackedColor color) {
    draw_point_arc(layer, cx, cy, radius, a0_rad, a1_rad, k, color, PanelRect{0, 0, layer.width, layer.height});
}

void draw_point_arc(PanelLayer layer, float cx, float cy, float radius, float a0_rad, float a1_rad, std::uint32_t k,
                    PackedColor color, const PanelRect& clip) {
    const float left = static_cast<float>(std::max(clip.left, 0));
    const float top = static_cast<float>(std::max(clip.top, 0));
    const float right = static_cast<float>(std::min(clip.right, layer.width));
    const float bottom = static_cast<float>(std::min(clip.bottom, layer.height));
    const float sweep = a1_rad - a0_rad;
    // At least 1, so that k = 0 gives the one point at a0_rad; dividing by k itself would make the
    // angle 0 / 0, not a number.
    const float steps = static_cast<float>(std::max<std::uint32_t>(k, 1));
    // Both ends count, so k steps give k + 1 points. j is 64-bit because a 32-bit one could never
    // exceed the largest k and the loop would not end.
    for (std::uint64_t j = 0; j <= k; ++j) {
        const float a = a0_rad + sweep * static_cast<float>(j) / steps;
        const float px = std::round(cx + radius * std::cos(a));
        const float py = std::round(cy + radius * std::sin(a));
        if (!(px >= left && py >= top && px < right && py < bottom)) continue;  // outside, or not a number
        fill_box(layer, saturating_cast<std::int32_t>(px), saturating_cast<std::int32_t>(py), 1, 1, color);
    }
}

}  // namespace corvane
