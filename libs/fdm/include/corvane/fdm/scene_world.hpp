#pragma once
// The world model around the current airport: the airport's geometry in the
// local frame, a copy of the airport record for taxi routing, and the DSF
// terrain tiles found so far, with the terrain, tile-streaming and taxi-route
// queries on them.
//
// Index
// [SECTION] Local records
// [SECTION] Tile keys
// [SECTION] SceneWorld
// [SECTION] Free conversions
//
// Local frame: metres, x east, y up, z south (−z is north). The origin is the
// first runway's first threshold at the field elevation. Latitude and
// longitude convert with the plain cosine of the origin latitude and an earth
// radius of 6378137 m, in 64-bit arithmetic; positions are stored as 32-bit
// floats. The world does no input or output: the caller finds the tiles
// (load_dsf_tile) and hands them in.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "corvane/fdm/vec.hpp"
#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/dsf.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Local records
// ---------------------------------------------------------------------------

// One runway. End 1 is the threshold named by `ident_1`; the runway runs from
// end 1 towards end 2.
struct SceneRunway {
    std::string ident_1;
    std::string ident_2;
    Vec3 end_1;
    Vec3 end_2;
    Vec3 center;               // mean of the two ends
    float length_m = 100.0f;   // horizontal end-to-end distance, at least 100
    float width_m = 12.0f;     // at least 12
    float heading_rad = 0.0f;  // end 1 → end 2, 0 north, clockwise
};

struct ScenePavement {
    std::vector<Vec3> points;  // outer ring, at least 3
    std::int32_t surface = 1;  // apt.dat surface code
};

struct SceneLinearFeature {
    std::vector<Vec3> points;  // at least 2
    std::int32_t line_type = 1;
};

struct SceneStartLocation {
    std::string name;
    Vec3 position;
    float heading_rad = 0.0f;
};

struct SceneBeacon {
    Vec3 position;
    std::int32_t kind = 1;
};

struct SceneWindsock {
    Vec3 position;
    bool lit = false;
};

struct SceneSign {
    std::string text;  // as written, markup included
    Vec3 position;
    float heading_rad = 0.0f;
};

// A taxi route with its points also in the local frame.
struct LocalTaxiRoute : TaxiRoute {
    std::vector<Vec3> local_points;  // one per entry of `points`, same order
};

// ---------------------------------------------------------------------------
// [SECTION] Tile keys
// ---------------------------------------------------------------------------

// A 1° × 1° tile by its south-west corner, whole degrees.
struct TileKey {
    std::int32_t lat = 0;
    std::int32_t lon = 0;
    friend constexpr bool operator==(const TileKey&, const TileKey&) = default;
};

struct TileKeyHash {
    std::size_t operator()(const TileKey& k) const noexcept {
        const std::uint64_t v = (std::uint64_t{static_cast<std::uint32_t>(k.lat)} << 32) |
                                std::uint64_t{static_cast<std::uint32_t>(k.lon)};
        return std::hash<std::uint64_t>{}(v);
    }
};

// ---------------------------------------------------------------------------
// [SECTION] SceneWorld
// ---------------------------------------------------------------------------

struct SceneWorld {
    std::string icao;
    std::string name;
    std::vector<SceneRunway> runways;                 // airport order; the first is the start and ILS runway
    std::vector<ScenePavement> pavements;             // those with at least 3 points
    std::vector<SceneStartLocation> start_locations;
    std::vector<SceneLinearFeature> linear_features;  // those with at least 2 points
    std::vector<SceneBeacon> beacons;
    std::vector<SceneWindsock> windsocks;
    std::vector<SceneSign> signs;
    AptAirport airport;  // full copy, for taxi routing
    std::unordered_map<TileKey, DsfTile, TileKeyHash> tiles;  // terrain tiles found so far
    std::unordered_set<TileKey, TileKeyHash> handled_tiles;   // every tile searched, found or not
    double origin_lat = 0.0;  // degrees
    double origin_lon = 0.0;  // degrees
    float origin_elevation_m = 0.0f;
    float field_elevation_m = 0.0f;

    // An empty world: no airport, origin (0, 0), no tiles.
    SceneWorld() = default;
    // The world of `airport` without a terrain tile (`build` with none).
    explicit SceneWorld(const AptAirport& airport);

    // The world of `airport`, origin at its first runway's first end (47.449,
    // −122.309 without runways), with `first_tile` stored and marked handled
    // under the key of its south-west corner when given.
    static SceneWorld build(const AptAirport& airport, std::optional<DsfTile> first_tile = std::nullopt);

    // Marks tile (lat, lon) as searched and stores `tile` under it when given,
    // replacing a tile stored there. Returns whether a tile was stored.
    bool insert_tile(std::int32_t lat, std::int32_t lon, std::optional<DsfTile> tile);

    // Conversions between degrees and the local frame of this world.
    //  - geo_to_local: y is field_elevation_m − origin_elevation_m.
    //  - local_to_geo: only x and z matter; the longitude divides by the
    //    cosine of the origin latitude, never by less than 0.0001.
    Vec3 geo_to_local(double lat, double lon) const;
    AptPoint local_to_geo(float x, float z) const;

    // Terrain height in metres relative to field_elevation_m at local (x, z),
    // from the stored tiles: 0 where no tile with a raster covers the point,
    // 0 within 450 m of any runway centreline, the full tile height from
    // 1200 m on, blended smoothly between. Allocates nothing.
    float terrain_height(float x, float z) const;
    // terrain_height + field_elevation_m: metres above sea level.
    float terrain_elevation(float x, float z) const;
    // Whether the ground at local (x, z) is paved: on a runway (between its
    // ends, within its width) or inside a pavement's outline (taxiways,
    // aprons) whose surface is no turf, dirt, gravel, dry lakebed, water or
    // snow. Everything else, off the airport too, is grass and soil.
    // Allocates nothing.
    bool paved_at(float x, float z) const;

    // The tiles around (lat, lon) not yet handled: the tile holding the point
    // and, within `margin` degrees of an edge (strictly), its neighbour across
    // that edge. Order: latitude list (own, south, north) outer, longitude
    // list (own, west, east) inner.
    std::vector<TileKey> tiles_needed(double lat, double lon, double margin) const;

    // Taxi route over the airport's network from the node nearest `from` to
    // the node nearest `to` (local points; y is ignored). Nothing without
    // taxi nodes or without a connecting route.
    std::optional<LocalTaxiRoute> taxi_route(const Vec3& from, const Vec3& to) const;
};

// ---------------------------------------------------------------------------
// [SECTION] Free conversions
// ---------------------------------------------------------------------------

// One airport runway in the local frame of the origin (degrees, metres); both
// ends lie at height field_elevation_m − origin_elevation_m.
SceneRunway to_local_runway(double origin_lat, double origin_lon, float origin_elevation_m, const AptRunway& runway,
                            float field_elevation_m);

// Points in degrees to the world's local frame (height as geo_to_local).
std::vector<Vec3> to_local_points(const SceneWorld& world, std::span<const AptPoint> points);

// Degrees to the local frame of an origin (x east, −z north, metres) with
// the plain cosine of the origin latitude, in 64-bit arithmetic; y is given.
Vec3 geo_to_local_at(double origin_lat, double origin_lon, double lat, double lon, float y = 0.0f);

}  // namespace corvane
