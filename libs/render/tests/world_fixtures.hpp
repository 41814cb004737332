#pragma once
// In-code worlds for the ground and windsock tests: flat worlds without
// tiles, and a world with one terrain tile whose raster is a ramp.
#include <limits>
#include <optional>
#include <vector>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/dsf.hpp"

namespace corvane::test {

// A world without terrain tiles: every terrain height is 0.
inline SceneWorld flat_world(float field_elevation_m) {
    SceneWorld w;
    w.field_elevation_m = field_elevation_m;
    return w;
}

// A 1° tile over (47, −123) with a 2 × 2 raster of the given heights (south
// row west to east, then north row).
inline DsfTile raster_tile(float sw, float se, float nw, float ne) {
    DsfTile t;
    t.south = 47.0;
    t.north = 48.0;
    t.west = -123.0;
    t.east = -122.0;
    DsfRaster r;
    r.width = 2;
    r.height = 2;
    r.samples = {sw, se, nw, ne};
    t.raster = r;
    return t;
}

// A world without runways at (47.5, −122.5), field elevation 100 m, holding
// `tile` (so the whole ±16 km grid lies inside it).
inline SceneWorld tile_world(DsfTile tile) {
    SceneWorld w;
    w.origin_lat = 47.5;
    w.origin_lon = -122.5;
    w.field_elevation_m = 100.0f;
    w.insert_tile(47, -123, std::move(tile));
    return w;
}

// Heights rising eastwards, 0 m at the west edge to 1000 m at the east edge
// of the tile (about 75 km): the terrain under the grid slopes up towards +x.
inline SceneWorld ramp_world() { return tile_world(raster_tile(0.0f, 1000.0f, 0.0f, 1000.0f)); }

// Heights that are not numbers everywhere.
inline SceneWorld nan_world() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return tile_world(raster_tile(nan, nan, nan, nan));
}

}  // namespace corvane::test
