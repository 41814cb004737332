/*
 * Turns an airport record and terrain tiles into a flat local scene in metres, and answers
 * questions about the ground in it. Building fixes the origin first, since every later conversion
 * depends on it, then converts the airport's features and keeps a copy of the record for the
 * surface and taxi queries. Tiles arrive one at a time: `tiles_needed` names the degrees around a
 * position that have not been handled, and `insert_tile` records the answer, even an empty one.
 * Height queries go back from local metres to degrees to find their tile.
 */
#include "corvane/fdm/scene_world.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "corvane/formats/numeric.hpp"
#include "corvane/formats/units.hpp"
#include "fdm_math.hpp"

namespace corvane {

namespace {

constexpr double kEarthRadiusM = 6378137.0;

// Origin of a world whose airport has no runway.
constexpr double kDefaultOriginLat = 47.449;
constexpr double kDefaultOriginLon = -122.309;

// The apt.dat surface codes that are no pavement: turf, dirt, gravel, dry
// lakebed, water, snow and ice.
constexpr std::int32_t kUnpavedSurfaces[] = {3, 4, 5, 12, 13, 14};

// Works by exclusion: a code that is not in the list counts as paved.
bool paved_surface(std::int32_t code) {
    return std::find(std::begin(kUnpavedSurfaces), std::end(kUnpavedSurfaces), code) == std::end(kUnpavedSurfaces);
}

// Whether (x, z) lies on the runway's strip: between its ends, within half
// its width of the centre line.
bool on_runway(const SceneRunway& r, float x, float z) {
    const float ex = r.end_2.x - r.end_1.x, ez = r.end_2.z - r.end_1.z;
    const float len = std::sqrt(ex * ex + ez * ez);
    // Written as a negated comparison so that a NaN length is rejected along with a zero one,
    // before the divisions below.
    if (!(len > 0.0f)) return false;
    const float px = x - r.end_1.x, pz = z - r.end_1.z;
    const float along = (px * ex + pz * ez) / len;
    const float across = (px * ez - pz * ex) / len;
    return along >= 0.0f && along <= len && std::fabs(across) <= 0.5f * r.width_m;
}

// Whether (x, z) lies inside the ring (crossings of a ray toward +x).
bool inside_ring(const std::vector<Vec3>& ring, float x, float z) {
    bool inside = false;
    // `j` trails `i` by one and starts at the last point, which closes the ring without a repeated
    // first point. For an empty ring `j` wraps around, but the loop body never runs.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec3& a = ring[i];
        const Vec3& b = ring[j];
        // Skips edges with both ends on the same side of the ray. This also drops level edges, so
        // the division below never has a zero divisor, and a corner lying exactly on the ray is
        // not counted twice.
        if ((a.z > z) == (b.z > z)) continue;
        const float cross_x = a.x + (z - a.z) / (b.z - a.z) * (b.x - a.x);
        if (x < cross_x) inside = !inside;
    }
    return inside;
}

// Runway flattening: level within the inner distance, blended up to the outer.
constexpr float kFlatRadiusM = 450.0f;
constexpr float kBlendOuterM = 1200.0f;

std::int32_t whole_degree(double deg) { return saturating_cast<std::int32_t>(std::floor(deg)); }

// A whole degree moved by one, held inside the 32-bit range.
std::int32_t step_degree(std::int32_t deg, std::int32_t by) {
    const std::int64_t v = std::int64_t{deg} + by;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The tile's own degree, then its neighbours within `margin` of either edge.
// At the ends of the 32-bit range a neighbour equal to the tile is left out.
struct DegreeList {
    std::int32_t values[3] = {0, 0, 0};
    std::size_t count = 0;
};

// With a margin of 0.1, 47.95 gives 47 and 48, while 47.5 gives only 47. A margin above 0.5 can
// bring in both neighbours, which fills the three slots.
DegreeList degrees_around(double deg, double margin) {
    DegreeList out;
    const std::int32_t base = whole_degree(deg);
    out.values[out.count++] = base;
    const double f = deg - static_cast<double>(base);
    if (margin > f) {
        const std::int32_t below = step_degree(base, -1);
        if (below != base) out.values[out.count++] = below;
    }
    if (f > 1.0 - margin) {
        const std::int32_t above = step_degree(base, 1);
        if (above != base) out.values[out.count++] = above;
    }
    return out;
}

}  // namespace

// Flat projection with x to the east and z to the south: 0.01 degrees north of the origin is z =
// -1113 m. The cosine is the origin's, not the point's, which keeps the mapping linear so that
// `local_to_geo` can undo it. The differences are taken in double and narrowed to float only at
// the end.
Vec3 geo_to_local_at(double origin_lat, double origin_lon, double lat, double lon, float y) {
    const double x =
        (lon - origin_lon) * kRadiansPerDegreeF64 * std::cos(origin_lat * kRadiansPerDegreeF64) * kEarthRadiusM;
    const double z = -(lat - origin_lat) * kRadiansPerDegreeF64 * kEarthRadiusM;
    return {static_cast<float>(x), y, static_cast<float>(z)};
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

SceneWorld::SceneWorld(const AptAirport& ap) : SceneWorld(build(ap)) {}

SceneWorld SceneWorld::build(const AptAirport& ap, std::optional<DsfTile> first_tile) {
    SceneWorld w;
    w.field_elevation_m = ap.elevation_ft * kMetresPerFoot;
    // Equal elevations put the airport's features at y = 0.
    w.origin_elevation_m = w.field_elevation_m;
    if (!ap.runways.empty()) {
        // The first runway's first end becomes the origin, so that end sits at x = 0, z = 0.
        w.origin_lat = ap.runways.front().lat_1;
        w.origin_lon = ap.runways.front().lon_1;
    } else {
        w.origin_lat = kDefaultOriginLat;
        w.origin_lon = kDefaultOriginLon;
    }

    // Reads the origin and elevations out of `w` at each call, so they have to be set before its
    // first use.
    const auto local = [&w](double lat, double lon) { return w.geo_to_local(lat, lon); };
    const auto ring = [&local](const std::vector<AptPoint>& pts) {
        std::vector<Vec3> out;
        out.reserve(pts.size());
        for (const AptPoint& p : pts) out.push_back(local(p.lat, p.lon));
        return out;
    };

    w.runways.reserve(ap.runways.size());
    for (const AptRunway& r : ap.runways) {
        // One entry per airport runway and in the same order; `paved_at` looks up surfaces by this
        // shared index.
        w.runways.push_back(to_local_runway(w.origin_lat, w.origin_lon, w.origin_elevation_m, r, w.field_elevation_m));
    }
    for (const AptPavement& p : ap.pavements) {
        // Fewer than three points enclose no area. Skipping them means pavement indices can differ
        // from the airport record's.
        if (p.points.size() < 3) continue;
        w.pavements.push_back({ring(p.points), p.surface});
    }
    w.start_locations.reserve(ap.start_locations.size());
    for (const AptStartLocation& s : ap.start_locations) {
        w.start_locations.push_back({s.name, local(s.lat, s.lon), s.heading_deg * kRadiansPerDegree});
    }
    for (const AptLinearFeature& f : ap.linear_features) {
        if (f.points.size() < 2) continue;
        w.linear_features.push_back({ring(f.points), f.line_type});
    }
    w.beacons.reserve(ap.beacons.size());
    for (const AptBeacon& b : ap.beacons) w.beacons.push_back({local(b.lat, b.lon), b.kind});
    w.windsocks.reserve(ap.windsocks.size());
    for (const AptWindsock& s : ap.windsocks) w.windsocks.push_back({local(s.lat, s.lon), s.lit});
    w.signs.reserve(ap.signs.size());
    for (const AptSign& s : ap.signs)
        w.signs.push_back({s.text, local(s.lat, s.lon), s.heading_deg * kRadiansPerDegree});

    if (first_tile) {
        // The key is computed before the tile is moved away. Without a first tile nothing is
        // marked as handled, so `tiles_needed` can still ask for that degree.
        const TileKey key{whole_degree(first_tile->south), whole_degree(first_tile->west)};
        w.insert_tile(key.lat, key.lon, std::move(first_tile));
    }

    w.icao = ap.icao;
    w.name = ap.name;
    w.airport = ap;
    return w;
}

// An empty `tile` still marks the degree as handled, which stops `tiles_needed` from asking for it
// again, and leaves a tile already stored there in place. A real tile replaces an earlier one.
// Returns whether terrain was stored.
bool SceneWorld::insert_tile(std::int32_t lat, std::int32_t lon, std::optional<DsfTile> tile) {
    const TileKey key{lat, lon};
    handled_tiles.insert(key);
    if (!tile) return false;
    tiles.insert_or_assign(key, std::move(*tile));
    return true;
}

SceneRunway to_local_runway(double origin_lat, double origin_lon, float origin_elevation_m, const AptRunway& r,
                            float field_elevation_m) {
    const float y = field_elevation_m - origin_elevation_m;
    SceneRunway out;
    out.ident_1 = r.ident_1;
    out.ident_2 = r.ident_2;
    out.end_1 = geo_to_local_at(origin_lat, origin_lon, r.lat_1, r.lon_1, y);
    out.end_2 = geo_to_local_at(origin_lat, origin_lon, r.lat_2, r.lon_2, y);
    const float dx = out.end_2.x - out.end_1.x;
    const float dz = out.end_2.z - out.end_1.z;
    // North is −z: the heading's north component is the change of −z.
    const float dn = (-out.end_2.z) - (-out.end_1.z);
    // Clockwise from north, between -pi and pi: a runway heading due east has `dn` = 0 and gives
    // pi/2, one heading west gives a negative angle.
    out.heading_rad = std::atan2(dx, dn);
    out.center = (out.end_1 + out.end_2) * 0.5f;
    // The minimum applies to `length_m` only; the ends stay where the record puts them, and
    // `on_runway` measures between those.
    out.length_m = std::max(std::sqrt(dx * dx + dz * dz), 100.0f);
    out.width_m = std::max(r.width_m, 12.0f);
    return out;
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

Vec3 SceneWorld::geo_to_local(double lat, double lon) const {
    return geo_to_local_at(origin_lat, origin_lon, lat, lon, field_elevation_m - origin_elevation_m);
}

AptPoint SceneWorld::local_to_geo(float x, float z) const {
    // The floor keeps the longitude division finite for an origin at a pole.
    const double c = std::max(std::cos(origin_lat * kRadiansPerDegreeF64), 0.0001);
    return {origin_lat - (static_cast<double>(z) / kEarthRadiusM) * kDegreesPerRadianF64,
            origin_lon + (static_cast<double>(x) / (kEarthRadiusM * c)) * kDegreesPerRadianF64};
}

std::vector<Vec3> to_local_points(const SceneWorld& world, std::span<const AptPoint> points) {
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const AptPoint& p : points) out.push_back(world.geo_to_local(p.lat, p.lon));
    return out;
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

float SceneWorld::terrain_height(float x, float z) const {
    // Heights are relative to the field elevation, so 0 means level with the airport. That is also
    // the answer when no tile covers the point or the tile has no height there.
    if (tiles.empty()) return 0.0f;
    const AptPoint geo = local_to_geo(x, z);
    const auto it = tiles.find(TileKey{whole_degree(geo.lat), whole_degree(geo.lon)});
    if (it == tiles.end()) return 0.0f;
    const std::optional<float> h = it->second.height_at(geo.lat, geo.lon);
    if (!h) return 0.0f;
    const float base = *h - field_elevation_m;
    if (runways.empty()) return base;

    float d = std::numeric_limits<float>::max();
    for (const SceneRunway& r : runways) {
        const float x1 = r.end_1.x, z1 = r.end_1.z;
        const float ex = r.end_2.x - x1, ez = r.end_2.z - z1;
        // The floor avoids dividing by zero when both ends coincide; the distance is then simply
        // that to the point.
        const float len2 = std::max(ex * ex + ez * ez, 0.0001f);
        // Clamping `t` to the runway's extent makes `d` the distance to the nearest end for points
        // beyond it.
        const float t = std::clamp(((x - x1) * ex + (z - z1) * ez) / len2, 0.0f, 1.0f);
        const float px = x - (x1 + t * ex);
        const float pz = z - (z1 + t * ez);
        d = std::min(d, std::sqrt(px * px + pz * pz));
    }
    if (d <= kFlatRadiusM) return 0.0f;
    if (d < kBlendOuterM) {
        const float u = (d - kFlatRadiusM) / (kBlendOuterM - kFlatRadiusM);
        // Smoothstep, with no kink at either radius: at 825 m `u` is 0.5 and half of `base`
        // remains, so 20 m of terrain becomes 10 m.
        return base * (3.0f - 2.0f * u) * u * u;
    }
    return base;
}

float SceneWorld::terrain_elevation(float x, float z) const { return terrain_height(x, z) + field_elevation_m; }

bool SceneWorld::paved_at(float x, float z) const {
    // The runways are the airport's, in its order, with their surfaces in
    // the airport record.
    for (std::size_t i = 0; i < runways.size(); ++i) {
        // A runway without a record gets code 1, which counts as paved.
        const std::int32_t surface = i < airport.runways.size() ? airport.runways[i].surface : 1;
        if (paved_surface(surface) && on_runway(runways[i], x, z)) return true;
    }
    for (const ScenePavement& p : pavements)
        if (paved_surface(p.surface) && inside_ring(p.points, x, z)) return true;
    return false;
}

// Pairs each latitude with each longitude, the position's own tile first. With a margin of 0.1,
// 47.95, -122.05 asks for latitudes 47 and 48 with longitudes -123 and -122, four tiles less those
// already handled. Nothing is marked here, so the same keys come back until `insert_tile` is
// called for them.
std::vector<TileKey> SceneWorld::tiles_needed(double lat, double lon, double margin) const {
    const DegreeList lats = degrees_around(lat, margin);
    const DegreeList lons = degrees_around(lon, margin);
    std::vector<TileKey> out;
    for (std::size_t i = 0; i < lats.count; ++i) {
        for (std::size_t j = 0; j < lons.count; ++j) {
            const TileKey key{lats.values[i], lons.values[j]};
            if (!handled_tiles.contains(key)) out.push_back(key);
        }
    }
    return out;
}

// Routes between the taxi nodes nearest to the two points, ignoring their heights; `from` and `to`
// themselves are not added to the path. Empty when either node or the route between them cannot be
// found.
std::optional<LocalTaxiRoute> SceneWorld::taxi_route(const Vec3& from, const Vec3& to) const {
    const AptPoint a = local_to_geo(from.x, from.z);
    const AptPoint b = local_to_geo(to.x, to.z);
    const std::optional<std::int32_t> start = airport.nearest_taxi_node(a.lat, a.lon);
    if (!start) return std::nullopt;
    const std::optional<std::int32_t> goal = airport.nearest_taxi_node(b.lat, b.lon);
    if (!goal) return std::nullopt;
    std::optional<TaxiRoute> route = airport.taxi_route(*start, *goal);
    if (!route) return std::nullopt;
    LocalTaxiRoute out{std::move(*route), {}};
    // Reads the points from `out`, because `route` has just been moved from.
    out.local_points = to_local_points(*this, out.points);
    return out;
}

}  // namespace corvane
