/*
 * Builds the overlay lines, traffic and cockpit map of one frame, then feeds the renderer and
 * records what the flight did. assemble_scene comes first and can run without a renderer;
 * assemble_scene_with_renderer takes its result, hands it on and then updates the logbook,
 * particles, warnings and weather effects. The App holds what lasts between frames: the wingtip
 * trail, the previous dataref values, the touchdown memory and the previous height. Both halves
 * advance part of that state, so each is meant to run once per frame. Most motion here follows the
 * propeller and orbit angles instead of a clock.
 */
#include "corvane/app/scene_assembly.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>

#include "corvane/app/airport_surroundings.hpp"
#include "corvane/app/app.hpp"
#include "corvane/app/data_series.hpp"
#include "corvane/app/effect_lines.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

// Phases of the effects, from the propeller angle (deg) and the orbit angle.
constexpr float kLightPhasePerPropDeg = 0.002f;
constexpr float kPlumePhasePerPropDeg = 0.01f;
constexpr float kRainPhasePerPropDeg = 0.02f;
// With this scale one degree of propeller lowers the rain by 0.02 * 22 = 0.44 m, and one unit of
// orbit angle by 22 m.
constexpr float kRainPhaseScale = 22.0f;

// Rain curtain.
constexpr float kCurtainMinPrecipitation = 0.05f;
constexpr float kCurtainMaxLines = 140.0f;
constexpr float kCurtainHalfBoxM = 28.0f;
constexpr float kCurtainHeightM = 24.0f;
constexpr float kCurtainTopM = 12.0f;
constexpr Vec3 kCurtainStreak{0.18f, -1.65f, 0.12f};
constexpr Rgba kCurtainColor{0.76f, 0.84f, 0.94f, 0.72f};

// Clouds.
constexpr float kCloudMinCover = 0.08f;
constexpr float kCloudClearVisibilityM = 40000.0f;
constexpr float kCloudPrecipitationWeight = 0.85f;
constexpr float kCloudBrightDaylight = 0.35f;
constexpr float kCloudDuskDaylight = 0.08f;
constexpr Rgba kCloudDayColor{0.92f, 0.94f, 0.98f, 0.72f};
constexpr Rgba kCloudDuskColor{0.95f, 0.68f, 0.48f, 0.65f};
constexpr Rgba kCloudNightColor{0.16f, 0.20f, 0.28f, 0.55f};
constexpr float kCloudDriftPerPropDeg = 0.01f;
constexpr float kCloudMinAboveEyeM = 180.0f;
constexpr float kCloudGoldenAngle = 2.39996f;
constexpr float kCloudAspect = 0.7f;  // north-south half length / east-west

// Wingtip trail.
constexpr float kTrailMaxLowHeightM = 6000.0f;
constexpr float kTrailMaxQuietG = 2.2f;
constexpr float kTrailMaxQuietAoaDeg = 10.5f;
constexpr float kTrailHalfSpanHeavyM = 14.0f;
constexpr float kTrailHalfSpanLightM = 2.725f;
constexpr std::uint64_t kTrailHeavyEngines = 4;
constexpr float kTrailAftM = 2.5f;
constexpr Rgba kTrailColor{0.94f, 0.96f, 1.0f, 0.72f};

// Traffic tints.
constexpr Rgba kAiTint{0.14f, 0.44f, 0.82f, 1.0f};
constexpr Rgba kPeerTint{0.22f, 0.78f, 1.0f, 1.0f};
constexpr Rgba kOnlineTint{0.16f, 0.72f, 0.94f, 1.0f};
constexpr Rgba kPluginTint{0.96f, 0.62f, 0.16f, 1.0f};
// Just under 40 nautical miles.
constexpr double kOnlineRangeM = 74000.0;
// The network's altitudes are turned into metres in 64-bit arithmetic.
constexpr double kMetresPerFootD = 0.3048;

// Ground services and touchdown.
constexpr float kGroundServiceMinCanopy = 0.05f;
constexpr float kButterBelowFpm = 110.0f;
constexpr float kSmoothBelowFpm = 240.0f;
constexpr float kFirmBelowFpm = 420.0f;

// Stall tone (at the model's own warning angle), contrail and vapour.
constexpr float kStallMinIasKt = 25.0f;
constexpr float kContrailMinAltM = 8500.0f;
constexpr float kContrailMaxOatC = -35.0f;
constexpr Vec3 kContrailBody{0.0f, -0.5f, 4.0f};
constexpr float kVapourAoaDeg = 12.0f;
constexpr float kVapourG = 2.2f;
constexpr float kVapourHalfSpanRatio = 0.48f;
constexpr float kVapourAftM = 1.0f;

// GPWS.
constexpr float kSinkRateBelowFt = 500.0f;
constexpr float kSinkRateFpm = -1800.0f;
struct Callout {
    float threshold_ft;
    const char* text;
};
// Highest first: if one frame crosses several heights, each is logged, but the lowest is raised
// last and stays as the alert text.
constexpr Callout kCallouts[] = {
    {500.0f, "FIVE HUNDRED"},
    {200.0f, "MINIMUMS"},
    {100.0f, "ONE HUNDRED"},
    {50.0f, "FIFTY — RETARD"},
};

// Weather inputs.
constexpr float kLightningMinPrecipitation = 0.65f;
constexpr float kLightningPeak = 0.985f;
constexpr float kWiperMinPrecipitation = 0.15f;
constexpr float kWiperSweepDeg = 70.0f;
constexpr std::string_view kWiperDataref = "sim/flightmodel2/misc/wiper_angle_deg[0]";

// One cloud level: an east-west and a north-south line through the centre.
void push_cloud_cross(std::vector<DebugLine>& lines, float cx, float y, float cz, float half_m, const Rgba& color) {
    const float ns = kCloudAspect * half_m;
    lines.push_back({{cx - half_m, y, cz}, {cx + half_m, y, cz}, color});
    lines.push_back({{cx, y, cz - ns}, {cx, y, cz + ns}, color});
}

// Qy(−heading) ⊗ Qx(pitch) ⊗ Qz(−bank), degrees.
Quat attitude_from_degrees(float heading_deg, float pitch_deg, float bank_deg) {
    // The product applies bank first, then pitch, then heading. Heading is negated because it runs
    // clockwise from north (−Z): 90 degrees must turn the nose to +X, east. Bank is negated so
    // that a positive one lowers the right wing.
    return quat_about_y(-heading_deg * kRadiansPerDegree) * quat_about_x(pitch_deg * kRadiansPerDegree) *
           quat_about_z(-bank_deg * kRadiansPerDegree);
}

}  // namespace

// ---------------------------------------------------------------------------
// Axes
// ---------------------------------------------------------------------------

Vec3 aircraft_forward(const Quat& orientation) { return normalize_or_zero(rotate(orientation, {0.0f, 0.0f, -1.0f})); }
// In body axes the nose points along −Z and the right wing along +X, so a positive z in the body
// offsets of this code means aft.
Vec3 aircraft_right(const Quat& orientation) { return normalize_or_zero(rotate(orientation, {1.0f, 0.0f, 0.0f})); }

// ---------------------------------------------------------------------------
// Overlay lines
// ---------------------------------------------------------------------------

void push_rain_curtain(std::vector<DebugLine>& lines, const Vec3& eye, float precipitation, float phase) {
    // Written as a negated test so that a precipitation that is not a number also draws nothing.
    if (!(precipitation > kCurtainMinPrecipitation)) return;
    // The line count grows with the precipitation: 0.5 gives 70 streaks, 1 and above give 140.
    const std::int32_t n = std::min(
        saturating_cast<std::int32_t>(std::floor(std::min(precipitation, 1.0f) * kCurtainMaxLines)),
        static_cast<std::int32_t>(kCurtainMaxLines));
    for (std::int32_t i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        // The column depends on the index alone, so a streak keeps its place around the eye from
        // frame to frame and only its height moves. fmod keeps the sign, so both offsets stay
        // within 28 m on either side: streak 0 has a = 0 and b = 43 − 28 = 15.
        const float a = std::fmod(std::sin(17.31f * fi) * 43.0f, kCurtainHalfBoxM);
        const float b = std::fmod(std::cos(31.73f * fi) * 43.0f, kCurtainHalfBoxM);
        float h = std::fmod(3.7f * fi + phase, kCurtainHeightM);
        // A negative phase gives a negative remainder; lifting it into the 24 m box keeps the
        // streaks from 12 m above the eye down to 12 m below. Streak 10 at phase 0 has h = 37 − 24
        // = 13 and starts 1 m below the eye.
        if (h < 0.0f) h += kCurtainHeightM;
        const Vec3 start = eye + Vec3{a, kCurtainTopM - h, b};
        lines.push_back({start, start + kCurtainStreak, kCurtainColor});
    }
}

void push_cloud_outlines(std::vector<DebugLine>& lines, const Vec3& eye, const WeatherState& weather,
                         float prop_angle_deg) {
    const float clear = std::clamp(weather.visibility_m / kCloudClearVisibilityM, 0.0f, 1.0f);
    // Poor visibility and precipitation add up to the cloud cover: 20 km of visibility without
    // rain gives 0.5, and 40 km or more adds nothing.
    const float c = std::clamp(weather.precipitation * kCloudPrecipitationWeight + 1.0f - clear, 0.0f, 1.0f);
    if (!(c >= kCloudMinCover)) return;

    // Colour by daylight.
    const float d = std::clamp(
        std::sin((weather.time_of_day_hours - 6.0f) / 12.0f * std::numbers::pi_v<float>), 0.0f, 1.0f);
    // The sine is 0 at 6:00 and 18:00 and 1 at noon; the clamp makes the whole night 0. At 7:00 it
    // is 0.26, the dusk colour, and at 8:00 it is 0.5, the day colour.
    const Rgba& color = d > kCloudBrightDaylight ? kCloudDayColor
                        : d > kCloudDuskDaylight ? kCloudDuskColor
                                                 : kCloudNightColor;

    // Drift with the wind.
    const float s = prop_angle_deg * kCloudDriftPerPropDeg;
    const float w = weather.wind_from_deg * kRadiansPerDegree;
    // wind_from_deg is where the wind comes from, so the clouds move the opposite way: 10 m/s from
    // north at a propeller angle of 100 degrees shifts them by 20 m along +Z, to the south.
    const float dx = -2.0f * std::sin(w) * weather.wind_speed_mps * s;
    const float dz = 2.0f * std::cos(w) * weather.wind_speed_mps * s;

    // Count and base height.
    const std::int32_t n = saturating_cast<std::int32_t>(c * 26.0f + 10.0f);
    // More cover means lower clouds: 1350 m at 0.5, 650 m at 1. The second term lifts the layer
    // with the camera, so the eye stays at least 180 m below it.
    const float base = std::max((1.0f - c) * 1400.0f + 650.0f, eye.y + kCloudMinAboveEyeM);

    for (std::int32_t i = 0; i < n; ++i) {
        // The remainders scatter the clouds without random numbers, so the layout is the same on
        // each call and does not flicker. 73 and 19 share no factor, so 19 clouds in a row get
        // different distances, from 900 to 5580 m; cloud 1 gets 16 * 260 + 900 = 5060 m.
        const float radius = static_cast<float>((73 * i) % 19) * 260.0f + 900.0f;
        const float g = kCloudGoldenAngle * static_cast<float>(i);
        const float cx = eye.x + std::cos(g) * radius + dx;
        const float cz = eye.z + std::sin(g) * radius + dz;
        // Half lengths run from 220 to 500 m, and the heights below spread over 390 m above the
        // base; cloud 1 gets the top of both ranges.
        const float half = static_cast<float>((29 * i) % 5) * 70.0f + 220.0f;
        const float y = static_cast<float>((41 * i) % 7) * 65.0f + base;
        // Three levels, 26 m apart and narrower towards the top, suggest a rounded cloud with six
        // lines.
        push_cloud_cross(lines, cx, y, cz, half, color);
        push_cloud_cross(lines, cx, y + 26.0f, cz, 0.78f * half, color);
        push_cloud_cross(lines, cx, y + 52.0f, cz, 0.56f * half, color);
    }
}

void advance_wingtip_trail(std::vector<TrailSample>& trail, const FlightModel& model) {
    // All three must hold to be quiet, so the trail grows on height alone, or at any height from a
    // hard pull or a high angle of attack.
    const bool quiet = model.position.y <= kTrailMaxLowHeightM && model.g_load <= kTrailMaxQuietG &&
                       model.aoa_deg <= kTrailMaxQuietAoaDeg;
    if (model.on_ground || quiet) {
        // One sample goes per call, the oldest first, so the trail shortens frame by frame instead
        // of vanishing at once.
        if (!trail.empty()) trail.erase(trail.begin());
        return;
    }
    const float s = model.engine_count >= kTrailHeavyEngines ? kTrailHalfSpanHeavyM : kTrailHalfSpanLightM;
    const Vec3& p = model.position;
    const Quat& q = model.orientation;
    // Dropping the oldest before adding keeps the trail at kWingtipTrailSamples at most.
    if (trail.size() >= kWingtipTrailSamples) trail.erase(trail.begin());
    trail.push_back({p + rotate(q, {-s, 0.0f, kTrailAftM}), p + rotate(q, {s, 0.0f, kTrailAftM})});
}

void push_wingtip_trail(std::vector<DebugLine>& lines, std::span<const TrailSample> trail) {
    // Starting at 1 pairs each sample with the one before it: a trail of fewer than two draws
    // nothing, and ten samples make 18 lines.
    for (std::size_t i = 1; i < trail.size(); ++i) {
        lines.push_back({trail[i - 1].left, trail[i].left, kTrailColor});
        lines.push_back({trail[i - 1].right, trail[i].right, kTrailColor});
    }
}

// ---------------------------------------------------------------------------
// Traffic placements
// ---------------------------------------------------------------------------

void push_ai_traffic_placements(std::vector<TrafficPlacement>& out, const AiTraffic& traffic) {
    for (const TrafficAircraft& a : traffic.aircraft) out.push_back({a.orientation, kAiTint, a.position, a.kind == 1});
}

void push_peer_placements(std::vector<TrafficPlacement>& out, const std::map<std::string, PeerState>& peers) {
    for (const auto& [name, peer] : peers) {
        const auto& o = peer.orientation;
        const auto& p = peer.position;
        // Position and orientation go in unconverted, so a peer must send them in this scene's
        // local frame and in the component order of Quat.
        out.push_back({Quat{o[0], o[1], o[2], o[3]}, kPeerTint, Vec3{p[0], p[1], p[2]}, false});
    }
}

void push_online_pilot_placements(std::vector<TrafficPlacement>& out, const std::map<std::string, FsdPilot>& pilots,
                                  const SceneWorld& scene, const Vec3& aircraft) {
    for (const auto& [callsign, pilot] : pilots) {
        // Position relative to the scene's origin in 64-bit arithmetic, kept
        // only when it lies within range of the aircraft.
        const double y = static_cast<double>(pilot.altitude_ft) * kMetresPerFootD -
                         static_cast<double>(scene.origin_elevation_m);
        // y is the height above the scene's origin: 1000 ft over an origin at 100 m gives 304.8 −
        // 100 = 204.8 m.
        const Vec3 p = geo_to_local_at(scene.origin_lat, scene.origin_lon, pilot.latitude_deg, pilot.longitude_deg,
                                       static_cast<float>(y));
        const double dx = static_cast<double>(p.x) - static_cast<double>(aircraft.x);
        const double dy = static_cast<double>(p.y) - static_cast<double>(aircraft.y);
        const double dz = static_cast<double>(p.z) - static_cast<double>(aircraft.z);
        // The distance includes the height difference; the negated test also drops a pilot whose
        // distance is not a number.
        if (!(std::sqrt(dx * dx + dy * dy + dz * dz) <= kOnlineRangeM)) continue;
        out.push_back(
            {attitude_from_degrees(pilot.heading_deg, pilot.pitch_deg, pilot.bank_deg), kOnlineTint, p, true});
    }
}

void push_plugin_placements(std::vector<TrafficPlacement>& out, std::span<const PluginObjectInstance> instances) {
    for (const PluginObjectInstance& i : instances)
        out.push_back({attitude_from_degrees(i.heading_deg, i.pitch_deg, i.roll_deg), kPluginTint,
                       Vec3{i.x_m, i.y_m, i.z_m}, true});
}

// Each source but the plugins' has its own switch: a disabled AI or an absent link or client adds
// nothing. The order of the list is AI, peers, online pilots, plugin objects.
std::vector<TrafficPlacement> traffic_placements(const App& app) {
    std::vector<TrafficPlacement> out;
    if (app.traffic.enabled) push_ai_traffic_placements(out, app.traffic);
    if (app.peer_link) push_peer_placements(out, app.peer_link->peers());
    if (app.fsd_client)
        push_online_pilot_placements(out, app.fsd_client->pilots(), app.scene, app.flight_model.position);
    push_plugin_placements(out, collect_plugin_instances());
    return out;
}

// ---------------------------------------------------------------------------
// Sound triggers and the cockpit map
// ---------------------------------------------------------------------------

bool fire_sound_triggers(const SoundSet& sounds, const DatarefMap& datarefs, PreviousValues& previous,
                         std::uint64_t& fired) {
    bool any = false;
    for (const EventTrigger& t : sounds.triggers) {
        // A trigger skipped here has none of its datarefs remembered either.
        if (!t.event_name || t.start_conditions.empty()) continue;
        if (conditions_hold(t.start_conditions, datarefs, previous)) {
            // The count stops at its maximum instead of wrapping to 0.
            if (fired < std::numeric_limits<std::uint64_t>::max()) ++fired;
            any = true;
        }
        // Remembered after the test, and whether or not it held: storing the value first would
        // make each change measured by this trigger's conditions 0.
        for (const DatarefCondition& c : t.start_conditions) previous.insert_or_assign(c.dataref, datarefs.get(c.dataref));
    }
    return any;
}

namespace {

// The panel's heading-up frame: the aircraft's forward and right axes laid
// level, so that a bank or a climb moves nothing on its maps and pages.
// With the nose straight up or down the heading comes from the right axis.
struct LevelAxes {
    Vec3 right;
    Vec3 forward;
};
LevelAxes level_axes(const Vec3& right, const Vec3& forward) {
    // Dropping the y component leaves the heading; for a vertical nose nothing remains and the
    // result is the zero vector tested below.
    Vec3 f = normalize_or_zero(Vec3{forward.x, 0.0f, forward.z});
    if (f == Vec3{}) {
        const Vec3 r = normalize_or_zero(Vec3{right.x, 0.0f, right.z});
        // A quarter turn to the left of the right axis: right = (1, 0, 0) gives forward = (0, 0,
        // −1).
        f = Vec3{r.z, 0.0f, -r.x};
    }
    // Right is derived from forward and not taken from the body, whose right axis points the other
    // way in inverted flight and would mirror the map.
    return LevelAxes{Vec3{-f.z, 0.0f, f.x}, f};
}

}  // namespace

RouteFix panel_airport_fix(const SceneWorld& scene, const Vec3& position, const Vec3& right, const Vec3& forward) {
    // The airport stands at the scene's origin.
    const LevelAxes level = level_axes(right, forward);
    const float dx = -position.x, dz = -position.z;
    // Projects the way to the origin onto the level axes: 1852 m south of the airport and heading
    // north, dz is −1852 and forward is (0, 0, −1), so the airport lies 1 nautical mile ahead and
    // 0 to the right.
    return RouteFix{(dx * level.right.x + dz * level.right.z) / kMetresPerNauticalMile,
                    (dx * level.forward.x + dz * level.forward.z) / kMetresPerNauticalMile, scene.icao};
}

PanelRoute build_panel_route(const FmsRoute& plan, const SceneWorld& scene, std::span<const Navaid> navaids,
                             const Vec3& position, const Vec3& body_right, const Vec3& body_forward,
                             std::span<const TrafficPlacement> placements) {
    const LevelAxes level = level_axes(body_right, body_forward);
    const Vec3& right = level.right;
    const Vec3& forward = level.forward;
    const auto offsets = [&](std::span<const RouteWaypoint> waypoints) {
        return route_waypoint_offsets(waypoints, scene.origin_lat, scene.origin_lon, position.x, position.z, right,
                                      forward, kMetresPerNauticalMile);
    };
    PanelRoute route;
    // The plan from the waypoint flown to; past the panel's bound, its
    // destination still comes last.
    const std::span<const RouteWaypoint> waypoints = plan.waypoints();
    // Clamped because subspan needs a start within the list; an index past the end leaves no
    // waypoints ahead.
    const std::size_t active = std::min(plan.active, waypoints.size());
    const std::span<const RouteWaypoint> ahead = waypoints.subspan(active);
    if (ahead.size() <= kPanelRouteMaxFixes) {
        route.fixes = offsets(ahead);
    } else {
        // One place is held back for the destination, so the route has exactly kPanelRouteMaxFixes
        // fixes. front() below relies on getting one offset for the one waypoint passed.
        route.fixes = offsets(ahead.first(kPanelRouteMaxFixes - 1));
        route.fixes.push_back(std::move(offsets(ahead.last(1)).front()));
    }
    route.traffic = tcas_targets(placements, position, right, forward, kMetresPerNauticalMile);
    route.range_nm = kDefaultPanelMapRangeNm;

    // The axes are level already, and levelling them again inside the call changes nothing.
    route.airport = panel_airport_fix(scene, position, right, forward);
    // The leg starts at the waypoint before the active one, or at the airport when the first is
    // active or the plan is empty. For a plan flown past its end, the clamp above makes this the
    // last waypoint.
    route.leg_from = active > 0 && active <= waypoints.size() ? waypoints[active - 1].ident : scene.icao;
    if (const Navaid* vor = nearest_vor(navaids)) route.station = vor->ident;
    return route;
}

// ---------------------------------------------------------------------------
// One frame's assembly, first half
// ---------------------------------------------------------------------------

SceneAssembly assemble_scene(App& app, const CameraPose& camera, float light_time_s) {
    const FlightModel& fm = app.flight_model;
    const Vec3& p = fm.position;
    const Quat& q = fm.orientation;
    const WeatherState& weather = fm.weather;
    const float hour = weather.time_of_day_hours;
    const Vec3 forward = aircraft_forward(q);
    const Vec3 right = aircraft_right(q);

    SceneAssembly scene;
    // The force vectors are assigned to this list while everything later appends to it, so they
    // have to come first; lines pushed earlier would be lost.
    std::vector<DebugLine>& lines = scene.lines;

    // Force display and cockpit click regions.
    if (app.show_force_vectors) lines = force_vectors_to_lines(fm.force_vectors);
    if (app.show_click_regions && app.renderer) app.renderer->push_click_region_boxes(p, q, app.datarefs, lines);

    // World lights, then rain and snow streaks around the aircraft.
    push_papi_lights(lines, app.scene, p, hour);
    push_approach_lights(lines, app.scene, p, hour, light_time_s);
    push_beacon_sweep(lines, app.scene, hour, light_time_s);
    // Local heights count from the field, so sea level lies at minus its elevation: y = −100 for a
    // field at 100 m.
    push_carrier_lights(lines, p, hour, -app.scene.field_elevation_m);
    push_rain_streaks(lines, p, forward, weather.precipitation, fm.oat_c, light_time_s);

    // The aircraft's own lights and plume.
    push_light_sprites(lines, p, q, app.controls, fm.prop_angle_deg * kLightPhasePerPropDeg + app.orbit_angle);
    // Without a renderer no nozzle positions are known; the plume then gets an empty span and the
    // engine count.
    if (fm.afterburner_lit)
        push_exhaust_plume_sprites(lines, p, q,
                                   app.renderer ? std::span<const Vec3>(app.renderer->aircraft_nozzles)
                                                : std::span<const Vec3>(),
                                   fm.engine_count, fm.prop_angle_deg * kPlumePhasePerPropDeg + app.orbit_angle);

    // Rain curtain and clouds around the camera, then the wingtip trail.
    push_rain_curtain(lines, camera.eye, weather.precipitation,
                      (fm.prop_angle_deg * kRainPhasePerPropDeg + app.orbit_angle) * kRainPhaseScale);
    push_cloud_outlines(lines, camera.eye, weather, fm.prop_angle_deg);
    // Advanced before it is drawn, so this frame's sample already shows. The trail grows and
    // shrinks by calls, not by seconds.
    advance_wingtip_trail(app.wingtip_trail, fm);
    push_wingtip_trail(lines, app.wingtip_trail);

    // Traffic, sound triggers and the cockpit map.
    scene.placements = traffic_placements(app);
    // The triggers are tested before app.audio, so the previous values and the count move on
    // without sound too. However many triggers fire in a frame, one click is played.
    if (app.sound_set && fire_sound_triggers(*app.sound_set, app.datarefs, app.trigger_prev_values,
                                             app.sound_events_fired) &&
        app.audio)
        app.audio->play_click();
    // Needs scene.placements filled first, as the map's traffic is taken from it.
    scene.route = build_panel_route(app.fms_route, app.scene, app.nav_stations, p, right, forward, scene.placements);
    return scene;
}

// ---------------------------------------------------------------------------
// Flight events
// ---------------------------------------------------------------------------

std::optional<GroundServiceState> ground_service_state(const FlightModel& model, const ControlInputs& controls) {
    const bool tug = model.pushback != 0;
    // Being on the ground is not enough: a pushback, ground power or a canopy open beyond 0.05
    // must call for the services, otherwise there is no state at all.
    if (!model.on_ground || !(tug || model.ground_power || controls.canopy > kGroundServiceMinCanopy))
        return std::nullopt;
    return GroundServiceState{model.orientation, model.position, controls.canopy, tug, model.ground_power};
}

// The size of the speed picks the grade and its sign is kept in the text: −95 gives "BUTTER
// LANDING! (-95 fpm)". The limits are exclusive, so exactly 240 fpm is already firm.
std::string landing_grade(float vs_fpm) {
    const float v = std::fabs(vs_fpm);
    if (v < kButterBelowFpm) return fmt::format("BUTTER LANDING! ({:+.0f} fpm)", vs_fpm);
    if (v < kSmoothBelowFpm) return fmt::format("SMOOTH LANDING ({:+.0f} fpm)", vs_fpm);
    if (v < kFirmBelowFpm) return fmt::format("FIRM LANDING ({:+.0f} fpm)", vs_fpm);
    return fmt::format("HARD LANDING! ({:+.0f} fpm)", vs_fpm);
}

namespace {

// How far the aircraft is above the height it rests at on its gear (m):
// what the memory of the ground last left keeps the peak of.
float height_over_rest_m(const FlightModel& fm) { return fm.position.y - fm.ground_height - fm.rest_height_m; }

}  // namespace

// The first touchdown of a flight is no bounce however low the hop, because nothing has touched
// down before it.
bool is_bounce(bool touched_down, float airborne_peak_m) {
    return touched_down && airborne_peak_m < kBounceBelowFt * kMetresPerFoot;
}

// Rebuilds the touchdown memory from the model's present state, so that the next frame sees no
// change from air to ground. An aircraft on the ground counts as landed, so a short hop from there
// is a bounce; one in the air starts its peak at its present height.
void resume_touchdown_state(App& app) {
    FlightModel& fm = app.flight_model;
    const bool down = fm.on_ground;
    app.was_on_ground = down;
    app.touched_down = down;
    app.airborne_peak_m = down ? 0.0f : std::max(height_over_rest_m(fm), 0.0f);
    // A speed left over from before would be graded as a landing the next time the aircraft comes
    // down.
    fm.touchdown_vs_fpm.reset();
}

// Returns how many alert tones to play and moves prev_agl_ft on with each call, as the callouts
// compare two successive heights.
int update_gpws(std::string& alert_text, float& alert_hold_s, std::vector<std::string>& message_log,
                float& prev_agl_ft, float agl_ft, float vs_fpm, bool on_ground, float dt_s) {
    // The text raised in an earlier frame runs out first: a condition that
    // still holds raises it again below.
    alert_hold_s = std::max(alert_hold_s - dt_s, 0.0f);
    // The exact comparison works because max returns precisely 0 once the time has run out.
    if (alert_hold_s == 0.0f) alert_text.clear();
    const auto raise = [&](std::string_view text) {
        alert_text = text;
        alert_hold_s = kAlertHoldS;
    };
    int tones = 0;
    // On the ground any text is cleared at once, without waiting for its hold time.
    if (on_ground) {
        alert_text.clear();
        alert_hold_s = 0.0f;
    } else if (agl_ft < kSinkRateBelowFt && vs_fpm < kSinkRateFpm) {
        // The sink rate warning comes before the callouts and sounds on each call while it holds.
        // Heights passed meanwhile are not called out afterwards, since prev_agl_ft moves on here
        // too.
        raise("PULL UP! SINK RATE");
        tones = 1;
    } else {
        for (const Callout& c : kCallouts) {
            // True only on the way down and once per crossing: from 205 to 198 ft the 200 ft
            // callout is raised, and at exactly 200 ft it still waits for the next lower height.
            if (agl_ft < c.threshold_ft && c.threshold_ft <= prev_agl_ft) {
                raise(c.text);
                message_log.push_back(fmt::format("GPWS Callout: {}", c.text));
                ++tones;
            }
        }
    }
    prev_agl_ft = agl_ft;
    return tones;
}

// Works on changes between the last frame and this one, so the App's touchdown memory is read
// before it is updated further down.
void record_flight_events(App& app, std::vector<Particle>& particles, float dt_s) {
    const FlightModel& fm = app.flight_model;
    const Vec3& p = fm.position;
    const Quat& q = fm.orientation;
    UserProfile& logbook = app.profile;
    const float agl_m = p.y - fm.ground_height;
    // A seaplane on the water is down as on a runway.
    const bool down = fm.on_ground || fm.on_water;

    // Logbook and touchdown; a replay flies nothing and lands nowhere.
    const bool flying = !replaying(app);
    if (flying && !down) {
        logbook.total_flight_sec += dt_s;
        if (fm.mach > logbook.max_mach) logbook.max_mach = fm.mach;
        // Local height plus field elevation gives the altitude above sea level, while agl_m above
        // counts from the ground below.
        const float altitude_ft = (p.y + app.scene.field_elevation_m) * kFeetPerMetre;
        if (altitude_ft > logbook.max_altitude_ft) logbook.max_altitude_ft = altitude_ft;
        if (fm.aoa_deg > fm.stall_warning_aoa_deg && fm.ias_kt > kStallMinIasKt && app.audio)
            app.audio->play_stall_warning();
    } else if (flying && !app.was_on_ground && fm.touchdown_vs_fpm) {
        // Graded by the vertical speed before the gear met the ground: the
        // contact and the hard floor have stopped the descent since. A
        // bounce is part of the landing it follows: its tyres chirp and
        // smoke, but it counts nothing and keeps that landing's grade.
        if (!is_bounce(app.touched_down, app.airborne_peak_m)) {
            // Stays at the largest value instead of wrapping to 0.
            if (logbook.total_landings < std::numeric_limits<std::uint32_t>::max()) ++logbook.total_landings;
            app.landing_banner = LandingBanner{landing_grade(*fm.touchdown_vs_fpm), app.now()};
        }
        app.touched_down = true;
        if (app.audio) app.audio->play_touchdown();
        // The smoke starts at the foot of the gear, not at the aircraft's own position.
        emit_touchdown_smoke(particles, {p.x, p.y - fm.gear_depth, p.z});
    } else if (flying && !app.was_on_ground) {
        // Onto the ground without a touchdown: a placement, no landing.
        app.touched_down = false;
    }
    // Has to follow the bounce test, which needs the peak of the hop just ended. On the ground it
    // returns to 0, so the next hop is measured afresh.
    if (flying) app.airborne_peak_m = down ? 0.0f : std::max(app.airborne_peak_m, height_over_rest_m(fm));

    // Particles, then the airborne emitters.
    update_particles(particles, dt_s);
    // Emitted after the update, so these puffs take their first step on the next call. A replay
    // emits them too, as flying is not asked here.
    if (!down) {
        if (p.y + app.scene.field_elevation_m > kContrailMinAltM && fm.oat_c < kContrailMaxOatC)
            emit_contrail_puff(particles, p + rotate(q, kContrailBody));
        if (fm.aoa_deg > kVapourAoaDeg || fm.g_load > kVapourG) {
            // Just inboard of the tips: a span of 10 m puts the vapour 4.8 m out on each side,
            // against 5 m for the tip itself.
            const float h = fm.span_m * kVapourHalfSpanRatio;
            emit_wingtip_vapour(particles, p + rotate(q, {-h, 0.0f, kVapourAftM}));
            emit_wingtip_vapour(particles, p + rotate(q, {h, 0.0f, kVapourAftM}));
        }
    }

    // Ground proximity warnings.
    const float agl_ft = std::max(agl_m, 0.0f) * kFeetPerMetre;
    // Stored only after the landing logic, which needs the value of the last frame to notice the
    // moment of touching down.
    app.was_on_ground = down;
    // Takes down and not on_ground, so the warnings are also silent on the water.
    const int tones = update_gpws(app.alert_text, app.alert_hold_s, app.message_log, app.previous_agl_ft, agl_ft,
                                  fm.vs_fpm, down, dt_s);
    if (app.audio)
        for (int i = 0; i < tones; ++i) app.audio->play_alert();
}

// ---------------------------------------------------------------------------
// Weather inputs
// ---------------------------------------------------------------------------

WeatherEffects weather_effects(const WeatherState& weather, float orbit_angle_rad, float prop_angle_deg) {
    WeatherEffects fx;
    fx.precipitation = weather.precipitation;
    // The sine exceeds 0.985 only within about 10 degrees of its peak, some 5 to 6 percent of each
    // cycle, which makes short flashes.
    const bool flash = std::sin(4.0f * orbit_angle_rad + 0.03f * prop_angle_deg) > kLightningPeak;
    fx.lightning = flash && weather.precipitation > kLightningMinPrecipitation ? 1.0f : 0.0f;
    // The absolute value swings the wiper from 0 to 70 degrees and back. In lighter precipitation
    // no angle is set at all, which differs from an angle of 0.
    if (weather.precipitation > kWiperMinPrecipitation)
        fx.wiper_deg = std::fabs(std::sin(5.0f * orbit_angle_rad + 0.02f * prop_angle_deg)) * kWiperSweepDeg;
    return fx;
}

// ---------------------------------------------------------------------------
// One frame's assembly, second half
// ---------------------------------------------------------------------------

void assemble_scene_with_renderer(App& app, Renderer& renderer, const SceneAssembly& scene, float dt_s) {
    renderer.set_traffic(scene.placements);
    renderer.set_panel_route(scene.route);
    renderer.set_ground_services(ground_service_state(app.flight_model, app.controls));

    // Before the frame is drawn, this adds to and advances the particles held by the renderer.
    record_flight_events(app, renderer.particles, dt_s);

    const FlightModel& fm = app.flight_model;
    renderer.shadows_enabled = app.shadows_enabled;
    renderer.visibility = fm.weather.visibility_m;
    renderer.set_landing_light(app.controls.landing_lights);
    const WeatherEffects fx = weather_effects(fm.weather, app.orbit_angle, fm.prop_angle_deg);
    renderer.set_precipitation(fx.precipitation);
    renderer.set_lightning(fx.lightning);
    // Without an angle neither the dataref nor the renderer is written, so the wiper is not sent
    // back to 0. The dataref takes degrees, the renderer radians.
    if (fx.wiper_deg) {
        app.datarefs.set(kWiperDataref, *fx.wiper_deg);
        renderer.set_wiper_angle(*fx.wiper_deg * kRadiansPerDegree);
    }
}

}  // namespace corvane
