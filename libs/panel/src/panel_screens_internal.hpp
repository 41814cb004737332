#pragma once
// Drawing steps shared by the panel's built-in screens (the GNS units and
// the glass cockpit), in 64-bit layer coordinates so that a rectangle far
// off the panel cannot overflow on its way to the layer's edge.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "corvane/formats/numeric.hpp"
#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_raster.hpp"
#include "panel_pixels.hpp"

namespace corvane::panel {

using i64 = std::int64_t;

// Columns left … right and rows top … bottom, both inclusive, cut to the layer.
inline void box(const PanelLayer& layer, i64 left, i64 right, i64 top, i64 bottom, PackedColor color) {
    constexpr i64 last = std::numeric_limits<i64>::max() - 1;
    fill_clipped(layer, left, top, std::min(right, last) + 1, std::min(bottom, last) + 1, color);
}

// `draw_text` at a 64-bit position; a position beyond the 32-bit range is
// off every layer and draws nothing.
inline void text_at(const PanelLayer& layer, i64 x, i64 y, std::string_view text, std::uint32_t scale,
                    PackedColor color) {
    constexpr i64 lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    if (x < lo || x > hi || y < lo || y > hi) return;
    draw_text(layer, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), text, scale, color);
}

// A plain line between integer layer points.
inline void line_at(const PanelLayer& layer, i64 x0, i64 y0, i64 x1, i64 y1, PackedColor color) {
    draw_line(layer, static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
              color);
}

// clamp(v, lo, hi) that reads NaN as lo (std::clamp would pass it through).
inline float clamp_or_low(float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; }

// A heading in whole degrees 0 … 359: reduced into 0 … 360, rounded, then
// the remainder by 360 (359.6 reads 0). Not a number reads 0.
inline std::int32_t whole_degrees(float deg) {
    float reduced = std::fmod(deg, 360.0f);
    if (reduced < 0.0f) reduced += 360.0f;
    return round_half_away<std::int32_t>(reduced) % 360;
}

}  // namespace corvane::panel
