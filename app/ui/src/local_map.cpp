// "Local Map (IFR Low Enroute / IOS)": a north-up moving map centred on the
// aircraft (terrain shaded by height against the aircraft, runways with their
// approach cones, navaids, fixes, the flown track, the active route, online
// pilots and AI traffic) beside the instructor station, whose buttons put
// the aircraft on a 3 or 10 NM final of the first runway.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <imgui_internal.h>

#include "corvane/app/app.hpp"
#include "corvane/app/data_series.hpp"
#include "corvane/app/flight_actions.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/local_map.hpp"
#include "corvane/ui/paint_shapes.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "corvane/ui/widgets.hpp"
#include "corvane/ui/windows.hpp"
#include "paint_shape_builders.hpp"

namespace corvane {

namespace {

constexpr float kRadiusOfSide = 0.48f;  // range ring radius / the map's shorter side
constexpr float kMapRounding = 4.0f;
constexpr UiColor kMapFill = ui_rgb(13, 21, 32);
constexpr UiColor kMapBorder = ui_rgb(44, 72, 108);

constexpr float kWaterMaxHeightM = 0.5f;
constexpr float kHighTerrainFt = -300.0f;   // terrain above this, relative to the aircraft: red
constexpr float kMidTerrainFt = -1000.0f;   // above this: amber; else green
constexpr UiColor kTerrainWater = ui_rgb(16, 48, 86, 90);
constexpr UiColor kTerrainHigh = ui_rgb(210, 42, 42, 115);
constexpr UiColor kTerrainMid = ui_rgb(220, 180, 35, 95);
constexpr UiColor kTerrainLow = ui_rgb(28, 128, 62, 75);
constexpr float kCellOverlapPt = 0.5f;
// Room kept for the shapes other than the terrain cells (more only grow the list).
constexpr int kMapShapesBesideTerrain = 96;

constexpr UiColor kMapRangeRing = ui_rgb(35, 55, 78);
constexpr float kConeLengthM = 8500.0f;
constexpr float kConeHalfAngleRad = 3.2f * kRadiansPerDegree;
constexpr UiColor kConeFill = ui_rgb(34, 197, 94, 58);
constexpr UiColor kConeStroke = ui_rgb(74, 222, 128);
constexpr UiColor kRunway = ui_rgb(200, 210, 220);
constexpr UiColor kMapCyan = ui_rgb(56, 189, 248);
constexpr UiColor kNavaidRose = ui_rgb(56, 189, 248, 120);
constexpr UiColor kFix = ui_rgb(180, 195, 210);
constexpr UiColor kTrack = ui_rgb(250, 204, 21);
constexpr UiColor kMapRoute = ui_rgb(232, 80, 245);
constexpr float kRouteLineWidthPt = 2.0f;
// How far outside the map a route leg may end and still be drawn: the
// toolkit's joins of a 2-point line reach at most ten half widths beyond a
// point, plus its 1-point smoothing edge. A leg whose bounds stay farther
// out leaves no pixel on the map.
constexpr float kRouteLegMarginPt = 12.0f;
// The most waypoints of the plan the map takes in a frame: those in view
// and those that end a leg reaching the map. A plan with more there is
// drawn from the leg into its active waypoint on, as far as this many go,
// so a frame costs the same and keeps as little whatever the plan's length.
constexpr std::size_t kRouteMaxNearWaypoints = 128;
constexpr UiColor kRouteLabel = ui_rgb(245, 160, 255);
constexpr UiColor kTraffic = ui_rgb(251, 191, 36);
constexpr UiColor kMapOwnAircraft = ui_rgb(74, 222, 128);
constexpr float kHeadingLineLengthPt = 28.0f;

constexpr float kGlidePathDeg = 3.0f;
constexpr float kGlidePathTan = 0.052407779f;  // tan 3°
// The finals' speeds: the least a placement flies them at.
constexpr float kJetApproachSpeedMps = 78.0f;
constexpr float kPropApproachSpeedMps = 36.0f;
constexpr float kApproachThrottle = 0.45f;
constexpr float kApproachFlaps = 0.5f;

constexpr float kStationMinWidthPt = 185.0f;
constexpr UiColor kStationTitle = ui_rgb(56, 189, 248);

bool in_rect(ImVec2 p, ImVec2 min, ImVec2 max) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

ImVec2 to_im(ScreenPoint p) { return ImVec2(p.x, p.y); }

// Whether the leg a..b can leave a pixel on the map min..max: its bounds,
// widened by kRouteLegMarginPt, meet the map. Not a number: never.
bool route_leg_reaches(ImVec2 a, ImVec2 b, ImVec2 min, ImVec2 max) {
    const float m = kRouteLegMarginPt;
    return std::max(a.x, b.x) >= min.x - m && std::min(a.x, b.x) <= max.x + m && std::max(a.y, b.y) >= min.y - m &&
           std::min(a.y, b.y) <= max.y + m;
}

// The latitudes and longitudes whose projection can lie within
// kRouteLegMarginPt of the map (and a point more, for rounding): a test on
// the waypoints as they are held, so the route's points away from the map
// are passed over without being projected.
struct RouteGeoBox {
    double lat_lo, lat_hi, lon_lo, lon_hi;

    bool holds(const RouteWaypoint& w) const {
        return w.latitude >= lat_lo && w.latitude <= lat_hi && w.longitude >= lon_lo && w.longitude <= lon_hi;
    }
    // False only when the bounds of the leg a..b stay outside the box (a
    // point that is not a number never makes it false).
    bool leg_meets(double lat_a, double lon_a, double lat_b, double lon_b) const {
        return !(std::max(lat_a, lat_b) < lat_lo || std::min(lat_a, lat_b) > lat_hi || std::max(lon_a, lon_b) < lon_lo ||
                 std::min(lon_a, lon_b) > lon_hi);
    }
    // False only when a run of legs bounded by `run` stays outside the box.
    bool run_meets(const RouteLegBox& run) const {
        return !(run.lat_hi < lat_lo || run.lat_lo > lat_hi || run.lon_hi < lon_lo || run.lon_lo > lon_hi);
    }
};

// The box of `map` about the origin; none when the projection can't be
// turned back (a scale or an origin that gives no finite, non-zero metres
// per degree, as at a pole), and every waypoint is then projected.
std::optional<RouteGeoBox> route_geo_box(const MapProjection& map, double origin_lat, double origin_lon) {
    // Metres per degree east and north, as the projection makes them.
    const double east_m = geo_to_local_at(origin_lat, origin_lon, origin_lat, origin_lon + 1.0).x;
    const double north_m = -geo_to_local_at(origin_lat, origin_lon, origin_lat + 1.0, origin_lon).z;
    const double scale = map.scale;
    if (!(east_m > 0.0) || !(north_m > 0.0) || !(scale > 0.0) || !std::isfinite(east_m * north_m * scale)) {
        return std::nullopt;
    }
    const double reach_pt = kRouteLegMarginPt + 1.0;
    // Local metres of the map's edges, widened by the reach and by the
    // rounding of a point's metres to 32 bits.
    const auto edges = [&](double lo_pt, double hi_pt, double centre_pt, double centre_m) {
        const double lo = centre_m + (lo_pt - reach_pt - centre_pt) / scale;
        const double hi = centre_m + (hi_pt + reach_pt - centre_pt) / scale;
        const double rounding = 1e-6 * std::max(std::abs(lo), std::abs(hi));
        return std::pair(lo - rounding, hi + rounding);
    };
    const auto [x_lo, x_hi] = edges(map.min_x, map.max_x, (map.min_x + map.max_x) / 2.0, map.center_x);
    const auto [z_lo, z_hi] = edges(map.min_y, map.max_y, (map.min_y + map.max_y) / 2.0, map.center_z);
    const RouteGeoBox box{origin_lat - z_hi / north_m, origin_lat - z_lo / north_m, origin_lon + x_lo / east_m,
                          origin_lon + x_hi / east_m};
    if (!std::isfinite(box.lat_lo) || !std::isfinite(box.lat_hi) || !std::isfinite(box.lon_lo) ||
        !std::isfinite(box.lon_hi)) {
        return std::nullopt;
    }
    return box;
}

// The active route: its line as polylines of consecutive legs that reach
// the map (route_leg_reaches), then a dot and a label for every waypoint in
// view, as far as kRouteMaxNearWaypoints go: from the first waypoint when
// that takes in every one near the map, else from the leg into the active
// waypoint. What lies away from the map costs a test of its latitude and
// longitude, no shape.
class RoutePainter {
public:
    RoutePainter(PaintShapes& out, const FmsRoute& route, double origin_lat, double origin_lon,
                 const MapProjection& map, ImVec2 min, ImVec2 max)
        : out_(out), fms_route_(route), route_(route.waypoints()), origin_lat_(origin_lat), origin_lon_(origin_lon),
          map_(map), min_(min), max_(max) {}

    void paint() {
        if (route_.empty()) return;
        const std::size_t lines_from = out_.size();
        const std::size_t active = std::min(fms_route_.active, route_.size() - 1);
        if (!gather(0) && active > 1) {
            out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(lines_from), out_.end());
            near_.clear();
            gather(active - 1);
        }
        for (const std::size_t i : near_) {
            const ImVec2 p = project(route_[i]);
            if (!in_rect(p, min_, max_)) continue;
            out_.push_back(paint::filled_circle(p, 3.5f, kMapRoute));
            out_.push_back(paint::text(ImVec2(p.x + 6.0f, p.y - 6.0f), route_[i].ident, 10.0f, kRouteLabel));
        }
    }

private:
    // The lines of the route from waypoint `from` on, and the waypoints
    // near the map; false when kRouteMaxNearWaypoints ran out first.
    bool gather(std::size_t from) {
        full_ = false;
        if (const std::optional<RouteGeoBox> box = route_geo_box(map_, origin_lat_, origin_lon_)) {
            scan(*box, from);
        } else {
            if (from + 1 == route_.size()) near_.push_back(from);
            for (std::size_t i = from + 1; i < route_.size() && !full_; ++i) leg_near_box(i);
        }
        flush();
        return !full_;
    }

    // One pass over the route's runs of legs from waypoint `from` on: a run
    // whose box stays away from the map is passed over whole; in the others
    // each waypoint's latitude and longitude is read once, and only the legs
    // whose bounds meet the box are looked at further. Their ends are the
    // waypoints that may be in view (a waypoint in the box makes both its
    // legs meet it).
    void scan(const RouteGeoBox& box, std::size_t from) {
        const RouteWaypoint* const w = route_.data();
        const std::size_t n = route_.size();
        if (from + 1 == n) {
            if (box.holds(w[from])) near_.push_back(from);
            return;
        }
        const std::vector<RouteLegBox>& runs = fms_route_.leg_boxes();
        for (std::size_t k = (from + 1) / FmsRoute::kLegsPerBox; k < runs.size(); ++k) {
            if (!box.run_meets(runs[k])) {
                flush();
                continue;
            }
            const std::size_t first = std::max(k * FmsRoute::kLegsPerBox, from + 1);
            const std::size_t end = std::min(n, (k + 1) * FmsRoute::kLegsPerBox);
            double lat = w[first - 1].latitude, lon = w[first - 1].longitude;
            for (std::size_t i = first; i < end; ++i) {
                const double next_lat = w[i].latitude, next_lon = w[i].longitude;
                if (box.leg_meets(lat, lon, next_lat, next_lon)) {
                    leg_near_box(i);
                    if (full_) return;
                } else if (!run_.empty()) {
                    flush();
                }
                lat = next_lat;
                lon = next_lon;
            }
        }
    }

    // Kept out of line, so that scan's loop has the registers to itself:
    // it runs once per waypoint, this only near the map.
    [[gnu::noinline]] void leg_near_box(std::size_t i) {
        const bool joins = !near_.empty() && near_.back() == i - 1;
        if (near_.size() + (joins ? 1 : 2) > kRouteMaxNearWaypoints) {
            full_ = true;
            return;
        }
        if (!joins) near_.push_back(i - 1);
        near_.push_back(i);
        leg(i);
    }

    ImVec2 project(const RouteWaypoint& w) const {
        const Vec3 p = geo_to_local_at(origin_lat_, origin_lon_, w.latitude, w.longitude);
        return to_im(map_.project(p.x, p.z));
    }

    // The leg into waypoint i, added to the run when it reaches the map.
    void leg(std::size_t i) {
        // The last point of a run is the leg's start.
        const ImVec2 a = run_.empty() ? project(route_[i - 1]) : run_.back();
        const ImVec2 b = project(route_[i]);
        if (!route_leg_reaches(a, b, min_, max_)) {
            flush();
            return;
        }
        if (run_.empty()) run_.push_back(a);
        run_.push_back(b);
    }

    void flush() {
        if (run_.size() >= 2) out_.push_back(paint::polyline(run_, kRouteLineWidthPt, kMapRoute));
        run_.clear();
    }

    PaintShapes& out_;
    const FmsRoute& fms_route_;
    std::span<const RouteWaypoint> route_;
    double origin_lat_, origin_lon_;
    const MapProjection& map_;
    ImVec2 min_, max_;
    std::vector<std::size_t> near_;  // waypoints that may be in view, in route order
    std::vector<ImVec2> run_;        // the line being gathered
    bool full_ = false;              // kRouteMaxNearWaypoints ran out
};

UiColor terrain_colour(float height_m, float aircraft_y_m) {
    if (height_m <= kWaterMaxHeightM) return kTerrainWater;
    const float d_ft = (height_m - aircraft_y_m) / kMetresPerFoot;
    if (d_ft > kHighTerrainFt) return kTerrainHigh;
    if (d_ft > kMidTerrainFt) return kTerrainMid;
    return kTerrainLow;
}

}  // namespace

float local_map_range_nm(float range_nm) {
    if (std::isnan(range_nm)) return kLocalMapMinRangeNm;
    return std::clamp(range_nm, kLocalMapMinRangeNm, kLocalMapMaxRangeNm);
}

std::string pilot_map_label(std::string_view callsign, float altitude_ft) {
    const std::int32_t fl = std::isnan(altitude_ft) ? 0 : round_half_away<std::int32_t>(altitude_ft / 100.0f);
    return fmt::format("{} FL{:03}", callsign, fl);
}

PaintShapes local_map_shapes(ImVec2 min, ImVec2 max, const LocalMapInputs& in) {
    using namespace paint;
    PaintShapes out;
    out.reserve(static_cast<std::size_t>(kLocalMapTerrainCells * kLocalMapTerrainCells + kMapShapesBesideTerrain));
    const ImVec2 c((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f);
    const float radius = kRadiusOfSide * std::min(max.x - min.x, max.y - min.y);
    const float scale = radius / (local_map_range_nm(in.range_nm) * kMetresPerNauticalMile);
    const float ax = finite_or_zero(in.aircraft_position.x);
    const float ay = finite_or_zero(in.aircraft_position.y);
    const float az = finite_or_zero(in.aircraft_position.z);
    const MapProjection map{.center_x = ax, .center_z = az, .scale = scale,
                            .min_x = min.x, .min_y = min.y, .max_x = max.x, .max_y = max.y};

    out.push_back(filled_rect(min, max, kMapRounding, kMapFill));
    out.push_back(rect_outline(min, max, kMapRounding, 1.0f, kMapBorder));

    const float cw = (max.x - min.x) / static_cast<float>(kLocalMapTerrainCells);
    const float ch = (max.y - min.y) / static_cast<float>(kLocalMapTerrainCells);
    for (int r = 0; r < kLocalMapTerrainCells; ++r) {
        for (int col = 0; col < kLocalMapTerrainCells; ++col) {
            const ImVec2 a(min.x + static_cast<float>(col) * cw, min.y + static_cast<float>(r) * ch);
            const ImVec2 b(a.x + cw + kCellOverlapPt, a.y + ch + kCellOverlapPt);
            const float x = (a.x + cw / 2.0f - c.x) / scale + ax;
            const float z = (a.y + ch / 2.0f - c.y) / scale + az;
            const float h = in.terrain ? in.terrain(x, z) : 0.0f;
            out.push_back(filled_rect(a, b, 0.0f, terrain_colour(h, ay)));
        }
    }

    out.push_back(circle_outline(c, 0.5f * radius, 1.0f, kMapRangeRing));
    out.push_back(circle_outline(c, radius, 1.0f, kMapRangeRing));

    for (const SceneRunway& rw : in.runways) {
        const float a = rw.heading_rad + std::numbers::pi_v<float>;
        const auto along = [&](float b) {
            return to_im(map.project(rw.end_1.x + std::sin(b) * kConeLengthM, rw.end_1.z - std::cos(b) * kConeLengthM));
        };
        const ImVec2 e1 = to_im(map.project(rw.end_1.x, rw.end_1.z));
        std::vector<ImVec2> cone{e1, along(a - kConeHalfAngleRad), along(a + kConeHalfAngleRad)};
        out.push_back(polygon(cone, kConeFill));
        cone.push_back(e1);
        out.push_back(polyline(std::move(cone), 1.1f, kConeStroke));
    }
    for (const SceneRunway& rw : in.runways) {
        out.push_back(line(to_im(map.project(rw.end_1.x, rw.end_1.z)), to_im(map.project(rw.end_2.x, rw.end_2.z)),
                           4.0f, kRunway));
    }

    const std::vector<ScreenPoint> navaids = local_map_points(in.navaids, in.origin_lat, in.origin_lon, map);
    for (std::size_t i = 0; i < navaids.size(); ++i) {
        const ImVec2 p = to_im(navaids[i]);
        if (!in_rect(p, min, max)) continue;
        out.push_back(circle_outline(p, 14.0f, 0.8f, kNavaidRose));
        out.push_back(circle_outline(p, 5.0f, 1.5f, kMapCyan));
        out.push_back(text(ImVec2(p.x + 7.0f, p.y - 6.0f),
                           fmt::format("{} {:.2f}", in.navaids[i].ident, in.navaids[i].frequency), 10.0f, kMapCyan));
    }

    const std::vector<ScreenPoint> fixes = local_map_points(in.fixes, in.origin_lat, in.origin_lon, map);
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const ImVec2 p = to_im(fixes[i]);
        if (!in_rect(p, min, max)) continue;
        out.push_back(filled_circle(p, 2.5f, kFix));
        out.push_back(text(ImVec2(p.x + 5.0f, p.y - 4.0f), in.fixes[i].ident, 9.0f, kFix));
    }

    if (in.recorder) {
        const std::vector<ScreenPoint> track = recorder_track_points(*in.recorder, kLocalMapTrackStep, map);
        if (track.size() >= 2) {
            std::vector<ImVec2> pts;
            pts.reserve(track.size());
            for (const ScreenPoint& p : track) {
                if (finite(to_im(p))) pts.push_back(to_im(p));
            }
            if (pts.size() >= 2) out.push_back(polyline(std::move(pts), 1.5f, kTrack));
        }
    }

    if (in.route) RoutePainter(out, *in.route, in.origin_lat, in.origin_lon, map, min, max).paint();

    if (in.pilots) {
        const std::vector<ScreenPoint> pilots = local_map_points(*in.pilots, in.origin_lat, in.origin_lon, map);
        std::size_t i = 0;
        for (const auto& [key, pilot] : *in.pilots) {
            const ImVec2 p = to_im(pilots[i++]);
            if (!in_rect(p, min, max)) continue;
            out.push_back(filled_circle(p, 4.0f, kMapCyan));
            out.push_back(text(ImVec2(p.x + 6.0f, p.y - 5.0f), pilot_map_label(pilot.callsign, pilot.altitude_ft), 9.5f,
                               kMapCyan));
        }
    }

    for (const TrafficAircraft& t : in.traffic) {
        const ImVec2 p = to_im(map.project(t.position.x, t.position.z));
        if (!in_rect(p, min, max)) continue;
        out.push_back(filled_circle(p, 3.5f, kTraffic));
        out.push_back(text(ImVec2(p.x + 6.0f, p.y - 5.0f), t.callsign, 9.5f, kTraffic));
    }

    const float hdg = finite_or_zero(in.heading_deg) * kRadiansPerDegree;
    out.push_back(line(c, ImVec2(c.x + std::sin(hdg) * kHeadingLineLengthPt, c.y - std::cos(hdg) * kHeadingLineLengthPt),
                       2.0f, kMapOwnAircraft));
    out.push_back(filled_circle(c, 4.5f, kMapOwnAircraft));
    drop_non_finite(out);
    return out;
}

bool place_on_final(FlightModel& model, ControlInputs& controls, const SceneWorld& world, EngineKind engine,
                    float distance_m) {
    if (world.runways.empty()) return false;
    const SceneRunway& rw = world.runways.front();
    const float dx = rw.end_2.x - rw.end_1.x;
    const float dz = rw.end_2.z - rw.end_1.z;
    const float length = std::hypot(dx, dz);
    const bool usable = std::isfinite(length) && length > 0.0f;
    const float ux = usable ? dx / length : 0.0f;
    const float uz = usable ? dz / length : 0.0f;
    const float h = paint::finite_or_zero(rw.heading_rad);
    model.position = Vec3{rw.end_1.x - ux * distance_m, rw.end_1.y + distance_m * kGlidePathTan,
                          rw.end_1.z - uz * distance_m};
    // The ground under the final point, for the trim's ground effect until
    // the frame takes it from the terrain.
    model.ground_height = paint::finite_or_zero(world.terrain_height(model.position.x, model.position.z));
    const float floor = engine == EngineKind::Jet ? kJetApproachSpeedMps : kPropApproachSpeedMps;
    const float elevation = paint::finite_or_zero(world.field_elevation_m);
    if (const Result<Trim> trim = approach_trim(model, floor, -kGlidePathDeg, elevation, controls.mixture)) {
        apply_trim(model, controls, *trim, h, elevation);
        return true;
    }
    // An aircraft the trim cannot fly (no wing, a rotorcraft): level at the
    // floor speed with the approach's levers.
    model.orientation = quat_about_y(-h);
    model.velocity = Vec3{ux * floor, 0.0f, uz * floor};
    model.on_ground = false;
    controls.throttle = kApproachThrottle;
    controls.flap_request = kApproachFlaps;
    controls.gear_down = true;
    controls.parking_brake = 0.0f;  // in flight, as the launcher's airborne starts
    return true;
}

namespace {

// The localizer of `runway` at `icao` in the navaid list: a localizer row
// names its airport and runway as the first two words after its ident.
const Navaid* runway_localizer(std::span<const Navaid> navaids, std::string_view icao, std::string_view runway) {
    for (const Navaid& n : navaids) {
        if (n.kind != NavaidKind::Localizer) continue;
        const std::vector<std::string_view> words = split_words(n.name);
        if (words.size() >= 2 && iequals_ascii(words[0], icao) && iequals_ascii(words[1], runway)) return &n;
    }
    return nullptr;
}

// A course in whole degrees 001..360.
float course_deg(float heading_rad) {
    const float deg = std::fmod(paint::finite_or_zero(heading_rad) * kDegreesPerRadian, 360.0f);
    const float whole = std::round(deg < 0.0f ? deg + 360.0f : deg);
    return whole == 0.0f ? 360.0f : whole;
}

}  // namespace

InstructorLines instructor_lines(const SceneWorld& world, std::span<const Navaid> navaids) {
    InstructorLines lines;
    lines.airport = fmt::format("APT:  {} ({:.0f} ft)", world.icao, world.field_elevation_m * kFeetPerMetre);
    if (world.runways.empty()) {
        lines.approach = "RWY:  none";
        lines.course = "CRS:  ---  GS 3.0°";
        lines.final_runway = "no runway";
        return lines;
    }
    const SceneRunway& rw = world.runways.front();
    if (const Navaid* loc = runway_localizer(navaids, world.icao, rw.ident_1)) {
        lines.approach = fmt::format("ILS:  {} {:.2f} MHz", rw.ident_1, loc->frequency);
        lines.final_runway = fmt::format("ILS {}", rw.ident_1);
    } else {
        lines.approach = fmt::format("RWY:  {}", rw.ident_1);
        lines.final_runway = fmt::format("RWY {}", rw.ident_1);
    }
    lines.course = fmt::format("CRS:  {:03.0f}°  GS 3.0°", course_deg(rw.heading_rad));
    return lines;
}

namespace {

void ui_local_map_controls(App& app) {
    ui_text("Range (NM):");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(160.0f);
    ui_slider("##map_range", app.map_range_nm, kLocalMapMinRangeNm, kLocalMapMaxRangeNm, "%.1f");
    ImGui::SameLine();
    ui_text("IFR Low Enroute", UiTextStyle::Small, kMapCyan);
}

void paint_local_map(App& app) {
    ImGui::Dummy(ImVec2(kLocalMapWidthPt, kLocalMapHeightPt));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const SceneWorld& world = app.scene;
    LocalMapInputs in{
        .terrain = [&world](float x, float z) { return world.terrain_height(x, z); },
        .runways = world.runways,
        .origin_lat = world.origin_lat,
        .origin_lon = world.origin_lon,
        .aircraft_position = app.flight_model.position,
        .heading_deg = app.flight_model.heading_deg,
        .range_nm = app.map_range_nm,
        .recorder = &app.flight_model.recorder,
        .navaids = app.navaids,
        .fixes = app.fixes,
        .route = &app.fms_route,
        .pilots = app.fsd_client ? &app.fsd_client->pilots() : nullptr,
        .traffic = app.traffic.enabled ? std::span<const TrafficAircraft>(app.traffic.aircraft)
                                       : std::span<const TrafficAircraft>(),
    };
    const PaintShapes shapes = local_map_shapes(min, max, in);
    draw_paint_shapes(*ImGui::GetWindowDrawList(), shapes, min, max);
}

void ui_instructor_station(App& app, const UiPass& pass) {
    ImGui::Dummy(ImVec2(kStationMinWidthPt, 0.0f));
    ui_text_sized("INSTRUCTOR STATION (IOS)", 11.0f, kStationTitle, UiFace::Bold);
    ui_separator();
    const InstructorLines lines = instructor_lines(app.scene, app.navaids);
    ui_text(lines.airport, UiTextStyle::Mono);
    ui_text(lines.approach, UiTextStyle::Mono);
    ui_text(lines.course, UiTextStyle::Mono);
    ui_separator();
    ui_text(fmt::format("ALT:  {:5.0f} ft MSL", pass.alt_msl_ft), UiTextStyle::Mono);
    ui_text(fmt::format("IAS:  {:5.1f} kt", pass.flight.ias_kt), UiTextStyle::Mono);
    ui_text(fmt::format("HDG:  {:03.0f}° MAG", app.flight_model.heading_deg), UiTextStyle::Mono);
    ui_separator();
    ui_text("Quick Position:", UiTextStyle::Small);
    // The captions change with the runway; the identities stay.
    const std::string final_3nm = fmt::format("✈ 3 NM Final ({})###final_3nm", lines.final_runway);
    const std::string final_10nm = fmt::format("✈ 10 NM Final ({})###final_10nm", lines.final_runway);
    if (ui_button(final_3nm.c_str())) {
        place_on_final(app.flight_model, app.controls, app.scene, app.aircraft.engine_kind, kFinal3NmDistanceM);
        show_placed_flight(app);
    }
    if (ui_button(final_10nm.c_str())) {
        place_on_final(app.flight_model, app.controls, app.scene, app.aircraft.engine_kind, kFinal10NmDistanceM);
        show_placed_flight(app);
    }
    ui_space(6.0f);
    ui_text("Green cones: ILS Localizer\nCyan rings: VOR Roses\nMagenta: Active FMS Route", UiTextStyle::Small);
}

}  // namespace

void ui_local_map(App& app, UiPass& pass) {
    ImGui::BeginGroup();
    ui_local_map_controls(app);
    paint_local_map(app);
    ImGui::EndGroup();
    ImGui::SameLine(0.0f, 6.0f);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine(0.0f, 6.0f);
    ImGui::BeginGroup();
    ui_instructor_station(app, pass);
    ImGui::EndGroup();
}

}  // namespace corvane
