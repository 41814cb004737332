#pragma once
// Building blocks of the panel's instrument painters that are more than a
// primitive call: pixel positions from panel coordinates, the small shapes
// the electronic displays and readouts draw straight into an image, the
// transponder readout, and the value rules of the generic dataref
// instruments (key-frame lookup, counter texts, strip frames).
//
// Every drawing here overwrites pixels unblended with alpha 255 colours and
// writes only inside the layer; nothing fails.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "corvane/panel/panel_raster.hpp"

namespace corvane {

class DatarefMap;

// ---------------------------------------------------------------------------
// Positions
// ---------------------------------------------------------------------------

// trunc(v) + offset as a pixel coordinate: the truncation saturates (NaN
// gives 0) and so does the addition, so far-away instruments stay far away
// instead of wrapping round. "trunc(x) − 15" is panel_px(x, -15).
std::int32_t panel_px(float v, std::int32_t offset = 0);
// v + offset, saturating at the 32-bit limits.
std::int32_t shift_px(std::int32_t v, std::int32_t offset);

// ---------------------------------------------------------------------------
// Inline shapes (the stepped line is draw_line of panel_raster.hpp)
// ---------------------------------------------------------------------------

// The filled rectangle of `width` × `height` pixels whose top-left pixel is
// (left, top); a width or height of 0 or below draws nothing.
void fill_box(PanelLayer layer, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
              PackedColor color);

// A 6 × 6 square from (trunc(cx) − 3, trunc(cy) − 3): a deviation or bug
// marker. A centre that is not a finite number draws no marker.
void draw_marker(PanelLayer layer, float cx, float cy, PackedColor color);

// Points j = 0 … k (k + 1 of them) of the circle of `radius` around
// (cx, cy) at the angles a0 + (a1 − a0)·j / k (radians, screen angles),
// each rounded to the nearest pixel; k = 0 draws the point at a0. Points
// that are not finite numbers are skipped.
void draw_point_arc(PanelLayer layer, float cx, float cy, float radius, float a0_rad, float a1_rad, std::uint32_t k,
                    PackedColor color);
// The same points, drawn only inside `clip` (and the layer).
void draw_point_arc(PanelLayer layer, float cx, float cy, float radius, float a0_rad, float a1_rad, std::uint32_t k,
                    PackedColor color, const PanelRect& clip);

// ---------------------------------------------------------------------------
// Transponder
// ---------------------------------------------------------------------------

// The transponder readout with its top-left at (left, top): the mode word
// ("OFF " for 0, "STBY" 1, "ON  " 2, "ALT " any other), the code "{:04}"
// (at most 7777) 28 pixels right of it, and "IDNT" 56 pixels right when
// `ident` is set. Allocates nothing.
void draw_transponder(PanelLayer layer, std::int32_t left, std::int32_t top, std::uint16_t code, std::uint8_t mode,
                      bool ident);

// ---------------------------------------------------------------------------
// Generic dataref instruments
// ---------------------------------------------------------------------------

// The output of the key frames (input, output) at `v`: out_0 at or below
// in_0, out_(n−1) at or above in_(n−1), else interpolated in the first pair
// of neighbours that brackets v (out_i when their inputs are less than 1e-6
// apart), and out_(n−1) when none does (inputs not ascending). None when
// there are no key frames.
std::optional<float> key_frame_lookup(std::span<const std::pair<float, float>> key_frames, float v);

// The value a generic instrument shows for `dataref`: the stored value
// (0 included), or the name's fallback value when the store holds no such
// dataref (panel_fallback.hpp).
float generic_dataref_value(const DatarefMap& store, std::string_view dataref);

// Digits a counter shows: the digit count, 7 above 7, 1 for 0; and its
// decimals: at most digits − 1.
std::uint8_t counter_digits(std::uint8_t digit_count);
std::uint8_t counter_decimals(std::uint8_t digit_count, std::uint8_t decimal_count);

// Replaces `out` with the counter text of |value|: with decimals, zero-filled
// to digits + 1 characters ("0123.6"); without, the rounded 64-bit integer
// (saturating, NaN as 0) zero-padded to `digits` ("0057"). Longer numbers
// are not cut. Reuses `out`'s storage.
void format_counter_text(std::string& out, float value, std::uint8_t digit_count, std::uint8_t decimal_count);

// Frames of a frame strip of `width` × `height` pixels with `key_frame_count`
// key frames: the key-frame count when 2 or more; else, for a strip at least
// twice as wide as high, its width / height rounded, within 2 … 16; else 2.
std::uint64_t strip_frame_count(std::uint32_t width, std::uint32_t height, std::size_t key_frame_count);

// The frame shown for the stepped value s: round(s), 0 for NaN and below 0,
// at most frame_count − 1.
std::uint64_t strip_frame_index(float s, std::uint64_t frame_count);

}  // namespace corvane
