/*
 * Loads the terrain tiles the scene needs around a position and tells whether any was added; one
 * not found is still passed to the scene, as empty.
 */
#include "corvane/app/terrain_tiles.hpp"

#include <optional>
#include <utility>

#include "corvane/formats/dsf_search.hpp"

namespace corvane {

bool load_missing_tiles(SceneWorld& scene, const std::filesystem::path& root, double lat, double lon,
                        const std::function<void(const std::filesystem::path&)>& on_loaded) {
    bool added = false;
    for (const TileKey& key : scene.tiles_needed(lat, lon, kTileMarginDeg)) {
        std::optional<DsfTile> tile;
        // Half a degree in is the tile's middle, clear of its edges: key 47 looks up 47.5.
        if (auto found = load_dsf_tile(root, key.lat + 0.5, key.lon + 0.5)) {
            if (on_loaded) on_loaded(found->first);
            tile = std::move(found->second);
        }
        if (scene.insert_tile(key.lat, key.lon, std::move(tile))) added = true;
    }
    return added;
}

}  // namespace corvane
