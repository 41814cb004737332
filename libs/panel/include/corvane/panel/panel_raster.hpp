#pragma once
// Drawing into a cockpit panel layer on the CPU: the rotated bitmap blit and
// its night-lit variant, needles, digit-strip readouts, frame strips, and the
// plain one-pixel line and solid rectangle of the screens and maps.
//
// Every primitive is a plain function without state that writes only pixels
// inside the layer (and inside the clip circle, and only from pixels inside
// the source bitmap) and never fails: bad numbers (NaN, infinities, far-away
// centres) draw less or nothing, a zero-sized bitmap draws nothing.
// Float-to-integer steps saturate (NaN gives 0); "round" is half away from
// zero. Angles are radians: 0 keeps a bitmap upright and points a needle to
// +x, positive turns clockwise on screen (y grows downwards).
//
// Sampling and blending per primitive:
//   blit_rotated      bilinear, half-pixel centres; drawn where the sampled
//                     alpha > 0; integer source-over, a copy at alpha 255
//   blit_rotated_lit  nearest (rounded); drawn where alpha ≥ 16 and the
//                     brightest channel ≥ 55; integer source-over of the
//                     colour times the tint
//   draw_digit_strip  nearest (floored); alpha ≥ 16; integer source-over
//   blit_strip_frame  nearest (truncated), unrotated; alpha / 255 ≥ 0.02;
//                     floating-point source-over, truncated
//   draw_needle, draw_line, fill_rect, fill_horizon_disc: the packed colour
//                     written unblended
// The blends set the destination alpha to 255.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "corvane/panel/panel_bitmaps.hpp"

namespace corvane {

// A panel colour packed in 32 bits: R in bits 0–7, G 8–15, B 16–23, A 24–31,
// so that it lies in memory as the bytes R, G, B, A.
using PackedColor = std::uint32_t;

constexpr PackedColor pack_color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return static_cast<PackedColor>(r) | static_cast<PackedColor>(g) << 8 | static_cast<PackedColor>(b) << 16 |
           static_cast<PackedColor>(a) << 24;
}

// A panel image being drawn: RGBA8, rows top to bottom, pixel (x, y) at byte
// 4 · (y · width + x). Lent to one call; `pixels` must hold exactly
// 4 × width × height bytes (the primitives assert it).
struct PanelLayer {
    std::span<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Layer pixels in columns left ≤ x < right and rows top ≤ y < bottom; empty
// when either range is.
struct PanelRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PanelRect&, const PanelRect&) = default;
};

// Limits drawing to the layer pixels (px, py), taken at their integer
// coordinates, with (px − center_x)² + (py − center_y)² ≤ radius².
struct ClipCircle {
    float center_x = 0.0f;
    float center_y = 0.0f;
    float radius = 0.0f;
};

// Scales below this are sampled at this scale (the reach still uses the
// given one, so a scale of 0 visits a 3 × 3 box and draws at most that).
inline constexpr float kMinBlitScale = 0.05f;

// ---------------------------------------------------------------------------
// Bitmaps
// ---------------------------------------------------------------------------

// Draws `bitmap` centred on (x + offset_x, y + offset_y), scaled by `scale`
// and turned by `angle_rad`. Visits the square of half-side R + 1 around the
// centre, R = ceil of half the scaled diagonal. The offsets only move the
// centre (the pitch shift of an attitude card, the ball of a slip
// indicator).
void blit_rotated(PanelLayer layer, const PanelBitmap& bitmap, float x, float y, float scale, float angle_rad,
                  float offset_x, float offset_y, std::optional<ClipCircle> clip = std::nullopt);

// blit_rotated for the night-lit layer: same placement, but only the bright,
// fairly opaque pixels are drawn, each channel multiplied by the tint's
// (R, G, B bytes; its alpha is unused). White keeps the bitmap's colours.
void blit_rotated_lit(PanelLayer layer, const PanelBitmap& bitmap, float x, float y, float scale, float angle_rad,
                      float offset_x, float offset_y, std::optional<ClipCircle> clip, PackedColor tint);

// ---------------------------------------------------------------------------
// Needles and readouts
// ---------------------------------------------------------------------------

// A 3-pixel-wide opaque needle from (center_x, center_y) towards angle_rad:
// n + 1 points at distance 0..n, n = trunc(length) but 8 when that is below 9.
void draw_needle(PanelLayer layer, float center_x, float center_y, float length, float angle_rad,
                 PackedColor color);

// A number drawn from the cells of a digit-strip bitmap, centred on
// (center_x, center_y). A strip at least 11 times as wide as high holds 14
// cells ("0"–"9", "-", ".", two unused), one at least 7 times as wide holds
// the ten digits; narrower strips, strips under 10 × 2 pixels and empty
// texts draw nothing. Each byte of `text` takes one cell; bytes without a
// cell leave theirs empty.
void draw_digit_strip(PanelLayer layer, const PanelBitmap& strip, float center_x, float center_y, float scale,
                      std::string_view text);

// Frame `frame` of a horizontal strip of `frame_count` equal frames, scaled
// and centred on (center_x, center_y), unrotated. A frame index past the end
// draws the last frame. `frame_count` must be at least 1.
void blit_strip_frame(PanelLayer layer, const PanelBitmap& strip, float center_x, float center_y, float scale,
                      std::uint64_t frame, std::uint64_t frame_count);

// ---------------------------------------------------------------------------
// Lines and rectangles
// ---------------------------------------------------------------------------

// One-pixel line from (x1, y1) to (x2, y2): steps = max(ceil(longer side), 1)
// and the steps + 1 rounded points between the ends, overwritten with
// `color`. No anti-aliasing. A line with a non-finite end draws nothing, and
// only the points inside the layer are stepped through, so a far-away end
// costs no more than the visible part.
void draw_line(PanelLayer layer, float x1, float y1, float x2, float y2, PackedColor color);
// The same line, drawn only where it lies inside `clip` (and the layer).
void draw_line(PanelLayer layer, float x1, float y1, float x2, float y2, PackedColor color, const PanelRect& clip);

// Overwrites columns left ≤ x < right and rows top ≤ y < bottom (cut to the
// layer) with `color`; an empty range draws nothing.
void fill_rect(PanelLayer layer, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
               PackedColor color);

// The pixels inside `clip` on either side of the line through (x, y) at
// `angle_rad`: the side that the upper half of a bitmap turned by angle_rad
// about (x, y) covers (blit_rotated) takes `above`, the other `below`, each
// written unblended like fill_rect; a colour whose alpha is 0 leaves its
// side as it is. The sky and ground behind an attitude card, so that a card
// smaller than its dial, or pitched far, still fills it. A clip or line that
// is not finite draws nothing.
void fill_horizon_disc(PanelLayer layer, const ClipCircle& clip, float x, float y, float angle_rad,
                       PackedColor above, PackedColor below);
// fill_horizon_disc for the night-lit layer: each colour times the tint's
// (R, G, B bytes), on its side only where blit_rotated_lit would draw an
// opaque pixel of that colour.
void fill_horizon_disc_lit(PanelLayer layer, const ClipCircle& clip, float x, float y, float angle_rad,
                           PackedColor above, PackedColor below, PackedColor tint);

}  // namespace corvane
