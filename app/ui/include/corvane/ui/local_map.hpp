#pragma once
// "Local Map (IFR Low Enroute / IOS)" and its instructor station apart
// from their drawing: the map's shapes, its range, the pilots' labels, the
// final approach buttons and the instructor lines. The body is
// `ui_local_map` (local_map.cpp).
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "corvane/fdm/ai_traffic.hpp"
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/net/fsd_client.hpp"
#include "corvane/ui/paint_shapes.hpp"

namespace corvane {

inline constexpr float kLocalMapWidthPt = 455.0f;
inline constexpr float kLocalMapHeightPt = 365.0f;
inline constexpr float kLocalMapMinRangeNm = 2.0f;
inline constexpr float kLocalMapMaxRangeNm = 30.0f;
inline constexpr int kLocalMapTerrainCells = 16;  // per side
inline constexpr std::size_t kLocalMapTrackStep = 12;  // recorder frames per track point

// Terrain height above the field at local (x, z), metres.
using TerrainHeightFn = std::function<float(float x, float z)>;

// What the map shows; every span and pointer is lent for the call.
struct LocalMapInputs {
    TerrainHeightFn terrain{};                        // none: flat field
    std::span<const SceneRunway> runways{};
    double origin_lat = 0.0, origin_lon = 0.0;      // degrees
    Vec3 aircraft_position{};                         // local frame, m
    float heading_deg = 0.0f;
    float range_nm = 8.0f;                          // held to 2..30
    const RecorderRing* recorder = nullptr;
    std::span<const Navaid> navaids{};
    std::span<const Fix> fixes{};
    const FmsRoute* route = nullptr;                  // none: no route drawn
    const std::map<std::string, FsdPilot>* pilots = nullptr;    // only while the network client exists
    std::span<const TrafficAircraft> traffic{};       // empty unless AI traffic is enabled
};

// The map's shapes over min..max (the map is centred on the aircraft, north
// up). The route is drawn only where it meets the map: the legs whose bounds
// come within 12 points of it, and the dots and labels of the waypoints in
// view; the rest costs a test of each run of the route's legs
// (FmsRoute::leg_boxes) and, near the map, of each waypoint's latitude and
// longitude. At most 128 waypoints near the map are drawn: a plan with more
// there is drawn from the leg into its active waypoint on, as far as they
// go, so a plan of any length draws at about the cost of a short one.
PaintShapes local_map_shapes(ImVec2 min, ImVec2 max, const LocalMapInputs& in);

// "{callsign} FL{:03}" with the altitude in hundreds of feet, halves away
// from zero, saturated; NaN reads 0.
std::string pilot_map_label(std::string_view callsign, float altitude_ft);

// The range the map draws with: 2..30 NM, not a number reads 2.
float local_map_range_nm(float range_nm);

// Puts the aircraft on a final of `distance_m` to the first runway, on the
// 3° glide path, wings level and nose along the runway, trimmed for the
// path at its own approach speed (approach_trim: 1.3 × its stall speed with
// approach flaps, at least 78 m/s for a jet `engine`, else 36): attitude,
// throttle and elevator trim from the trim of its own model, gear down,
// approach flaps where it has them, the parking brake released (apply_trim).
// An aircraft the trim cannot fly is placed level at that least speed with
// throttle 0.45, flaps half and the gear down. False, and nothing changed,
// when the world has no runway.
inline constexpr float kFinal3NmDistanceM = 5556.0f;
inline constexpr float kFinal10NmDistanceM = 18520.0f;
bool place_on_final(FlightModel& model, ControlInputs& controls, const SceneWorld& world, EngineKind engine,
                    float distance_m);

// The instructor station's airport lines and the runway its final buttons
// name, from the scene: the field elevation, the first runway's first end
// (the one the finals lead to) with its course, and, when the navaid list
// holds that runway's localizer, the localizer's frequency.
//   "APT:  KSEA (433 ft)", "ILS:  16L 110.30 MHz", "CRS:  162°  GS 3.0°", "ILS 16L"
//   without a localizer: "RWY:  09L" and "RWY 09L"; without a runway:
//   "RWY:  none", "CRS:  ---  GS 3.0°" and "no runway".
struct InstructorLines {
    std::string airport;
    std::string approach;
    std::string course;
    std::string final_runway;  // in the final buttons' captions
};
InstructorLines instructor_lines(const SceneWorld& world, std::span<const Navaid> navaids);

}  // namespace corvane
