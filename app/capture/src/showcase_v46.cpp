// Showcase v46: the 737's cockpit takeoff, the approach lights, the night
// ILS approach and the pushback.
#include "corvane/capture/showcase_v46.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

// Shot 1: the rotation starts at F = 0.35 and the bank at F = 0.55.
constexpr float kRotateF = 0.35f;
// Later than kRotateF, so the aircraft is already climbing when it starts to bank.
constexpr float kBankF = 0.55f;
constexpr float kTakeoffRollM = 620.0f;
constexpr float kFieldAltitudeFt = 433.0f;
constexpr float kTakeoffHour = 15.4f;
constexpr CockpitView kTakeoffView{{0.2f, -0.04f, 0.24f}, {0.16f, -1.0f, -4.0f}, 25.0f};

// Shots 2 and 3.
constexpr float kNightHour = 21.2f;
// A still has no running clock, so the flashers are frozen at this moment.
constexpr float kStillFlasherS = 0.22f;
// The tangent of a 3° glide path: height gained per metre of distance from the runway.
constexpr float kTan3Deg = 0.0524078f;
constexpr CockpitView kIlsView{{0.18f, 0.04f, 0.22f}, {0.02f, -0.14f, -1.0f}, 40.0f};

// Shot 4.
constexpr float kPushStartF = 0.3f;
constexpr float kPushDistanceM = 14.0f;
constexpr float kPushbackHour = 15.8f;
constexpr float kGroundPowerUntilF = 0.45f;

// The climb above the field in feet: 2600 · max(F − 0.35, 0)².
float takeoff_climb_ft(float f) {
    // The max holds the climb at zero before rotation; without it the square would lift the
    // aircraft during the roll. At f = 1 the rise is 0.65, giving about 1099 ft.
    const float rise = std::max(f - kRotateF, 0.0f);
    return 2600.0f * rise * rise;
}

// The outputs, in the order they are written.
constexpr std::string_view kCockpitTakeoffGif = "torvik_live_cockpit_takeoff";
// Carries its extension because run.still takes a full file name; the GIF names are bare, and
// gif_file adds theirs for the loader.
constexpr std::string_view kApproachLightsStill = "alsf2_approach_lighting.png";
constexpr std::string_view kNightIlsApproachGif = "alsf2_night_ils_approach";
constexpr std::string_view kPushbackGif = "ground_services_pushback";

}  // namespace

// ---------------------------------------------------------------------------
// Shot 1
// ---------------------------------------------------------------------------

float torvik_takeoff_theta_deg(float f) { return f < kRotateF ? 0.5f : 14.5f * ((f - kRotateF) / 0.65f); }

// The divisor 0.45 is 1 − kBankF, so the bank reaches −18° exactly at f = 1; change the two
// together. Negative is a left bank, which fits the falling heading.
float torvik_takeoff_phi_deg(float f) { return f < kBankF ? 0.0f : -18.0f * ((f - kBankF) / 0.45f); }

void set_torvik_takeoff_values(DatarefMap& store, float f) {
    const float n1 = 78.0f + 18.5f * f;
    const float egt = 560.0f + 165.0f * f;
    // Over the GIF the airspeed goes from 85 to 190 kt and the heading from 162° to 148°. The
    // second engine reads slightly lower than the first, so the gauges are not identical.
    const JetInstruments values{.airspeed_kt = 85.0f + 105.0f * f,
                                .theta_deg = torvik_takeoff_theta_deg(f),
                                .phi_deg = torvik_takeoff_phi_deg(f),
                                .psi_deg = 162.0f - 14.0f * f,
                                .altitude_ft = kFieldAltitudeFt + takeoff_climb_ft(f),
                                .vertical_speed_fpm = f < kRotateF ? 0.0f : 2200.0f * ((f - kRotateF) / 0.65f),
                                .n1_percent = {n1, n1 - 0.4f},
                                .egt_c = {egt, egt - 5.0f}};
    set_jet_instruments(store, values);
    store.set("sim/cockpit2/autopilot/flight_director_pitch_deg", 14.0f);
}

PanelRoute torvik_takeoff_route(float f) {
    // The shared slide moves the fixes towards the aircraft at one rate and keeps their spacing
    // along the track. Their own sideways drift to the right stands for the left turn.
    const float slide = 3.0f * f;
    return PanelRoute{.fixes = {{0.0f, -slide, "KSEA"},
                                {1.0f + 1.2f * f, 5.5f - slide, "SEA"},
                                {1.6f * f - 2.5f, 12.0f - slide, "OLM"},
                                {2.2f + 1.4f * f, 17.5f - slide, "BTG"}},
                      .traffic = {{3.8f - 1.2f * f, 6.2f - 2.0f * f, 5}, {0.8f * f - 5.0f, 10.5f - 1.5f * f, -6}},
                      .range_nm = 20.0f};
}

Scene torvik_takeoff_scene(const ShowcasePose& placed, const Vec3& eye_offset, float f) {
    // Uses the same climb function as the altimeter, converted to metres, so the view and the
    // instrument agree: about 335 m at f = 1.
    const float climb_m = kMetresPerFoot * takeoff_climb_ft(f);
    const Vec3 p = placed.position + kTakeoffRollM * f * placed.body.fwd + Vec3{0.0f, climb_m, 0.0f};
    // Pitch and then roll are applied in body axes, after the placed rotation. The roll is negated
    // because a positive turn about z lowers the left wing, while positive phi means right.
    const Quat r = placed.rotation * quat_about_x(deg_to_rad(torvik_takeoff_theta_deg(f))) *
                   quat_about_z(-deg_to_rad(torvik_takeoff_phi_deg(f)));
    return showcase_scene(cockpit_camera(p, r, eye_offset, kTakeoffView), p, r, kTakeoffHour);
}

// ---------------------------------------------------------------------------
// Shots 2 and 3
// ---------------------------------------------------------------------------

Scene approach_lighting_still(const RunwayFrame& runway, const SceneWorld& world) {
    Scene s = showcase_scene({runway.before(820.0f, 58.0f), runway.at(1800.0f)}, runway.at(140.0f), runway.yaw,
                             kNightHour);
    // The lights are added after the scene is built, since they depend on its eye and go into its
    // own line list.
    push_papi_lights(s.lines, world, s.eye, kNightHour);
    push_approach_lights(s.lines, world, s.eye, kNightHour, kStillFlasherS);
    return s;
}

NightIlsFrame night_ils_frame(const RunwayFrame& runway, const SceneWorld& world, const Vec3& eye_offset, float f) {
    // The distance shrinks from 920 to 440 m. With the 3° slope and the 14 m base, the height
    // falls from about 62 to 37 m.
    const float d = 920.0f - 480.0f * f;
    const float h = 14.0f + d * kTan3Deg;
    const Vec3 p = runway.before(d, h);
    const Quat w = runway.yaw * quat_about_x(deg_to_rad(-2.0f));
    // The height is returned with the scene so that set_night_ils_values shows the altitude
    // actually flown.
    NightIlsFrame frame{showcase_scene(cockpit_camera(p, w, eye_offset, kIlsView), p, w, kNightHour), d, h};
    push_papi_lights(frame.scene.lines, world, p, kNightHour);
    // The flasher clock advances with f, from 0 to 1.5 s, so the lights run during the GIF.
    push_approach_lights(frame.scene.lines, world, p, kNightHour, 1.5f * f);
    return frame;
}

// Writes only the values listed. Heading and exhaust temperature are not among them, so a store
// reused from the takeoff keeps its last ones.
void set_night_ils_values(DatarefMap& store, float height_m) {
    using namespace showcase_ref;
    store.set(kAirspeed, 142.0f);
    store.set(kTheta, 2.0f);
    store.set(kPhi, 0.0f);
    // Turns metres above the field into feet above sea level: 62.2 m is about 204 ft, so the
    // altimeter reads about 637 ft.
    store.set(kAltitude, kFieldAltitudeFt + height_m / kMetresPerFoot);
    store.set(kVerticalSpeed, -720.0f);
    store.set(kN1[0], 56.5f);
    store.set(kN1[1], 56.2f);
}

// ---------------------------------------------------------------------------
// Shot 4
// ---------------------------------------------------------------------------

void set_pushback_gear(DatarefMap& store) {
    set_gear_deploy(store, showcase_ref::kGearLegs, 1.0f);
}

PushbackFrame pushback_frame(const ShowcasePose& placed, float f) {
    const Vec3 fwd = placed.body.fwd;
    // The aircraft stands still until f = 0.3. The 0.7 is the rest of the GIF, so the push is 7 m
    // at f = 0.65 and the full 14 m at f = 1.
    const float pushed_m = kPushDistanceM * std::max(f - kPushStartF, 0.0f) / 0.7f;
    const Vec3 a = placed.position - pushed_m * fwd;
    // The eye is fixed to the starting pose, ahead and to the left, while the target follows the
    // moving aircraft; the camera pans instead of travelling along.
    const ShotCamera camera{placed.position + 30.0f * fwd - 24.0f * placed.body.right + Vec3{0.0f, 9.5f, 0.0f},
                            a + 4.0f * fwd + Vec3{0.0f, 1.8f, 0.0f}};
    // The truck's value falls from 1 and stops at 0.05 from about f = 0.43; the tug is present in
    // every frame.
    return PushbackFrame{showcase_scene(camera, a, placed.rotation, kPushbackHour),
                         GroundServiceState{.rotation = placed.rotation,
                                               .position = a,
                                               .fuel_truck = std::clamp(1.0f - 2.2f * f, 0.05f, 1.0f),
                                               .pushback_tug = true,
                                               .ground_power = f < kGroundPowerUntilF}};
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v46(CaptureRun& run) {
    auto jet = load_placed_737(run, AircraftMiss::EndsMode,
                               {gif_file(kCockpitTakeoffGif), kApproachLightsStill, gif_file(kNightIlsApproachGif),
                                gif_file(kPushbackGif)});
    if (!jet) {
        // A missing aircraft counts as success with nothing to write; any other error is passed on
        // with the model named in front.
        if (jet.error().kind == ErrorKind::NotFound) return {};
        return fail(jet.error().kind, fmt::format("parse Torvik b738.acf: {}", jet.error().text));
    }
    const ShowcasePose& placed = jet->placed;
    const Vec3 eye_offset = jet->loaded.eye_offset;
    const RunwayFrame runway = runway_frame(run.app.scene);
    const SceneWorld& world = run.app.scene;
    // One store serves all four shots, and the scenes point to it. Values stay set from shot to
    // shot, so the view flag is switched before each one.
    DatarefMap store;

    set_view_external(store, false);
    auto done = run.gif(kCockpitTakeoffGif, 95, [&](int, float f) {
        set_torvik_takeoff_values(store, f);
        // The route goes to the renderer and not into the store, so it has to be renewed for each
        // frame.
        run.renderer.set_panel_route(torvik_takeoff_route(f));
        Scene s = torvik_takeoff_scene(placed, eye_offset, f);
        s.datarefs = &store;
        return GifFrame{std::move(s)};
    });
    if (!done) return done;

    set_view_external(store, true);
    Scene lights = approach_lighting_still(runway, world);
    lights.datarefs = &store;
    if (done = run.still(kApproachLightsStill, lights); !done) return done;

    set_view_external(store, false);
    done = run.gif(kNightIlsApproachGif, 85, [&](int, float f) {
        NightIlsFrame frame = night_ils_frame(runway, world, eye_offset, f);
        set_night_ils_values(store, frame.height_m);
        frame.scene.datarefs = &store;
        return GifFrame{std::move(frame.scene)};
    });
    if (!done) return done;

    set_view_external(store, true);
    // Set once before the GIF, as the gear stays down throughout the pushback.
    set_pushback_gear(store);
    done = run.gif(kPushbackGif, 95, [&](int, float f) {
        PushbackFrame frame = pushback_frame(placed, f);
        run.renderer.set_ground_services(frame.services);
        frame.scene.datarefs = &store;
        return GifFrame{std::move(frame.scene)};
    });
    // Cleared before the result is returned, so the vehicles do not stay in the renderer even when
    // the GIF fails.
    run.renderer.set_ground_services(std::nullopt);
    return done;
}

}  // namespace corvane
