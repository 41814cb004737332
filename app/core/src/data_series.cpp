/*
 * Turns simulation state into the lists a display draws: recorder rows, map points, airfoil
 * curves, and traffic and waypoint offsets seen from the aircraft. The public functions keep no
 * state; each returns a new vector in input order, empty for empty input. The overloads for fixes,
 * navaids, waypoints, pilots and traffic differ only in where they read a position, and pass the
 * work to shared templates. Nothing is dropped for being far away, so any culling is up to the
 * caller.
 */
#include "corvane/app/data_series.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {

std::vector<ScreenPoint> plot(std::span<const PolarPoint> samples, const PlotRect& r, bool drag) {
    std::vector<ScreenPoint> out;
    out.reserve(samples.size());
    for (const PolarPoint& s : samples) {
        const float u = std::clamp((s.alpha_deg + 12.0f) / 30.0f, 0.0f, 1.0f);
        // Drag is enlarged six times to be readable on the lift axis: a cd of 0.05 is drawn at the
        // height of a cl of 0.3.
        const float value = drag ? 6.0f * s.cd : s.cl;
        const float v = std::clamp((value + 1.1f) / 2.9f, 0.0f, 1.0f);
        // The vertical axis is flipped: v = 0 lands on max_y, and larger values move towards
        // min_y.
        out.push_back({r.min_x + (r.max_x - r.min_x) * u, r.max_y - (r.max_y - r.min_y) * v});
    }
    return out;
}

}  // namespace

// The recorded height is relative to the field, so the elevation is added in metres before the
// change to feet: 100 m above a field at 204.8 m gives 304.8 m, or 1000 ft.
std::vector<FdrRow> flight_track_series(const RecorderRing& frames, float field_elevation_m) {
    std::vector<FdrRow> rows;
    rows.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const RecorderFrame& f = frames[i];
        const float time_s = static_cast<float>(frames.seconds_at(i));
        rows.push_back(FdrRow{time_s, (f.position.y + field_elevation_m) / kMetresPerFoot, f.ias_kt, f.pitch_deg,
                              f.roll_deg, f.heading_deg, f.vs_fpm});
    }
    return rows;
}

std::vector<ScreenPoint> recorder_track_points(const RecorderRing& frames, std::size_t k, const MapProjection& map) {
    // A k of 0 counts as 1; otherwise the division below would be by zero and the loop would never
    // advance.
    const std::size_t step = std::max<std::size_t>(k, 1);
    std::vector<ScreenPoint> out;
    // Rounds up to the exact number of points: 10 frames with a step of 3 give 12 / 3 = 4, for
    // frames 0, 3, 6 and 9. With 11 frames the newest one, index 10, is skipped, so the track can
    // end short of the latest position.
    out.reserve((frames.size() + step - 1) / step);
    for (std::size_t i = 0; i < frames.size(); i += step) out.push_back(map.project(frames[i].position.x, frames[i].position.z));
    return out;
}

namespace {

// One point per item of `items`, placed by `lat_lon(item)` (degrees).
template <class Items, class LatLon>
std::vector<ScreenPoint> project_geo(const Items& items, LatLon lat_lon, double ref_lat, double ref_lon,
                                     const MapProjection& map) {
    std::vector<ScreenPoint> out;
    out.reserve(items.size());
    for (const auto& item : items) {
        // The pair must hold latitude first. Both parts are the same kind of number, so a lambda
        // that swaps them would still compile.
        const auto [lat, lon] = lat_lon(item);
        // The reference point must be the origin the map projection works from, or the points
        // shift against the rest of the map. Only x and z are used; height plays no part.
        const Vec3 p = geo_to_local_at(ref_lat, ref_lon, lat, lon);
        out.push_back(map.project(p.x, p.z));
    }
    return out;
}

}  // namespace

std::vector<ScreenPoint> local_map_points(std::span<const Fix> fixes, double ref_lat, double ref_lon,
                                          const MapProjection& map) {
    return project_geo(fixes, [](const Fix& f) { return std::pair(f.lat, f.lon); }, ref_lat, ref_lon, map);
}

std::vector<ScreenPoint> local_map_points(std::span<const Navaid> navaids, double ref_lat, double ref_lon,
                                          const MapProjection& map) {
    return project_geo(navaids, [](const Navaid& n) { return std::pair(n.lat, n.lon); }, ref_lat, ref_lon, map);
}

std::vector<ScreenPoint> local_map_points(std::span<const RouteWaypoint> waypoints, double ref_lat, double ref_lon,
                                          const MapProjection& map) {
    return project_geo(waypoints, [](const RouteWaypoint& w) { return std::pair(w.latitude, w.longitude); },
                       ref_lat, ref_lon, map);
}

// The points follow the map's key order, and the keys themselves are not returned.
std::vector<ScreenPoint> local_map_points(const std::map<std::string, FsdPilot>& pilots, double ref_lat,
                                          double ref_lon, const MapProjection& map) {
    return project_geo(
        pilots, [](const auto& entry) { return std::pair(entry.second.latitude_deg, entry.second.longitude_deg); },
        ref_lat, ref_lon, map);
}

std::vector<ScreenPoint> airfoil_cl_plot_points(std::span<const PolarPoint> samples, const PlotRect& rect) {
    return plot(samples, rect, false);
}

std::vector<ScreenPoint> airfoil_cd_plot_points(std::span<const PolarPoint> samples, const PlotRect& rect) {
    return plot(samples, rect, true);
}

namespace {

// These two overloads let the template below read bare positions and placement records alike; a
// new traffic type needs its own.
Vec3 position_of(const Vec3& p) { return p; }
Vec3 position_of(const TrafficPlacement& p) { return p.position; }

// Projects each offset from the own aircraft onto the two axes. They should be unit vectors, since
// their length scales the result, and metres_per_nm must not be zero. The dot products include y,
// so a tilted axis mixes height difference into the horizontal distances.
template <class Traffic>
std::vector<TcasTarget> tcas_targets_of(std::span<const Traffic> traffic, Vec3 own_position, Vec3 right_axis,
                                        Vec3 forward_axis, float metres_per_nm) {
    std::vector<TcasTarget> out;
    out.reserve(traffic.size());
    for (const Traffic& t : traffic) {
        const Vec3 d = position_of(t) - own_position;
        out.push_back(TcasTarget{dot(d, right_axis) / metres_per_nm, dot(d, forward_axis) / metres_per_nm,
                                 saturating_cast<std::int32_t>(std::round(d.y / kMetresPerFoot / 100.0f))});
    }
    return out;
}

// Any waypoint record with `ident`, `latitude` and `longitude`.
template <class Waypoint>
std::vector<WaypointOffset> route_waypoint_offsets_of(std::span<const Waypoint> waypoints, double ref_lat,
                                                      double ref_lon, float aircraft_x, float aircraft_z,
                                                      Vec3 right_axis, Vec3 forward_axis, float metres_per_nm) {
    std::vector<WaypointOffset> out;
    out.reserve(waypoints.size());
    for (const Waypoint& w : waypoints) {
        const Vec3 p = geo_to_local_at(ref_lat, ref_lon, w.latitude, w.longitude);
        const float dx = p.x - aircraft_x;
        const float dz = p.z - aircraft_z;
        // Only the horizontal parts of the axes count here, unlike for traffic. They are not
        // normalized again, so a forward axis pitched up 60 degrees, with a horizontal length of
        // 0.5, halves the distance ahead.
        out.push_back(WaypointOffset{(dx * right_axis.x + dz * right_axis.z) / metres_per_nm,
                                     (dx * forward_axis.x + dz * forward_axis.z) / metres_per_nm, w.ident});
    }
    return out;
}

}  // namespace

std::vector<TcasTarget> tcas_targets(std::span<const Vec3> traffic, Vec3 own_position, Vec3 right_axis,
                                     Vec3 forward_axis, float metres_per_nm) {
    return tcas_targets_of(traffic, own_position, right_axis, forward_axis, metres_per_nm);
}

std::vector<TcasTarget> tcas_targets(std::span<const TrafficPlacement> traffic, Vec3 own_position, Vec3 right_axis,
                                     Vec3 forward_axis, float metres_per_nm) {
    return tcas_targets_of(traffic, own_position, right_axis, forward_axis, metres_per_nm);
}

// The aircraft's x and z must be measured from the same reference latitude and longitude as is
// passed here, because the waypoints are converted to that frame before subtracting.
std::vector<WaypointOffset> route_waypoint_offsets(std::span<const FmsWaypoint> waypoints, double ref_lat,
                                                   double ref_lon, float aircraft_x, float aircraft_z,
                                                   Vec3 right_axis, Vec3 forward_axis, float metres_per_nm) {
    return route_waypoint_offsets_of(waypoints, ref_lat, ref_lon, aircraft_x, aircraft_z, right_axis, forward_axis,
                                     metres_per_nm);
}

std::vector<WaypointOffset> route_waypoint_offsets(std::span<const RouteWaypoint> waypoints, double ref_lat,
                                                   double ref_lon, float aircraft_x, float aircraft_z,
                                                   Vec3 right_axis, Vec3 forward_axis, float metres_per_nm) {
    return route_waypoint_offsets_of(waypoints, ref_lat, ref_lon, aircraft_x, aircraft_z, right_axis, forward_axis,
                                     metres_per_nm);
}

}  // namespace corvane
