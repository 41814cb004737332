// The airport scene world: building, local frame, terrain tiles, terrain
// height with runway flattening, tile streaming and taxi routes.
#include "corvane/fdm/scene_world.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <ostream>
#include <utility>

#include "corvane/formats/dsf_search.hpp"
#include "corvane/formats/units.hpp"

using namespace corvane;

namespace corvane {
void PrintTo(const TileKey& k, std::ostream* os) { *os << "(" << k.lat << ", " << k.lon << ")"; }
}  // namespace corvane

namespace {

constexpr double kR = 6378137.0;

// A 1° tile over (47, −123) whose 2 × 2 raster holds one height everywhere.
DsfTile flat_tile(float height_m, int south = 47, int west = -123) {
    DsfTile t;
    t.south = south;
    t.north = south + 1;
    t.west = west;
    t.east = west + 1;
    DsfRaster r;
    r.width = 2;
    r.height = 2;
    r.samples.assign(4, height_m);
    t.raster = r;
    return t;
}

// One runway due south from (47.46, −122.5), 45 m wide; field at 100 ft.
// In the local frame it runs from the origin along +z.
AptAirport one_runway_airport() {
    AptAirport ap;
    ap.icao = "KTST";
    ap.name = "Test Field";
    ap.elevation_ft = 100.0f;
    AptRunway r;
    r.ident_1 = "36";
    r.ident_2 = "18";
    r.lat_1 = 47.46;
    r.lon_1 = -122.5;
    r.lat_2 = 47.44;
    r.lon_2 = -122.5;
    r.width_m = 45.0f;
    ap.runways.push_back(r);
    return ap;
}

}  // namespace

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

TEST(SceneWorldBuild, ConvertsEveryListInTheLocalFrame) {
    AptAirport ap = one_runway_airport();
    ap.pavements.push_back({{{47.45, -122.49}, {47.45, -122.48}, {47.44, -122.48}}, 2});
    ap.pavements.push_back({{{47.45, -122.49}, {47.45, -122.48}}, 1});  // two points: left out
    ap.linear_features.push_back({{{47.45, -122.49}, {47.44, -122.49}}, 4});
    ap.linear_features.push_back({{{47.45, -122.49}}, 1});  // one point: left out
    ap.start_locations.push_back({"Gate 1", 47.45, -122.49, 90.0f});
    ap.beacons.push_back({47.45, -122.48, 2});
    ap.windsocks.push_back({47.44, -122.49, true});
    ap.signs.push_back({"{@Y}A", 47.45, -122.49, 180.0f});

    const SceneWorld w = SceneWorld::build(ap);
    EXPECT_EQ(w.icao, "KTST");
    EXPECT_EQ(w.name, "Test Field");
    EXPECT_DOUBLE_EQ(w.origin_lat, 47.46);
    EXPECT_DOUBLE_EQ(w.origin_lon, -122.5);
    EXPECT_FLOAT_EQ(w.field_elevation_m, 100.0f * 0.3048f);
    EXPECT_EQ(w.origin_elevation_m, w.field_elevation_m);

    // Lists filtered, the airport copy untouched.
    ASSERT_EQ(w.pavements.size(), 1u);
    EXPECT_EQ(w.pavements[0].surface, 2);
    ASSERT_EQ(w.linear_features.size(), 1u);
    EXPECT_EQ(w.linear_features[0].line_type, 4);
    EXPECT_EQ(w.airport.pavements.size(), 2u);
    EXPECT_EQ(w.airport.linear_features.size(), 2u);

    // Positions: x east with the plain cosine, z south, y 0 in a new world.
    const double x = 0.01 * kRadiansPerDegreeF64 * std::cos(47.46 * kRadiansPerDegreeF64) * kR;
    const double z = 0.01 * kRadiansPerDegreeF64 * kR;
    ASSERT_EQ(w.start_locations.size(), 1u);
    EXPECT_EQ(w.start_locations[0].name, "Gate 1");
    EXPECT_EQ(w.start_locations[0].position, (Vec3{static_cast<float>(x), 0.0f, static_cast<float>(z)}));
    EXPECT_FLOAT_EQ(w.start_locations[0].heading_rad, 90.0f * 0.017453292f);
    EXPECT_EQ(w.beacons.at(0).kind, 2);
    EXPECT_FLOAT_EQ(w.beacons.at(0).position.x, static_cast<float>(2.0 * x));
    EXPECT_TRUE(w.windsocks.at(0).lit);
    EXPECT_FLOAT_EQ(w.windsocks.at(0).position.z, static_cast<float>(2.0 * z));
    EXPECT_EQ(w.signs.at(0).text, "{@Y}A");
    EXPECT_FLOAT_EQ(w.signs.at(0).heading_rad, 180.0f * 0.017453292f);

    // The runway: origin at its first end, heading south.
    ASSERT_EQ(w.runways.size(), 1u);
    const SceneRunway& r = w.runways[0];
    EXPECT_EQ(r.ident_1, "36");
    EXPECT_EQ(r.ident_2, "18");
    EXPECT_EQ(r.end_1, Vec3{});
    EXPECT_FLOAT_EQ(r.end_2.z, static_cast<float>(0.02 * kRadiansPerDegreeF64 * kR));
    EXPECT_FLOAT_EQ(r.heading_rad, std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(r.length_m, r.end_2.z);
    EXPECT_FLOAT_EQ(r.center.z, r.end_2.z * 0.5f);
    EXPECT_FLOAT_EQ(r.width_m, 45.0f);

    EXPECT_TRUE(w.tiles.empty());
    EXPECT_TRUE(w.handled_tiles.empty());
}

TEST(SceneWorldBuild, AirportWithoutRunwaysUsesTheDefaultOrigin) {
    AptAirport ap;
    ap.icao = "NONE";
    const SceneWorld w(ap);
    EXPECT_DOUBLE_EQ(w.origin_lat, 47.449);
    EXPECT_DOUBLE_EQ(w.origin_lon, -122.309);
    EXPECT_TRUE(w.runways.empty());
    EXPECT_EQ(w.icao, "NONE");
}

TEST(SceneWorldBuild, RunwayRecords) {
    struct Case {
        const char* what;
        double lat_2, lon_2;
        float width_m;
        float length_m, width_out, heading_rad;
    };
    const double east_m = 0.01 * kRadiansPerDegreeF64 * std::cos(47.0 * kRadiansPerDegreeF64) * kR;
    const Case cases[] = {
        {"ends coincide", 47.0, -122.0, 30.0f, 100.0f, 30.0f, 0.0f},
        {"narrow strip", 47.01, -122.0, 8.0f, static_cast<float>(0.01 * kRadiansPerDegreeF64 * kR), 12.0f, 0.0f},
        {"due east", 47.0, -121.99, 45.0f, static_cast<float>(east_m), 45.0f, std::numbers::pi_v<float> / 2.0f},
        {"due west", 47.0, -122.01, 45.0f, static_cast<float>(east_m), 45.0f, -std::numbers::pi_v<float> / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AptRunway in{"09", "27", 47.0, -122.0, c.lat_2, c.lon_2, c.width_m, 1};
        // Field 10 m above the origin: both ends lie at y 10.
        const SceneRunway r = to_local_runway(47.0, -122.0, 20.0f, in, 30.0f);
        EXPECT_NEAR(r.length_m, c.length_m, 0.01f);
        EXPECT_FLOAT_EQ(r.width_m, c.width_out);
        EXPECT_NEAR(r.heading_rad, c.heading_rad, 1e-6f);
        EXPECT_FLOAT_EQ(r.end_1.y, 10.0f);
        EXPECT_FLOAT_EQ(r.end_2.y, 10.0f);
        EXPECT_EQ(r.center, (r.end_1 + r.end_2) * 0.5f);
    }
}

// Paved: a hard runway's strip between its ends and within its width, and a
// paved taxiway's outline. A turf runway, a grass area's outline and the
// ground beyond are not.
TEST(SceneWorldSurface, PavedOnHardRunwaysAndPavementsOnly) {
    AptAirport ap = one_runway_airport();  // 45 m wide, from the origin along +z for about 2224 m
    AptRunway turf = ap.runways[0];
    turf.lon_1 = turf.lon_2 = -122.49;  // about 750 m east, parallel
    turf.surface = 3;
    ap.runways.push_back(turf);
    const SceneWorld probe(ap);
    // A square taxiway 100 m west of the runway, and a grass square west of it.
    const auto square = [&](float x0, std::int32_t surface) {
        AptPavement p;
        p.surface = surface;
        const std::pair<float, float> corners[] = {{x0, 100.0f}, {x0 - 50.0f, 100.0f}, {x0 - 50.0f, 150.0f}, {x0, 150.0f}};
        for (const auto& [x, z] : corners) p.points.push_back(probe.local_to_geo(x, z));
        return p;
    };
    ap.pavements = {square(-100.0f, 1), square(-200.0f, 3)};
    const SceneWorld w(ap);
    const float turf_x = w.runways[1].end_1.x;
    struct Case {
        const char* what;
        float x, z;
        bool paved;
    };
    const Case cases[] = {
        {"runway centre line", 0.0f, 1000.0f, true},
        {"runway edge", 22.0f, 1000.0f, true},
        {"beside the runway", 23.0f, 1000.0f, false},
        {"before the threshold", 0.0f, -5.0f, false},
        {"beyond the far end", 0.0f, 2300.0f, false},
        {"turf runway", turf_x, 1000.0f, false},
        {"taxiway", -125.0f, 125.0f, true},
        {"grass area", -225.0f, 125.0f, false},
        {"between them", -160.0f, 125.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(w.paved_at(c.x, c.z), c.paved) << c.what;
    EXPECT_FALSE(SceneWorld{}.paved_at(0.0f, 0.0f));
}

TEST(SceneWorldConversions, RoundTripAndPointLists) {
    const SceneWorld w = SceneWorld::build(one_runway_airport());
    const Vec3 p = w.geo_to_local(47.43, -122.47);
    const AptPoint g = w.local_to_geo(p.x, p.z);
    EXPECT_NEAR(g.lat, 47.43, 1e-7);
    EXPECT_NEAR(g.lon, -122.47, 1e-7);

    const AptPoint pts[] = {{47.46, -122.5}, {47.43, -122.47}};
    const std::vector<Vec3> local = to_local_points(w, pts);
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0], Vec3{});
    EXPECT_EQ(local[1], p);
}

// ---------------------------------------------------------------------------
// Tiles
// ---------------------------------------------------------------------------

TEST(SceneWorldTiles, FirstTileAndInsertion) {
    // The first tile is keyed by the floor of its south-west corner.
    DsfTile first = flat_tile(50.0f);
    first.south = 47.0;
    first.west = -122.5;
    SceneWorld w = SceneWorld::build(one_runway_airport(), first);
    const TileKey key{47, -123};
    EXPECT_TRUE(w.handled_tiles.contains(key));
    ASSERT_TRUE(w.tiles.contains(key));

    // A key without a tile is handled but stores nothing.
    EXPECT_FALSE(w.insert_tile(48, -123, std::nullopt));
    EXPECT_TRUE(w.handled_tiles.contains(TileKey{48, -123}));
    EXPECT_FALSE(w.tiles.contains(TileKey{48, -123}));

    // The same key twice keeps the later tile.
    EXPECT_TRUE(w.insert_tile(46, -123, flat_tile(10.0f, 46)));
    EXPECT_TRUE(w.insert_tile(46, -123, flat_tile(20.0f, 46)));
    EXPECT_EQ(w.tiles.size(), 2u);
    EXPECT_EQ(w.tiles.at(TileKey{46, -123}).raster->samples[0], 20.0f);
}

TEST(SceneWorldTiles, FirstTileCornerSaturates) {
    DsfTile huge = flat_tile(0.0f);
    huge.south = 1e12;
    huge.west = std::numeric_limits<double>::quiet_NaN();
    const SceneWorld w = SceneWorld::build(one_runway_airport(), huge);
    EXPECT_TRUE(w.tiles.contains(TileKey{std::numeric_limits<std::int32_t>::max(), 0}));
}

TEST(SceneWorldTiles, TilesNeeded) {
    struct Case {
        double lat, lon, margin;
        std::vector<TileKey> expected;
    };
    const Case cases[] = {
        {47.5, -122.5, 0.35, {{47, -123}}},
        {47.1, -122.95, 0.35, {{47, -123}, {47, -124}, {46, -123}, {46, -124}}},
        {47.8, -122.2, 0.35, {{47, -123}, {47, -122}, {48, -123}, {48, -122}}},
        // Exactly `margin` from an edge adds no neighbour.
        {47.25, -122.75, 0.25, {{47, -123}}},
        {47.75, -122.25, 0.25, {{47, -123}}},
        // South-west of the origin: floors of negative degrees.
        {-0.5, -0.1, 0.35, {{-1, -1}, {-1, 0}}},
        // The ends of the 32-bit range give no neighbour beyond them.
        {1e12, -1e12, 0.35, {{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}}},
    };
    const SceneWorld w = SceneWorld::build(one_runway_airport());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << ", " << c.lon);
        EXPECT_EQ(w.tiles_needed(c.lat, c.lon, c.margin), c.expected);
    }
}

TEST(SceneWorldTiles, HandledTilesAreLeftOut) {
    SceneWorld w = SceneWorld::build(one_runway_airport());
    w.insert_tile(47, -124, std::nullopt);
    const std::vector<TileKey> first = w.tiles_needed(47.1, -122.95, 0.35);
    EXPECT_EQ(first, (std::vector<TileKey>{{47, -123}, {46, -123}, {46, -124}}));
    for (const TileKey& k : first) w.insert_tile(k.lat, k.lon, std::nullopt);
    EXPECT_TRUE(w.tiles_needed(47.1, -122.95, 0.35).empty());
}

// ---------------------------------------------------------------------------
// Terrain height
// ---------------------------------------------------------------------------

TEST(SceneWorldTerrain, RunwayFlatteningBand) {
    // The tile lies 100 m above the field everywhere.
    SceneWorld w = SceneWorld::build(one_runway_airport());
    w.insert_tile(47, -123, flat_tile(w.field_elevation_m + 100.0f));
    const float base = (w.field_elevation_m + 100.0f) - w.field_elevation_m;
    const float mid_z = w.runways[0].center.z;
    const float end_z = w.runways[0].end_2.z;

    struct Case {
        const char* what;
        float x, z, expected;
    };
    const Case cases[] = {
        {"on the centreline", 0.0f, mid_z, 0.0f},
        {"at the first end", 0.0f, 0.0f, 0.0f},
        {"edge of the flat band", 450.0f, mid_z, 0.0f},
        {"just past the band", 451.0f, mid_z, base * (3.0f - 2.0f / 750.0f) / (750.0f * 750.0f)},
        {"middle of the blend", 825.0f, mid_z, base * 0.5f},
        {"middle of the blend, west", -825.0f, mid_z, base * 0.5f},
        {"beyond the first end", 0.0f, -825.0f, base * 0.5f},
        {"beyond the second end", 0.0f, end_z + 825.0f, base * 0.5f},
        {"outer edge of the blend", 1200.0f, mid_z, base},
        {"open terrain", 3000.0f, mid_z, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(w.terrain_height(c.x, c.z), c.expected, 1e-4f);
        EXPECT_NEAR(w.terrain_elevation(c.x, c.z), c.expected + w.field_elevation_m, 1e-3f);
    }
    // The blend rises steadily from the band to the open terrain.
    float last = 0.0f;
    for (float d = 450.0f; d <= 1200.0f; d += 25.0f) {
        const float h = w.terrain_height(d, mid_z);
        EXPECT_GE(h, last) << d;
        last = h;
    }
}

TEST(SceneWorldTerrain, MissingTilesAndRasters) {
    SceneWorld w = SceneWorld::build(one_runway_airport());
    // No tiles at all.
    EXPECT_EQ(w.terrain_height(3000.0f, 0.0f), 0.0f);
    EXPECT_EQ(w.terrain_elevation(3000.0f, 0.0f), w.field_elevation_m);

    // A tile elsewhere, and this one searched but not found.
    w.insert_tile(10, 10, flat_tile(500.0f, 10, 10));
    w.insert_tile(47, -123, std::nullopt);
    EXPECT_EQ(w.terrain_height(3000.0f, 0.0f), 0.0f);

    // A tile without a raster.
    DsfTile bare = flat_tile(0.0f);
    bare.raster.reset();
    w.insert_tile(47, -123, bare);
    EXPECT_EQ(w.terrain_height(3000.0f, 0.0f), 0.0f);

    // A point that is not a number finds no tile.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(w.terrain_height(nan, nan), 0.0f);
}

TEST(SceneWorldTerrain, LowTileAndNoRunways) {
    // A tile below the field gives negative heights away from the runway.
    SceneWorld w = SceneWorld::build(one_runway_airport());
    w.insert_tile(47, -123, flat_tile(w.field_elevation_m - 40.0f));
    EXPECT_NEAR(w.terrain_height(2000.0f, 0.0f), -40.0f, 1e-4f);
    EXPECT_EQ(w.terrain_height(0.0f, 100.0f), 0.0f);

    // Without runways nothing is flattened.
    AptAirport bare;
    bare.elevation_ft = 0.0f;
    SceneWorld open(bare);
    open.insert_tile(47, -123, flat_tile(25.0f));
    EXPECT_FLOAT_EQ(open.terrain_height(0.0f, 0.0f), 25.0f);
}

// ---------------------------------------------------------------------------
// Taxi routes
// ---------------------------------------------------------------------------

TEST(SceneWorldTaxi, RoutesBetweenLocalPoints) {
    AptAirport ap = one_runway_airport();
    ap.taxi_nodes = {
        {"both", "", 47.46, -122.499, 1},
        {"both", "", 47.45, -122.499, 2},
        {"both", "", 47.44, -122.499, 3},
        {"both", "", 47.30, -122.30, 9},  // on its own
    };
    ap.taxi_edges = {{"A", 1, 2, false, false}, {"B", 2, 3, false, false}};
    const SceneWorld w = SceneWorld::build(ap);

    // From near node 1 to near node 3, y ignored.
    const Vec3 from = w.geo_to_local(47.4601, -122.4991);
    const Vec3 to = w.geo_to_local(47.4399, -122.4989) + Vec3{0.0f, 250.0f, 0.0f};
    const std::optional<LocalTaxiRoute> r = w.taxi_route(from, to);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->node_ids, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(r->names, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(r->local_points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r->local_points[i], w.geo_to_local(r->points[i].lat, r->points[i].lon));

    // Into the unconnected node: nothing.
    EXPECT_FALSE(w.taxi_route(from, w.geo_to_local(47.30, -122.30)).has_value());

    // No taxi network: nothing.
    const SceneWorld bare = SceneWorld::build(one_runway_airport());
    EXPECT_FALSE(bare.taxi_route(from, to).has_value());
}

// ---------------------------------------------------------------------------
// The demo airport with its terrain tile
// ---------------------------------------------------------------------------

TEST(SceneWorldDemo, KseaWithItsTerrainTile) {
    const std::filesystem::path root = CORVANE_DEMO_DIR;
    const auto ap = load_apt_dat(root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat", "KSEA");
    ASSERT_TRUE(ap.has_value());
    ASSERT_FALSE(ap->runways.empty());
    auto found = load_dsf_tile(root, ap->runways[0].lat_1, ap->runways[0].lon_1);
    ASSERT_TRUE(found.has_value());
    const DsfTile tile = found->second;
    SceneWorld w = SceneWorld::build(*ap, std::move(found->second));

    ASSERT_EQ(w.runways.size(), 3u);
    EXPECT_EQ(w.runways[0].ident_1, "16L");
    EXPECT_EQ(w.runways[0].end_1, Vec3{});
    EXPECT_NEAR(w.runways[0].heading_rad * 57.29578f, 160.0f, 1.0f);
    EXPECT_NEAR(w.field_elevation_m, 131.98f, 0.01f);
    EXPECT_TRUE(w.tiles.contains(TileKey{47, -123}));

    // On every runway, at its ends and its centre: the field level.
    for (const SceneRunway& r : w.runways) {
        SCOPED_TRACE(r.ident_1);
        for (const Vec3& p : {r.end_1, r.center, r.end_2}) EXPECT_EQ(w.terrain_height(p.x, p.z), 0.0f);
    }
    // Far from the runways the tile's own height shows: the foothills 20 km
    // east rise above the field, the sound 8 km west lies below it.
    for (const float x : {20000.0f, -8000.0f}) {
        SCOPED_TRACE(x);
        const float z = w.runways[0].center.z;
        const AptPoint g = w.local_to_geo(x, z);
        const float expected = *tile.height_at(g.lat, g.lon) - w.field_elevation_m;
        EXPECT_FLOAT_EQ(w.terrain_height(x, z), expected);
        EXPECT_FLOAT_EQ(w.terrain_elevation(x, z), expected + w.field_elevation_m);
        if (x > 0.0f) {
            EXPECT_GT(expected, 200.0f);
        } else {
            EXPECT_LT(expected, -50.0f);
        }
    }
    // Past the tile's north edge there is no tile yet.
    EXPECT_EQ(w.terrain_height(0.0f, -70000.0f), 0.0f);

    // The origin lies within 0.35° of the tile's east edge: the eastern
    // neighbour is still to be searched.
    EXPECT_EQ(w.tiles_needed(w.origin_lat, w.origin_lon, 0.35), (std::vector<TileKey>{{47, -122}}));

    // The taxiing aircraft's route: first start location to the first
    // runway's first end, ending on the 16L threshold node.
    const std::optional<LocalTaxiRoute> route = w.taxi_route(w.start_locations[0].position, w.runways[0].end_1);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->node_ids.front(), 302);
    EXPECT_EQ(route->node_ids.back(), 101);
    EXPECT_NEAR(route->local_points.back().x, 0.0f, 0.01f);
    EXPECT_NEAR(route->local_points.back().z, 0.0f, 0.01f);
    EXPECT_GE(route->local_points.size(), 2u);
}
