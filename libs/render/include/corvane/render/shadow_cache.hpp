#pragma once
// What the shadow passes keep from frame to frame. Almost every caster
// (scenery: buildings, trees, parked aircraft) stands still, so each
// cascade keeps their depth in a cache map and draws it again only when it
// would come out different: the sun turned, the cascade's origin moved (it
// follows the aircraft, or the eye in the cockpit), or a still caster was
// added, removed or placed elsewhere. The
// moving casters (the aircraft) are drawn over a copy of it every frame,
// after the texels they covered the frame before are copied back from the
// cache. The depth test keeps the nearer of the two, so the map holds what
// one pass over every caster would have drawn.
//
//  - caster_fingerprint: a set of casters as one number.
//  - texel_rect: the texels a caster can cover in a cascade's map.
//  - ShadowCache: one cascade's choice of what to draw this frame.
// Pure: no GL. The renderer draws what the plans say (frame_render.cpp).
#include <cstdint>
#include <span>

#include "corvane/gpu/mat4.hpp"
#include "corvane/render/gpu_mesh.hpp"
#include "corvane/render/shadow_reach.hpp"

namespace corvane {

// One caster as the fingerprint sees it: its mesh (by the GL names of its
// buffers, its index count and box), the range drawn and where it stands.
struct CasterRecord {
    std::uint32_t vertex_buffer = 0;
    std::uint32_t index_buffer = 0;
    std::uint32_t mesh_index_count = 0;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    Aabb bounds;
    Mat4 model = kIdentityMat4;
};

// A 64-bit fingerprint of `casters` in order: any caster added, removed,
// moved, or drawn from another mesh or range gives another number (with
// the odds of a 64-bit hash).
std::uint64_t caster_fingerprint(std::span<const CasterRecord> casters);

// Texels [x0, x1) × [y0, y1) of a map; row 0 is clip y = −1, as GL stores it.
struct TexelRect {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(const TexelRect&) const = default;
};
// The smallest rectangle holding both (an empty one adds nothing).
TexelRect unite(const TexelRect& a, const TexelRect& b);

// The texels of a `map_size` map that `box` placed by `model` can cover
// through `light`, one texel wider on each side, clamped to the map. An
// empty box covers nothing; one that does not project to finite values
// may cover the whole map.
TexelRect texel_rect(const Aabb& box, const Mat4& model, const Mat4& light, std::uint32_t map_size);

// How a cascade's pass treats the still casters this frame.
enum class StillDepth : std::uint8_t {
    Kept,     // the cache holds them: copy back `restore`, then draw the moving casters
    Redrawn,  // drawn into the cache, the cache copied whole into the map, then the moving casters
    Direct,   // drawn with the moving casters straight into the cleared map; the cache is not kept
};

struct CascadePlan {
    StillDepth still = StillDepth::Redrawn;
    TexelRect restore;         // Kept: the texels the moving casters covered last frame
    bool draw_moving = true;   // false: the map already holds this frame's moving casters
};

// One cascade's memory of what its map and its cache hold. A change that
// follows a change the frame before (a cascade following a moving aircraft)
// draws straight into the map, as cheap as a frame without a cache; the
// first frame of a change, and a frame that repeats the last one when the
// cache is not kept, draw into the cache so the frames after it can keep it.
class ShadowCache {
public:
    // The plan of this frame for a cascade drawn with `light`, still
    // casters `still` and moving casters `moving`
    // (caster_fingerprint of each, the moving ones as this frame draws them).
    // Remembers them as this frame's.
    CascadePlan plan(const Mat4& light, std::uint64_t still, std::uint64_t moving);
    // The texels the moving casters covered this frame (after `plan`).
    void moving_drawn(const TexelRect& covered) { covered_ = covered; }
    // Forgets everything: the next frame redraws the cache (for a map
    // drawn into outside the frame, or lost).
    void invalidate() { *this = ShadowCache{}; }
    // The still casters' footprints (shadow_reach.hpp), which the renderer
    // fills on every frame whose plan is not Kept and reads on the others.
    ShadowReach& still_footprints() { return still_footprints_; }

private:
    bool seen_ = false;          // a frame has been planned
    bool kept_ = false;          // the cache holds the still casters of `light_`, `still_`
    bool changed_ = false;       // the last frame's still casters differed from the frame before
    Mat4 light_{};
    std::uint64_t still_ = 0;
    std::uint64_t moving_ = 0;
    TexelRect covered_{};
    ShadowReach still_footprints_;
};

}  // namespace corvane
