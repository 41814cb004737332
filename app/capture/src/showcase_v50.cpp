// Showcase v50: the runway markings, the 737's glass cockpit, the 747's wing
// flex and the F-4's roll.
#include "corvane/capture/showcase_v50.hpp"

#include <algorithm>
#include <numbers>
#include <utility>

#include "corvane/app/effect_lines.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

constexpr float kThresholdHour = 16.2f;
constexpr float kGlassHour = 15.6f;
// Nearly the same eye point as the autopilot close-up in v48, but the look direction is tilted
// further down, with -0.34 against -0.24 in y.
constexpr CockpitView kGlassView{{0.28f, -0.02f, 0.34f}, {0.08f, -0.34f, -1.0f}, 25.0f};
constexpr float kWingflexHour = 18.2f;
constexpr float kRollHour = 18.4f;

// The outputs, in the order they are written.
constexpr std::string_view kSkidmarksStill = "ksea_runway_skidmarks_approach.png";
constexpr std::string_view kFullGlassStill = "torvik_full_glass_fmc_live.png";
constexpr std::string_view kWingflexGif = "b747_wingflex_sunset_climb";
constexpr std::string_view kAfterburnerRollGif = "f4_afterburner_sunset_roll";

}  // namespace

// ---------------------------------------------------------------------------
// Shots 1 and 2
// ---------------------------------------------------------------------------

Scene skidmarks_threshold_still(const RunwayFrame& runway, const SceneWorld& world) {
    // The camera looks from before the threshold to a point 1 m above runway.at(320). The aircraft
    // pose is set at runway.at(1800), far beyond that point.
    Scene s = showcase_scene({runway.before(45.0f, 34.0f), runway.at(320.0f) + Vec3{0.0f, 1.0f, 0.0f}},
                             runway.at(1800.0f), runway.yaw, kThresholdHour);
    // The PAPI is computed for the camera eye, since this shot has no aircraft on the approach.
    push_papi_lights(s.lines, world, s.eye, kThresholdHour);
    return s;
}

void set_full_glass_values(DatarefMap& store) {
    set_jet_instruments(store, JetInstruments{.airspeed_kt = 248.0f,
                                              .theta_deg = 5.2f,
                                              .phi_deg = -4.0f,
                                              .psi_deg = 162.0f,
                                              .altitude_ft = 12000.0f,
                                              .vertical_speed_fpm = 1450.0f,
                                              .n1_percent = {91.2f, 91.0f},
                                              .egt_c = {672.0f, 668.0f}});
    // Unlike the v48 panel, the dials run ahead of the instruments: 250 against 248 kt and 18000
    // against 12000 ft. Together with the 1450 fpm above, this reads as a climb still under way;
    // the heading of 162 agrees.
    set_autopilot_dials(store, 250.0f, 162.0f, 18000.0f);
}

PanelRoute full_glass_route() {
    // The farthest fix, BTG, is about 17.7 from the origin, so the route fits into the range of
    // 20.
    return PanelRoute{.fixes = {{0.0f, 0.0f, "KSEA"}, {1.2f, 5.4f, "SEA"}, {-2.6f, 11.9f, "OLM"}, {2.3f, 17.6f, "BTG"}},
                      .traffic = {{3.6f, 5.9f, 5}, {-4.6f, 9.8f, -7}},
                      .range_nm = 20.0f};
}

// As in the v48 still, one pose serves both camera and aircraft, and the datarefs are attached by
// the caller.
Scene full_glass_still(const ShowcasePose& placed, const Vec3& eye_offset) {
    return showcase_scene(cockpit_camera(placed.position, placed.rotation, eye_offset, kGlassView), placed.position,
                          placed.rotation, kGlassHour);
}

// ---------------------------------------------------------------------------
// Shot 3
// ---------------------------------------------------------------------------

float wingflex_gear_ratio(float f) { return std::clamp(1.0f - 2.2f * std::max(f - 0.35f, 0.0f), 0.0f, 1.0f); }

void set_wingflex_values(DatarefMap& store, float f) {
    // The gear is fully down up to f = 0.35 and fully up from about f = 0.80; at f = 0.5 the ratio
    // is 0.67. At f = 0.35 the aircraft has already climbed 145 * 0.2 * 0.2 = 5.8 m, so the legs
    // fold only after lift-off. Keep this in step with wingflex_climb_scene.
    const float gear = wingflex_gear_ratio(f);
    for (int leg = 0; leg < showcase_ref::kGearLegs; ++leg) {
        store.set(showcase_ref::gear_deploy(leg), gear);
        store.set(showcase_ref::tire_rotation(leg), 900.0f * f);
    }
    // The flex grows evenly from 1.5 to 6.7 degrees with f alone; it isn't computed from the climb
    // or the pitch.
    store.set("sim/flightmodel2/wing/wing_flex_deg", 1.5f + 5.2f * f);
}

Scene wingflex_climb_scene(const ShowcasePose& spot, float f) {
    // Zero until f = 0.15, and squared below, so the climb begins without a jump in vertical
    // speed. At f = 0.5 it adds 145 * 0.35 * 0.35, about 17.8 m, to the base height of 4.2 m.
    const float climb = std::max(f - 0.15f, 0.0f);
    const Vec3 a = spot.position + 580.0f * f * spot.body.fwd + Vec3{0.0f, 4.2f + 145.0f * climb * climb, 0.0f};
    // The pitch grows from the first frame, ahead of the climb, and is capped at 0.16, which it
    // reaches near f = 0.89. The bank starts at f = 0.5 and ends at -0.11.
    const Quat r = spot.rotation * quat_about_x(std::min(0.18f * f, 0.16f)) *
                   quat_about_z(-0.22f * std::max(f - 0.5f, 0.0f));
    // The offsets use the axes of the parked pose, not those of r. The camera keeps pace ahead and
    // to the right without tilting when the aircraft pitches and banks.
    const ShotCamera camera{a + 34.0f * spot.body.fwd + 38.0f * spot.body.right + Vec3{0.0f, 9.0f, 0.0f},
                            a + Vec3{0.0f, 2.0f, 0.0f}};
    return showcase_scene(camera, a, r, kWingflexHour);
}

// ---------------------------------------------------------------------------
// Shot 4
// ---------------------------------------------------------------------------

Scene afterburner_roll_scene(std::span<const Vec3> nozzles, float f) {
    const Vec3 a{-420.0f + 280.0f * f, 520.0f + 90.0f * f, -1400.0f - 480.0f * f};
    // One full roll over the clip: inverted at f = 0.5, and back in the starting attitude at f =
    // 1. The roll is the last factor, so it turns about the aircraft's own long axis.
    const Quat r =
        quat_about_y(-0.48f) * quat_about_x(0.08f) * quat_about_z(2.0f * std::numbers::pi_v<float> * f);
    // Rolling about the z axis leaves this vector unchanged. The camera placed 18 m behind it
    // therefore stays steady and the aircraft is seen to roll, not the horizon.
    const Vec3 nose = normalize_or_zero(rotate(r, Vec3{0.0f, 0.0f, -1.0f}));
    Scene s = showcase_scene({a - 18.0f * nose + Vec3{10.0f, 4.5f, 8.0f}, a}, a, r, kRollHour);
    // The plume gets the same position and rotation as the aircraft; if they differed, the flames
    // would leave the nozzles.
    push_exhaust_plume_sprites(s.lines, a, r, nozzles, kF4Nozzles, 18.0f * f);
    return s;
}

// ---------------------------------------------------------------------------
// The script
// ---------------------------------------------------------------------------

Result<void> run_showcase_v50(CaptureRun& run) {
    const SceneWorld& world = run.app.scene;
    const DatarefMap markings = outside_view_store();  // no aircraft is loaded yet
    Scene threshold = skidmarks_threshold_still(runway_frame(world), world);
    threshold.datarefs = &markings;
    if (auto done = run.still(kSkidmarksStill, threshold); !done) return done;

    // A missing 737 costs only this still, and the 747 and F-4 shots still run. A failure while
    // writing the still does end the script.
    if (const auto jet = load_placed_737(run, AircraftMiss::SkipsOutputs, {kFullGlassStill})) {
        DatarefMap glass;
        set_full_glass_values(glass);
        // The route belongs to the renderer and not to the scene, so it has to be set before the
        // still is drawn.
        run.renderer.set_panel_route(full_glass_route());
        Scene cockpit = full_glass_still(jet->placed, jet->loaded.eye_offset);
        cockpit.datarefs = &glass;
        if (auto done = run.still(kFullGlassStill, cockpit); !done) return done;
    }

    if (load_aircraft_for(run, kShowcase747Path, {gif_file(kWingflexGif)})) {
        const ShowcasePose spot = spot_pose(world);
        // Not const, unlike the other outside stores here, because the gear, tyre and flex values
        // are rewritten for each frame. The scene points at this store, so they must be set before
        // the frame is returned.
        DatarefMap jumbo = outside_view_store();
        auto done = run.gif(kWingflexGif, 90, [&](int, float f) {
            set_wingflex_values(jumbo, f);
            Scene s = wingflex_climb_scene(spot, f);
            s.datarefs = &jumbo;
            return GifFrame{std::move(s)};
        });
        if (!done) return done;
    }

    if (!load_aircraft_for(run, kShowcaseF4Path, {gif_file(kAfterburnerRollGif)})) return {};
    const DatarefMap phantom = outside_view_store();
    return run.gif(kAfterburnerRollGif, 85, [&](int, float f) {
        // The nozzles are read from the renderer after the F-4 has been loaded, so they belong to
        // the aircraft in the picture.
        Scene s = afterburner_roll_scene(run.renderer.aircraft_nozzles, f);
        s.datarefs = &phantom;
        return GifFrame{std::move(s)};
    });
}

}  // namespace corvane
