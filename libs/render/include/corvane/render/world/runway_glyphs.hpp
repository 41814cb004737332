#pragma once
// Runway designators (16L, 34C, 9R …) painted as block characters of
// straight strokes, one character per call.
//
// Characters: the digits '0' … '9' and the letters 'C', 'L' and 'R'; any
// other character (lower case included: callers upper-case designators)
// draws nothing, so its slot in the text stays empty.
//
// Glyph box: the point (u, v), u across 0..W and v along 0..H, lies at
// origin + u · across + v · along, lifted 0.046 m above the origin. `origin`
// is the glyph's lower-left corner as read, `along` points from its foot to
// its top, `across` from left to right; both are expected to be horizontal
// unit vectors at right angles and are used as given (swapping them or
// reversing `across` mirrors the glyph).
//
// Strokes are axis-aligned rectangles in (u, v), t = max(0.22 W, 0.7) m
// thick, each one MeshBuilder::push_quad with the corners (umin, vmin),
// (umax, vmin), (umax, vmax), (umin, vmax). Strokes of one glyph overlap
// where they meet; 'R' has no diagonal but a block leg 0.35 W wide.
#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/render/world/mesh_builder.hpp"

namespace corvane {

// Height of the painted strokes above the glyph origin, metres.
inline constexpr float kDesignatorLiftM = 0.046f;

// Appends the 2 to 5 stroke quads of `character` in `color` to `mesh`, or
// nothing for a character without a glyph.
void runway_designator_glyph(MeshBuilder& mesh, const Rgba& color, char32_t character, const Vec3& origin,
                             const Vec3& along, const Vec3& across, float width_m, float height_m);

}  // namespace corvane
