#pragma once
// Where a shadow cascade's map can hold a caster this frame, so a draw that
// no caster reaches can take the lit program without that cascade's taps:
// every tap there reads the cleared depth and lights the fragment fully,
// so leaving them out draws the same picture.
//
//  - ShadowReach: the footprints of a cascade's casters (with the taps'
//    reach) on its light clip square, −1..1 in x and y.
//  - LightRect, light_rect: the (x, y) footprint of a box in light clip
//    units, optionally cut to one side of a line x = c or y = c.
//  - AxisMap, slab_cuts: where the scene pass cuts its large draws along
//    the near cascade's slab axis, so each part takes only the taps that
//    a caster can reach there.
// Pure: no GL. The shadow passes mark what they draw (shadow_passes.cpp);
// the scene pass asks (frame_render.cpp).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "corvane/gpu/mat4.hpp"
#include "corvane/render/gpu_mesh.hpp"

namespace corvane {

// A rectangle of a light's clip (x, y) plane; empty when x0 > x1 or y0 > y1.
struct LightRect {
    float x0 = 1.0f, y0 = 1.0f, x1 = -1.0f, y1 = -1.0f;
    bool empty() const { return !(x0 <= x1 && y0 <= y1); }
};

// The clip (x, y) rectangle of the eight corners of `box` placed by `model`
// through the orthographic `light`. An empty box gives an empty rectangle;
// one whose corners are not finite gives the whole plane.
LightRect light_rect(const Aabb& box, const Mat4& model, const Mat4& light);

class ShadowReach {
public:
    void clear() {
        rects_.clear();
        cells_ = {};
    }
    // Adds the footprint of `box` placed by `model`, widened by `margin`
    // clip units on each side, where it meets the square.
    void add(const Aabb& box, const Mat4& model, const Mat4& light, float margin);
    void add(const LightRect& rect, float margin);
    // Whether any footprint meets `rect` (open rectangles: touching is not
    // meeting). A grid of the cells the footprints cover answers most
    // misses without looking at them.
    bool reaches(const LightRect& rect) const;
    bool empty() const { return rects_.empty(); }
    const std::vector<LightRect>& rects() const { return rects_; }

    static constexpr int kCells = 64;  // per side of the square, for a quick answer

private:
    std::vector<LightRect> rects_;                // each within the square
    std::array<std::uint64_t, kCells> cells_{};  // bit j of row i: a footprint meets cell (j, i)
};

// The far cascade's clip units along the near cascade's slab axis: both
// cascades look along the same light axes, so the slab axis (row x or y of
// the near matrix, near_slab_axis) is that row of the far matrix scaled and
// shifted: a_near = scale · a_far + offset, scale > 0.
struct AxisMap {
    int axis = 0;  // 0 x, 1 y
    float scale = 1.0f;
    float offset = 0.0f;
    float to_far(float a_near) const { return (a_near - offset) / scale; }
};
// Nullopt when `near_axis` is not a row of `light_near` parallel to the
// same row of `light_far`.
std::optional<AxisMap> axis_map(const Vec4& near_axis, const Mat4& light_near, const Mat4& light_far);

// The part of the far cascade's `rect` from `lo` to `hi` along the slab
// axis (near cascade clip units, either may be infinite), a hair narrower
// (kStretchSlack far clip units at each end) so that a stretch which ends
// where a footprint begins does not meet it through rounding: the
// footprints' margin holds more than that beyond the far taps' reach.
inline constexpr float kStretchSlack = 1e-4f;
LightRect stretch_of(const LightRect& rect, const AxisMap& map, float lo, float hi);

// The cuts of the frame's lit draws along the slab axis, in the near
// cascade's clip units, ascending: the slab's sides −1 and 1, then the ends
// outside the slab of the stretches where `far` holds a caster. Stretches
// are joined, nearest first, until at most `max_cuts` cuts remain, or one
// stretch (a joined stretch holds both, so the cuts stay on the safe side):
// never more than four cuts when `max_cuts` is less.
std::vector<float> slab_cuts(const ShadowReach& far, const AxisMap& map, std::size_t max_cuts);

}  // namespace corvane
