#pragma once
// The local map, the GNS 530 screen, the CDU screen and the G1000 PFD are
// each drawn in two halves: a pure function from the painter's rectangle and
// its inputs to a list of shapes (what tests read), and draw_paint_shapes,
// the thin toolkit draw of such a list (what the references check).
//
// Every shape list holds finite numbers only: inputs that are not finite are
// read as the window's floor value (ground speed, speed) or as 0.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "corvane/config/display_formulas.hpp"
#include "corvane/fdm/ai_traffic.hpp"
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/net/fsd_client.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Shapes
// ---------------------------------------------------------------------------

enum class PaintKind : std::uint8_t {
    FilledRect,     // points[0]..points[1], radius = corner radius
    RectOutline,    // the same, stroked
    FilledCircle,   // centre points[0], radius
    CircleOutline,  // the same, stroked
    Line,           // points[0] to points[1]
    Polyline,       // open, two or more points
    FilledPolygon,  // closed, convex, three or more points (no outline)
    Text,           // at points[0], anchored; monospace
};

enum class PaintAnchor : std::uint8_t { LeftTop, RightTop, Centre, LeftCentre, RightCentre };

struct PaintShape {
    PaintKind kind = PaintKind::Line;
    std::vector<ImVec2> points;
    float radius = 0.0f;  // circle radius or corner radius
    float stroke = 0.0f;  // line width (outlines, lines, polylines)
    UiColor colour;
    std::string text;
    float size_pt = 0.0f;
    PaintAnchor anchor = PaintAnchor::LeftTop;
};

using PaintShapes = std::vector<PaintShape>;

// Draws `shapes` in order on `painter`, clipped to clip_min..clip_max.
void draw_paint_shapes(ImDrawList& painter, std::span<const PaintShape> shapes, ImVec2 clip_min, ImVec2 clip_max);

// ---------------------------------------------------------------------------
// [SECTION] Local map and instructor station
// ---------------------------------------------------------------------------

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
    std::span<const RouteWaypoint> route{};
    const std::map<std::string, FsdPilot>* pilots = nullptr;    // only while the network client exists
    std::span<const TrafficAircraft> traffic{};       // empty unless AI traffic is enabled
};

// The map's shapes over min..max (the map is centred on the aircraft, north up).
PaintShapes local_map_shapes(ImVec2 min, ImVec2 max, const LocalMapInputs& in);

// "{callsign} FL{:03}" with the altitude in hundreds of feet, halves away
// from zero, saturated; NaN reads 0.
std::string pilot_map_label(std::string_view callsign, float altitude_ft);

// The range the map draws with: 2..30 NM, not a number reads 2.
float local_map_range_nm(float range_nm);

// Puts the aircraft on a final of `distance_m` to the first runway (3°
// glide path, level, nose along the runway) flying the approach speed (78 m/s
// for a jet, else 36), throttle 0.45, flaps half, gear down. False, and
// nothing changed, when the world has no runway.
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

// ---------------------------------------------------------------------------
// [SECTION] GNS 530
// ---------------------------------------------------------------------------

inline constexpr float kGnsScreenWidthPt = 330.0f;
inline constexpr float kGnsScreenHeightPt = 225.0f;

// Ground speed shown: |velocity| in knots, at least 118 (not a number: 118).
float gns_ground_speed_kt(Vec3 velocity_mps);
// A frequency with two decimals, right-aligned in seven characters.
std::string gns_frequency_text(float mhz);
// The CDI source line of the radio column.
struct GnsCdiLabel {
    std::string_view text;
    UiColor colour;
};
GnsCdiLabel gns_cdi_label(bool cdi_gps);
PaintShapes gns530_screen_shapes(ImVec2 min, ImVec2 max, Vec3 velocity_mps);

// ---------------------------------------------------------------------------
// [SECTION] FMC CDU
// ---------------------------------------------------------------------------

inline constexpr float kCduScreenWidthPt = 308.0f;
inline constexpr float kCduScreenHeightPt = 224.0f;
inline constexpr std::string_view kCduEmptyScratchpad = "DIRECT SEA · VNAV PATH ACTIVE";

// A page number beyond the last shows the route legs page.
PaintShapes cdu_screen_shapes(ImVec2 min, ImVec2 max, const CduScratchpad& pad);

// ---------------------------------------------------------------------------
// [SECTION] G1000 PFD
// ---------------------------------------------------------------------------

inline constexpr float kPfdWidthPt = 520.0f;
inline constexpr float kPfdHeightPt = 320.0f;

struct PfdInputs {
    float heading_deg = 0.0f;
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
    Vec3 velocity_mps{};
    float altitude_ft = 0.0f;  // above sea level
    float course_deg = 210.0f;
    float baro_inhg = 29.92f;
    bool flight_director = true;
};

// Speed shown: |velocity| in knots, at least 96 (not a number: 96).
float pfd_speed_kt(Vec3 velocity_mps);
// "{:03.0}°" of the heading reduced into [0, 360) first (359.6 reads 360°).
std::string pfd_heading_text(float heading_deg);
PaintShapes pfd_shapes(ImVec2 min, ImVec2 max, const PfdInputs& in);

}  // namespace corvane
