// Showcase v56: the airport's lights at night, the winch launch and the
// 737 with its ground services and traffic.
#include "corvane/capture/showcase_v56.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_lines.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

// Distance in metres from the first runway end to the start point, measured towards the second
// end.
constexpr float kStartM = 35.0f;
constexpr float kV56NightHour = 21.8f;
constexpr float kWinchHour = 15.6f;
constexpr float kFleetHour = 15.8f;
// World height of the glider's base point. The winch launch takes only x and z from the runway
// start and puts this in place of its y.
constexpr float kGliderBaseY = 1.5f;
constexpr float kWinchM = 420.0f;
constexpr float k737BaseY = 3.2f;

// The outputs, in the order they are written.
constexpr std::string_view kBeaconSweepGif = "airport_beacon_sweep_night";
constexpr std::string_view kWinchLaunchGif = "ask21_winch_tow_launch";
constexpr std::string_view kFullFleetStill = "zph_v56_full_fleet_ksea.png";

}  // namespace

RunwayStartFrame runway_start_frame(const SceneWorld& world) {
    // With no runway these defaults stand: the start is the origin and the heading is zero, so
    // forward comes out as -Z and right as +X.
    Vec3 start{};
    float heading = 0.0f;
    if (!world.runways.empty()) {
        const SceneRunway& rwy = world.runways.front();
        const Vec3 d = rwy.end_2 - rwy.end_1;
        const float len = length(d);
        // The division by len is the reason for the guard: when both ends coincide or a coordinate
        // isn't finite, the start falls back to the first end. With ends (0, 0, 0) and (0, 0,
        // -3000), d / len is (0, 0, -1) and the start is (0, 0, -35).
        start = (std::isfinite(len) && len > 0.0f) ? rwy.end_1 + kStartM * d / len : rwy.end_1;
        heading = rwy.heading_rad;
    }
    // The heading is negated because it grows clockwise seen from above, while a positive turn
    // about Y runs the other way. A heading of pi/2 turns -Z into +X. The axes depend on
    // heading_rad alone and the start point on the two ends, so a runway's heading has to match
    // its ends for the two to line up.
    const Quat r = quat_about_y(-heading);
    return {start, r, normalize_or_zero(rotate(r, Vec3{0.0f, 0.0f, -1.0f})),
            normalize_or_zero(rotate(r, Vec3{1.0f, 0.0f, 0.0f}))};
}

// ---------------------------------------------------------------------------
// Shots 1 and 2
// ---------------------------------------------------------------------------

BeaconSweepFrame beacon_sweep_frame(const SceneWorld& world, float f) {
    // The pose is put 50 m below the origin, well under the point the camera looks at.
    Scene s = showcase_scene({{640.0f, 140.0f, -480.0f}, {140.0f, 28.0f, 40.0f}}, {0.0f, -50.0f, 0.0f}, Quat{},
                             kV56NightHour);
    // The light calls need the eye, so the scene has to exist before they append to its lines.
    push_papi_lights(s.lines, world, s.eye, kV56NightHour);
    // Each effect runs on its own clock, scaled from f. At f = 0.5 the approach lights are at 2.0
    // * 0.5 = 1.0, the beacon at 2.5 and the road traffic at 2.0. The road time is only handed
    // back, because those lights are pushed through the renderer in the script.
    push_approach_lights(s.lines, world, s.eye, kV56NightHour, 2.0f * f);
    push_beacon_sweep(s.lines, world, kV56NightHour, 5.0f * f);
    return {std::move(s), 4.0f * f};
}

WinchLaunchFrame winch_launch_frame(const RunwayStartFrame& rwy, float f) {
    const Vec3 base{rwy.start.x, kGliderBaseY, rwy.start.z};
    const Vec3 winch = base + kWinchM * rwy.fwd;
    // The run forward is linear and the climb starts slowly because its exponent is above 1. At f
    // = 0.5 the glider is 105 m along but only about 57 m up; at f = 1 it is 210 m along, half the
    // way to the winch, and 145 m up.
    const Vec3 p = base + 210.0f * f * rwy.fwd + Vec3{0.0f, 145.0f * std::pow(f, 1.35f), 0.0f};
    // The hook is offset along the level runway direction and world up, so it follows the glider's
    // position but not its pitch.
    const Vec3 hook = p + 2.5f * rwy.fwd + Vec3{0.0f, -0.4f, 0.0f};
    // The nose rises with f until the cap takes over at about f = 0.86, where 0.12 + 0.42 * f
    // reaches 0.48.
    const float pitch = std::min(0.12f + 0.42f * f, 0.48f);
    Scene s = showcase_scene({p + 14.0f * rwy.fwd + 24.0f * rwy.right + Vec3{0.0f, 4.5f, 0.0f},
                              p + 6.0f * rwy.fwd + Vec3{0.0f, -3.0f, 0.0f}},
                             p, rwy.rotation * quat_about_x(pitch), kWinchHour);
    // The cable gets its own copy, so the hook in the returned frame is the one computed above.
    Vec3 cursor = hook;
    push_winch_cable(s.lines, cursor, winch);
    return {std::move(s), hook, winch};
}

// ---------------------------------------------------------------------------
// Shot 3
// ---------------------------------------------------------------------------

FullFleetStill full_fleet_still(const RunwayStartFrame& rwy) {
    const Vec3 a{rwy.start.x, k737BaseY, rwy.start.z};
    const Vec3& f = rwy.fwd;
    const Vec3& r = rwy.right;
    // All placements are offsets from the 737 along the runway's axes, so the group turns with the
    // runway. Heights add to its 3.2 m: the climbing aircraft is at 25.2 m and the one to the
    // right at 4.6 m.
    return FullFleetStill{
        showcase_scene({a + 32.0f * f - 28.0f * r + Vec3{0.0f, 11.5f, 0.0f}, a + 12.0f * f + Vec3{0.0f, 3.0f, 0.0f}},
                       a, rwy.rotation, kFleetHour),
        GroundServiceState{.rotation = rwy.rotation, .position = a, .fuel_truck = 0.9f, .pushback_tug = true,
                           .ground_power = true},
        {TrafficPlacement{.rotation = rwy.rotation * kClimbPitch, .tint = {0.16f, 0.48f, 0.88f, 1.0f},
                          .position = a + 110.0f * f - 26.0f * r + Vec3{0.0f, 22.0f, 0.0f}, .large = true},
         TrafficPlacement{.rotation = rwy.rotation, .tint = {0.88f, 0.24f, 0.22f, 1.0f},
                          .position = a + 55.0f * f + 42.0f * r + Vec3{0.0f, 1.4f, 0.0f}, .large = true}}};
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v56(CaptureRun& run) {
    const DatarefMap night = outside_view_store();  // no aircraft is loaded yet
    auto done = run.gif(kBeaconSweepGif, 85, [&](int, float f) {
        BeaconSweepFrame frame = beacon_sweep_frame(run.app.scene, f);
        // The road lights go in before the scene is moved out, next to the lines that
        // beacon_sweep_frame pushed.
        run.renderer.push_road_traffic_lights(frame.scene.lines, frame.scene.eye, kV56NightHour, frame.road_time_s);
        // The scene holds only the store's address, so the store is declared outside the lambda
        // and outlives the frames.
        frame.scene.datarefs = &night;
        return GifFrame{std::move(frame.scene)};
    });
    if (!done) return done;

    // An aircraft that doesn't load skips its shot and the script goes on, whereas a failed
    // capture ends it with that error.
    if (load_aircraft_for(run, kShowcaseAsk21, {gif_file(kWinchLaunchGif)})) {
        const DatarefMap glider = outside_view_store();
        // Taken once, so every frame of the launch uses the same start point and axes.
        const RunwayStartFrame rwy = runway_start_frame(run.app.scene);
        done = run.gif(kWinchLaunchGif, 90, [&](int, float f) {
            WinchLaunchFrame frame = winch_launch_frame(rwy, f);
            frame.scene.datarefs = &glider;
            return GifFrame{std::move(frame.scene)};
        });
        if (!done) return done;
    }

    // Here a skip ends the script with success, as nothing comes after this shot.
    if (!load_aircraft_for(run, kShowcase737Path, {kFullFleetStill}, {.livery = kShowcase737Livery})) return {};
    const DatarefMap fleet = gear_down_store(showcase_ref::kGearLegs);
    FullFleetStill still = full_fleet_still(runway_start_frame(run.app.scene));
    // Services and traffic reach the picture through the renderer and not through the scene, so
    // they have to be set before the still is made.
    run.renderer.set_ground_services(still.services);
    run.renderer.set_traffic(still.traffic);
    still.scene.datarefs = &fleet;
    return run.still(kFullFleetStill, still.scene);
}

}  // namespace corvane
