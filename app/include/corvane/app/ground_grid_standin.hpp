#pragma once
// Temporary stand-in for the renderer's ground-grid move, under the name it
// will have in libs/render. It only records the new centre, so the frame's
// decision when to move the grid works as it will; no mesh is rebuilt. The
// file goes away when the renderer's own version lands, and
// `recenter_ground_grid(r, scene, x, z)` becomes
// `r.recenter_ground_grid(scene, x, z)`.
#include "corvane/fdm/scene_world.hpp"
#include "corvane/render/renderer.hpp"

namespace corvane {

// Moves the terrain grid's centre to (x, z), local metres.
inline void recenter_ground_grid(Renderer& renderer, const SceneWorld& /*scene*/, float x, float z) {
    renderer.grid_centre = {x, z};
}

}  // namespace corvane
