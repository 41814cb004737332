#pragma once
// Scene assembly, the frame's step after the camera and the scenery
// streaming: everything the renderer draws besides the terrain, the airport
// and the aircraft model, and everything that happens around the flight.
//
// [SECTION] One frame's assembly
// [SECTION] Overlay lines
// [SECTION] Traffic placements
// [SECTION] Sound triggers and the cockpit map
// [SECTION] Flight events: logbook, touchdown, particles, GPWS
// [SECTION] Weather inputs of the renderer
//
// `assemble_scene` (the first half) always runs; `assemble_scene_with_renderer`
// (the second half) only while the window surface and the renderer exist.
// Each step that a table describes is its own function below, so it can be
// tested on its own. Positions are in the local frame (metres, y up, −z
// north); arithmetic is 32-bit float unless a comment says otherwise.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/app/camera.hpp"
#include "corvane/app/sound_triggers.hpp"
#include "corvane/fdm/ai_traffic.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/route_guidance.hpp"
#include "corvane/fdm/scene_world.hpp"
#include "corvane/fdm/weather.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/formats/snd.hpp"
#include "corvane/net/fsd_client.hpp"
#include "corvane/net/peer_link.hpp"
#include "corvane/panel/panel_route.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/scene_types.hpp"
#include "corvane/zphm/plugin_host.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] One frame's assembly
// ---------------------------------------------------------------------------

// What the first half builds afresh every frame.
struct SceneAssembly {
    std::vector<DebugLine> lines;                 // overlay segments, drawn with the frame
    std::vector<TrafficPlacement> placements;     // AI traffic, peers, online pilots, plug-in objects
    PanelRoute route;                             // the flight as the cockpit panel shows it, range 20 nm
};

// The first half, in order: force vectors, click regions, world lights, rain
// streaks, aircraft lights and plume, rain curtain, clouds, wingtip trail,
// traffic placements, sound triggers, cockpit map data. Changes the trail,
// the triggers' previous values and count, and plays the click tone when a
// trigger fired and audio exists. `light_time_s` animates the world's lights.
SceneAssembly assemble_scene(App& app, const CameraPose& camera, float light_time_s);

// The second half, in order: traffic and cockpit map to the renderer, ground
// services, flight events (`record_flight_events` on the renderer's
// particles) and the renderer's weather inputs.
void assemble_scene_with_renderer(App& app, Renderer& renderer, const SceneAssembly& scene, float dt_s);

// The aircraft's forward (body −z) and right (body +x) unit vectors; each is
// zero when it has no finite, non-zero length.
Vec3 aircraft_forward(const Quat& orientation);
Vec3 aircraft_right(const Quat& orientation);

// ---------------------------------------------------------------------------
// [SECTION] Overlay lines
// ---------------------------------------------------------------------------

// Rain falling past the eye: above precipitation 0.05, floor(min(p, 1) × 140)
// slanted lines in a 56 × 24 × 56 m box; `phase` cycles their heights.
void push_rain_curtain(std::vector<DebugLine>& lines, const Vec3& eye, float precipitation, float phase);

// Cloud outlines around the eye when cloud cover is 0.08 or more (cover
// grows with precipitation and as visibility falls below 40 km): 10 to 36
// clouds of six lines, never lower than 180 m above the eye, coloured by
// daylight and drifting with the wind as the propeller angle turns.
void push_cloud_outlines(std::vector<DebugLine>& lines, const Vec3& eye, const WeatherState& weather,
                         float prop_angle_deg);

// One frame of the wingtip trail: on the ground, or low (y ≤ 6000 m) and
// unloaded (g ≤ 2.2, aoa ≤ 10.5°), the oldest sample goes; otherwise both
// wingtips (28 m apart with four or more engines, else 5.45 m) join it,
// keeping at most 90 samples.
void advance_wingtip_trail(std::vector<TrailSample>& trail, const FlightModel& model);

// Two lines (left tips, right tips) per pair of consecutive samples.
void push_wingtip_trail(std::vector<DebugLine>& lines, std::span<const TrailSample> trail);

// ---------------------------------------------------------------------------
// [SECTION] Traffic placements
// ---------------------------------------------------------------------------

// Each group appends in its list's order, with its own tint and size.
void push_ai_traffic_placements(std::vector<TrafficPlacement>& out, const AiTraffic& traffic);
void push_peer_placements(std::vector<TrafficPlacement>& out, const std::map<std::string, PeerState>& peers);
// Online pilots within 74 km of the aircraft (`aircraft`, local frame),
// placed from their reported position and attitude relative to `scene`'s origin.
void push_online_pilot_placements(std::vector<TrafficPlacement>& out, const std::map<std::string, FsdPilot>& pilots,
                                  const SceneWorld& scene, const Vec3& aircraft);
void push_plugin_placements(std::vector<TrafficPlacement>& out, std::span<const PluginObjectInstance> instances);

// The frame's placement list: AI traffic (when enabled), peers, online pilots
// and plug-in objects, in this order.
std::vector<TrafficPlacement> traffic_placements(const App& app);

// ---------------------------------------------------------------------------
// [SECTION] Sound triggers and the cockpit map
// ---------------------------------------------------------------------------

// Tests every trigger with an event name and start conditions, counting each
// that holds in `fired` (saturating), then records the current value of its
// condition datarefs in `previous`. True when at least one fired.
bool fire_sound_triggers(const SoundSet& sounds, const DatarefMap& datarefs, PreviousValues& previous,
                         std::uint64_t& fired);

// What the cockpit panel shows of the flight, relative to the aircraft at
// `position` with its `right` and `forward` axes laid level (the panel's
// heading-up frame, whatever the bank and pitch), nautical miles: the plan
// from its active waypoint (at most kPanelRouteMaxFixes, the destination
// last) with where the active leg starts (the waypoint before, else the
// airport), the traffic targets, the scene's airport and the nearest VOR of
// `navaids`; map range 20 nm. Its cost does not grow with the plan.
PanelRoute build_panel_route(const FmsRoute& plan, const SceneWorld& scene, std::span<const Navaid> navaids,
                             const Vec3& position, const Vec3& right, const Vec3& forward,
                             std::span<const TrafficPlacement> placements);

// The scene's airport (at its origin, the first runway's first end) as the
// panel sees it from the aircraft at `position` with its `right` and
// `forward` axes laid level: nautical miles to the right and ahead, named
// by the scene's ICAO code (no name without an airport).
RouteFix panel_airport_fix(const SceneWorld& scene, const Vec3& position, const Vec3& right, const Vec3& forward);

// ---------------------------------------------------------------------------
// [SECTION] Flight events: logbook, touchdown, particles, GPWS
// ---------------------------------------------------------------------------

// The ground vehicles to show: on the ground with the tug attached, the
// power unit connected or the canopy/door more than 5 % open; else none.
std::optional<GroundServiceState> ground_service_state(const FlightModel& model, const ControlInputs& controls);

// The landing banner for a touchdown at `vs_fpm` (signed): butter below
// 110 ft/min, smooth below 240, firm below 420, else hard.
std::string landing_grade(float vs_fpm);

// A touchdown is a bounce of the landing before it when the aircraft left
// the ground that landing (or an earlier bounce) brought it onto and came
// back without climbing away: its CG stayed less than this height (ft)
// above its height standing on the gear. A rebound off the gear, a balloon
// after a hard touchdown, a contact lost for a moment on the roll-out are
// all the one landing. A touchdown after a climb above it (a touch-and-go
// and a circuit, a go-around), or after a placement, is a landing of its
// own.
inline constexpr float kBounceBelowFt = 50.0f;
// `touched_down`: the aircraft came onto the ground it left by a touchdown;
// `airborne_peak_m`: the highest its CG has risen above its standing height
// since it left that ground.
bool is_bounce(bool touched_down, float airborne_peak_m);

// The touchdown state of a flight that goes on from wherever the aircraft
// now is, nothing kept of the flight before (leaving a replay puts it at a
// recorded frame): standing on the ground, a landing already made, so the
// roll-out counts none and a hop from it is its bounce; in the air, none, so
// the next touchdown is a landing with its banner, grade and count. The
// ground is the model's `on_ground` alone: a recorded frame keeps no water
// contact, and the step finds the water afresh.
void resume_touchdown_state(App& app);

// An alert text shows this long (s) after the last frame that raised it.
inline constexpr float kAlertHoldS = 3.0f;

// One frame of `dt_s` of the ground proximity warnings at `agl_ft` above the
// ground (`prev_agl_ft` the previous frame's, updated here). On the ground
// the alert clears; a sink rate (below 500 ft, faster than 1800 ft/min) sets
// "PULL UP! SINK RATE"; otherwise each call-out height crossed since the
// previous frame sets the alert and adds "GPWS Callout: {}" to the log. A
// text raised (here or by the windshear warning) holds `alert_hold_s`, set
// to kAlertHoldS, and clears when that has run out: once its condition has
// passed. Returns the number of alert tones to play.
int update_gpws(std::string& alert_text, float& alert_hold_s, std::vector<std::string>& message_log,
                float& prev_agl_ft, float agl_ft, float vs_fpm, bool on_ground, float dt_s);

// The flight's events of one frame: logbook (flight time grows by `dt_s`,
// highest Mach and altitude), stall tone (past the model's
// `stall_warning_aoa_deg`) and touchdown (chirp, tyre smoke; a landing
// counted and its grade banner by the model's touchdown speed, unless it is
// a bounce (is_bounce); coming onto the ground without one, as a reset to
// the runway does, is no landing), none of these three while replaying, nor
// the memory of the ground last left that they keep (`airborne_peak_m`,
// `touched_down`; leaving the replay starts it afresh,
// resume_touchdown_state); then particle update, contrail and wingtip vapour,
// `was_on_ground`, GPWS. A seaplane on the water counts as on the ground.
void record_flight_events(App& app, std::vector<Particle>& particles, float dt_s);

// ---------------------------------------------------------------------------
// [SECTION] Weather inputs of the renderer
// ---------------------------------------------------------------------------

struct WeatherEffects {
    float precipitation = 0.0f;          // 0..1
    float lightning = 0.0f;              // 1 while a flash shows
    std::optional<float> wiper_deg;      // only in rain above 0.15
};

// Lightning flashes in heavy rain (above 0.65) when a slow phase peaks; the
// wiper sweeps 0..70° in rain above 0.15. Phases from the orbit angle (rad)
// and the propeller angle (deg).
WeatherEffects weather_effects(const WeatherState& weather, float orbit_angle_rad, float prop_angle_deg);

}  // namespace corvane
