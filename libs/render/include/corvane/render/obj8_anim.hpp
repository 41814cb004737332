#pragma once
// OBJ8 animation walks: the draw batches and the light glows of one OBJ8
// object under the current dataref values.
//
// A part's mesh never changes; every time it is drawn, picked or outlined its
// command list is walked again:
//   ANIM_begin / ANIM_end          push / pop the matrix and the hidden flag
//   ANIM_trans, ANIM_rotate,       current ← current × transform, so nested
//   ANIM_*_begin … _key … _end     and later transforms act on vertices first
//   ANIM_hide, ANIM_show           only ever set the block's hidden flag
//   ATTR_manip_*, ATTR_cockpit*,   in force until the next command of the
//   ATTR_draw_enable/_disable      same kind, whatever the nesting
//   TRIS                           one batch with the state in force
//   LIGHT_NAMED, LIGHT_CUSTOM      one glow (the glow walk only)
// A missing dataref reads 0; an ANIM_end with no open block is ignored; an
// unclosed block changes nothing. Nothing fails and nothing is cached.
//
// Pure (no GL): the results are in the part's own coordinates; the callers
// place them with the part's offset and the aircraft's pose.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "corvane/gpu/mat4.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

class DatarefMap;
struct ObjCommand;
struct ObjModel;

// One visible TRIS command.
struct AnimBatch {
    // The ATTR_manip_* command in force when the TRIS was met: it points
    // into the walked model's command list (valid while the model lives and
    // is unchanged); null before the first manipulator and after
    // ATTR_manip_none. Never an ATTR_manip_none command.
    const ObjCommand* manipulator = nullptr;
    // Product of the transforms of the enclosing ANIM blocks, part space.
    Mat4 matrix = kIdentityMat4;
    // The range of the model's index list to draw: the TRIS range cut to the
    // list in whole triangles, so it never reaches past it and `index_count`
    // is a non-zero multiple of 3.
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    // ATTR_cockpit / ATTR_cockpit_region in force: drawn with the cockpit
    // panel's textures.
    bool cockpit = false;
};

// An `AnimBatch` without the cockpit flag, for picking and the click boxes.
struct PickBatch {
    Mat4 matrix = kIdentityMat4;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    const ObjCommand* manipulator = nullptr;  // as in AnimBatch
};

// The walks. Each is one pass over the command list; each command costs at
// most one `DatarefMap::get`, none where the value would not be used (no
// dataref, a range narrower than 1e-6, a zero axis, an empty key list); the
// only allocations are the result and the block stack.
//  - build_anim_batches: one batch per TRIS that is drawn (draw enabled, not
//    hidden, a non-empty range), in file order. The frame draws every part
//    with it every frame.
//  - build_pick_batches: the same batches without the cockpit flag.
//  - collect_light_glows: one glow per shown light, in file order, in part
//    coordinates; `time_s` (the renderer's animation clock) blinks the beacon
//    and the strobe. Key-framed animations are taken at rest and plain
//    rotations stop at their end angles here.
std::vector<AnimBatch> build_anim_batches(const ObjModel& model, const DatarefMap& datarefs);
std::vector<PickBatch> build_pick_batches(const ObjModel& model, const DatarefMap& datarefs);
std::vector<GlowSprite> collect_light_glows(const ObjModel& model, const DatarefMap& datarefs, float time_s);

// The part of the index range [first, first + count) that lies inside a list
// of `list_size` indices, shortened to whole triangles: the first index and
// count to use (count 0 when nothing is left).
struct IndexRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};
IndexRange clamp_triangle_range(std::uint32_t first, std::uint32_t count, std::size_t list_size);

}  // namespace corvane
