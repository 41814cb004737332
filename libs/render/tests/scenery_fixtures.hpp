#pragma once
// In-code scenery for the scenery tests: worlds of one flat or chosen
// terrain, placements given in metres from the world's origin, and a small
// installation root with scenery packs.
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/dsf.hpp"
#include "world_fixtures.hpp"

namespace corvane::test {

inline constexpr double kSceneryEarthRadiusM = 6378137.0;

// A world without runways at (47.5, −122.5) over terrain of one elevation
// everywhere (metres above sea level; the field lies at 100 m).
inline SceneWorld level_world(float elevation_m) {
    return tile_world(raster_tile(elevation_m, elevation_m, elevation_m, elevation_m));
}

// The point `east_m`, `north_m` from the world's origin, in degrees.
inline DsfPoint point_at(const SceneWorld& w, double east_m, double north_m) {
    const double d = std::numbers::pi / 180.0;
    return {w.origin_lat + north_m / (kSceneryEarthRadiusM * d),
            w.origin_lon + east_m / (kSceneryEarthRadiusM * d * std::cos(w.origin_lat * d))};
}

inline DsfObjectPlacement object_at(const SceneWorld& w, std::string name, double east_m, double north_m,
                                    float heading_deg = 0.0f) {
    const DsfPoint p = point_at(w, east_m, north_m);
    return {std::move(name), p.lon, p.lat, heading_deg};
}

// A closed square outline of side `side_m` with its south-west corner at
// (east, north), counter-clockwise seen from above.
inline DsfPolygon square_facade(const SceneWorld& w, std::string name, double east_m, double north_m, double side_m,
                                std::uint16_t param) {
    DsfPolygon p;
    p.name = std::move(name);
    p.windings.push_back({point_at(w, east_m, north_m), point_at(w, east_m + side_m, north_m),
                          point_at(w, east_m + side_m, north_m + side_m), point_at(w, east_m, north_m + side_m)});
    p.param = param;
    return p;
}

// A level world at the field elevation (100 m) whose single runway runs
// along the z axis from (0, 0, −1000) to (0, 0, 1000).
inline SceneWorld runway_world() {
    SceneWorld w = level_world(100.0f);
    SceneRunway r;
    r.end_1 = {0.0f, 0.0f, -1000.0f};
    r.end_2 = {0.0f, 0.0f, 1000.0f};
    w.runways.push_back(r);
    return w;
}

}  // namespace corvane::test
