#pragma once
// Terrain tiles around a point, loaded from the installation root into the
// scene: once for the start airport, then every frame around the aircraft.
#include <filesystem>
#include <functional>

#include "corvane/fdm/scene_world.hpp"

namespace corvane {

// Tiles are loaded within this margin around the point, degrees.
inline constexpr double kTileMarginDeg = 0.35;

// Loads every tile within kTileMarginDeg of (lat, lon) that `scene` has not
// handled yet from the DSF files under `root`; a tile with no file is kept as
// handled without terrain. `on_loaded` sees the path of each file read. True
// when a tile was added.
bool load_missing_tiles(SceneWorld& scene, const std::filesystem::path& root, double lat, double lon,
                        const std::function<void(const std::filesystem::path&)>& on_loaded = {});

}  // namespace corvane
