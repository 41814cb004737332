#pragma once
// Short series the windows draw and the recorder export writes, each built
// afresh by one pure function from lent inputs.
//
//   flight_track_series     recorder frames -> recorder export rows
//   recorder_track_points   recorder frames -> map track (every k-th frame)
//   local_map_points        fixes, navaids, route waypoints, online pilots -> map points
//   airfoil_c{l,d}_plot_points  polar samples -> plot square
//   tcas_targets            traffic -> nm right / ahead, hundreds of ft above
//   route_waypoint_offsets  route waypoints -> nm right / ahead
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "corvane/config/display_formulas.hpp"
#include "corvane/config/fdr_export.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/formats/fms_plan.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/net/fsd_client.hpp"
#include "corvane/panel/panel_route.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Local metres to screen units: the rectangle's centre plus scale × (x − cx,
// z − cz). Screen y grows downwards, so north (−z) is up.
struct MapProjection {
    float center_x = 0.0f, center_z = 0.0f;  // view centre, local metres
    float scale = 1.0f;                      // screen units per metre
    float min_x = 0.0f, min_y = 0.0f, max_x = 0.0f, max_y = 0.0f;

    ScreenPoint project(float x, float z) const {
        return {(min_x + max_x) / 2.0f + scale * (x - center_x), (min_y + max_y) / 2.0f + scale * (z - center_z)};
    }
};

struct PlotRect {
    float min_x = 0.0f, min_y = 0.0f, max_x = 0.0f, max_y = 0.0f;
};

// Route fixes for the cockpit map, nm right / ahead of the aircraft.
using WaypointOffset = RouteFix;

// One row per recorder frame, oldest first; the time is the frame's
// simulated seconds after the oldest frame.
std::vector<FdrRow> flight_track_series(const RecorderRing& frames, float field_elevation_m);

// Frames 0, k, 2k, ... projected onto the map (k = 0 counts as 1).
std::vector<ScreenPoint> recorder_track_points(const RecorderRing& frames, std::size_t k, const MapProjection& map);

// One point per fix, relative to the local frame's origin (degrees).
std::vector<ScreenPoint> local_map_points(std::span<const Fix> fixes, double ref_lat, double ref_lon,
                                          const MapProjection& map);
std::vector<ScreenPoint> local_map_points(std::span<const Navaid> navaids, double ref_lat, double ref_lon,
                                          const MapProjection& map);
std::vector<ScreenPoint> local_map_points(std::span<const RouteWaypoint> waypoints, double ref_lat, double ref_lon,
                                          const MapProjection& map);
// In the map's own (callsign) order.
std::vector<ScreenPoint> local_map_points(const std::map<std::string, FsdPilot>& pilots, double ref_lat,
                                          double ref_lon, const MapProjection& map);

// Angle of attack −12°..18° left to right; value −1.1..1.8 bottom to top
// (drag is drawn six times larger).
std::vector<ScreenPoint> airfoil_cl_plot_points(std::span<const PolarPoint> samples, const PlotRect& rect);
std::vector<ScreenPoint> airfoil_cd_plot_points(std::span<const PolarPoint> samples, const PlotRect& rect);

// `traffic`: positions in the local frame (or the frame's placements);
// axes are unit vectors.
std::vector<TcasTarget> tcas_targets(std::span<const Vec3> traffic, Vec3 own_position, Vec3 right_axis,
                                     Vec3 forward_axis, float metres_per_nm = kMetresPerNauticalMile);
std::vector<TcasTarget> tcas_targets(std::span<const TrafficPlacement> traffic, Vec3 own_position, Vec3 right_axis,
                                     Vec3 forward_axis, float metres_per_nm = kMetresPerNauticalMile);

// Waypoints (of a flight plan or of the active route) taken at the
// aircraft's height.
std::vector<WaypointOffset> route_waypoint_offsets(std::span<const FmsWaypoint> waypoints, double ref_lat,
                                                   double ref_lon, float aircraft_x, float aircraft_z,
                                                   Vec3 right_axis, Vec3 forward_axis,
                                                   float metres_per_nm = kMetresPerNauticalMile);
std::vector<WaypointOffset> route_waypoint_offsets(std::span<const RouteWaypoint> waypoints, double ref_lat,
                                                   double ref_lon, float aircraft_x, float aircraft_z,
                                                   Vec3 right_axis, Vec3 forward_axis,
                                                   float metres_per_nm = kMetresPerNauticalMile);

}  // namespace corvane
