#pragma once
// Temporary stand-ins for three renderer operations that are being built
// under these names in libs/render: the airport world, the scenery
// instances and the frame itself. They go away when the real ones land;
// the callers then call the renderer's members of the same name.
//  - build_airport_world: builds nothing yet;
//  - load_scenery: loads nothing and counts 0;
//  - render_frame: clears the frame's scene side to a sky colour over a
//    ground colour (the horizon at half height), so that the window path
//    (acquire, draw, blit, swap) runs end to end. The UI is not drawn.
#include <cstddef>
#include <filesystem>
#include <span>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/scenery_library.hpp"
#include "corvane/render/gl_targets.hpp"
#include "corvane/render/renderer.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

inline void build_airport_world(Renderer&, const SceneWorld&, const std::filesystem::path&) {}

inline std::size_t load_scenery(Renderer&, const SceneWorld&, const std::filesystem::path&, const SceneryLibrary&,
                                float /*radius_m*/, std::size_t /*limit*/) {
    return 0;
}

// Sky and ground colours of the stand-in frame (sRGB-encoded on write).
inline constexpr std::array<float, 4> kStandinSky{0.36f, 0.58f, 0.86f, 1.0f};
inline constexpr std::array<float, 4> kStandinGround{0.22f, 0.36f, 0.16f, 1.0f};

// Defined in window_sdl.cpp, where the GL functions are.
void render_frame_standin(Renderer& renderer, gl::FrameTarget& frame);

}  // namespace corvane
