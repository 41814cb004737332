// The v72 showcase: the launcher's aircraft icon grid (the 737 first), the
// replay bar with the radio, ground services and checklists windows over a
// Cessna, the SR-71 in the stratosphere with its two plumes, and the 747's
// touchdown on the first runway (16L at the demo's KSEA) with tyre smoke
// while the replay bar's position advances.
#include <initializer_list>

#include "corvane/app/effect_lines.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/render/particle.hpp"

namespace corvane {

namespace {

// The launcher and replay stills are both named in the first load, as the Cessna serves the two of
// them.
constexpr std::string_view kV72LauncherStill = "ui_v72_zp11_aircraft_icon_grid.png";
constexpr std::string_view kReplayStill = "ui_v72_replay_scrubber_atc_checklists.png";
constexpr std::string_view kSr71Still = "gfx_v72_sr71_mach3_stratosphere.png";
constexpr std::string_view kLandingGif = "ui_v72_replay_bar_landing_playback";
constexpr std::uint32_t kV72GifDelayMs = 85;
constexpr Vec3 kSr71Position{0.0f, 28500.0f, -2500.0f};
// Passed along with the loaded aircraft's nozzles when the plume sprites are made, one plume for
// each engine.
constexpr std::uint64_t kSr71Nozzles = 2;
constexpr float kSr71PlumeTimeS = 10.5f;

// The same list opens the windows for the replay still and closes them before the later shots.
constexpr std::initializer_list<std::string_view> kToolWindows = {
    showcase_window::kRadios, showcase_window::kGroundServices, showcase_window::kChecklists};

}  // namespace

Result<void> run_showcase_v72(CaptureRun& run) {
    App& app = run.app;
    // Changes the launcher's list index before its still is taken; the Cessna is what gets loaded.
    select_737_in_launcher(app);
    load_aircraft_for(run, kShowcaseCessnaPath, {kV72LauncherStill, kReplayStill}, kCessnaLoad);
    const DatarefMap map_a = outside_view_store();

    if (auto r = launcher_still(
            run, {kV72LauncherStill, {-450.0f, 210.0f, -900.0f}, {-2400.0f, -40.0f, -600.0f}, 17.2f}, map_a);
        !r)
        return r;

    // The launcher is already closed by launcher_still, so the HUD is what remains to be hidden
    // here. The local map is left in whatever state it had.
    set_window_shown(app, showcase_window::kHud, false);
    app.show_data_output_rows = true;
    // The bar stays switched on to the end of the function: the landing GIF needs it too and moves
    // its position from frame to frame.
    app.show_replay_bar = true;
    app.replay_time_s = kReplayScrubberTimeS;
    set_windows_shown(app, kToolWindows, true);
    write_shown_flight(app.flight_model, ShownFlight{.position = Vec3{0.0f, 12.0f, -420.0f},
                                                     .velocity_mps = Vec3{0.0f, 0.0f, -52.0f},
                                                     .heading_deg = 162.0f,
                                                     .n1_pct = 62.0f});
    const Scene replay{.eye = {26.0f, 12.0f, -398.0f}, .target = {-4.0f, 3.5f, -426.0f},
                       .aircraft_position = {0.0f, 2.0f, -420.0f}, .datarefs = &map_a, .hour = 15.2f};
    if (auto r = run.ui_still(kReplayStill, replay); !r) return r;
    set_windows_shown(app, kToolWindows, false);

    // The SR-71 is optional: without it the still is left out and the landing follows.
    if (load_aircraft_for(run, kShowcaseSr71Path, {kSr71Still})) {
        const DatarefMap map_c = outside_view_store();
        // A unit quaternion, used for both the airframe and its plumes so that the exhaust stays
        // in line with the nozzles.
        const Quat q3{0.057673603f, -0.20393491f, -0.07953125f, 0.97404265f};
        Scene sr71{.eye = {9.1413765f, 28502.174f, -2472.214f}, .target = kSr71Position,
                   .aircraft_position = kSr71Position, .aircraft_rotation = q3, .datarefs = &map_c, .hour = 16.5f};
        // This comes after the load because it reads the nozzles from the renderer. The sprites
        // are added to the scene's own lines, which is why the scene is not const.
        push_exhaust_plume_sprites(sr71.lines, kSr71Position, q3, run.renderer.aircraft_nozzles, kSr71Nozzles,
                                   kSr71PlumeTimeS);
        if (auto r = run.still(kSr71Still, sr71); !r) return r;
    }

    // No picture follows the landing, so a 747 that does not load ends the showcase with success.
    if (!load_aircraft_for(run, kShowcase747Path, {gif_file(kLandingGif)}, {.on_miss = AircraftMiss::EndsMode})) return {};
    const DatarefMap map_d = gear_down_store();
    // Worked out once, so the whole landing is flown along the same centreline.
    const RunwayFrame runway = runway_frame(app.scene);
    // Particles live in the renderer and carry over from one frame to the next, so leftovers from
    // earlier shots have to go before the first frame.
    run.renderer.particles.clear();
    return run.gif(kLandingGif, kV72GifDelayMs, [&](int, float f) {
        const ReplayLandingFrame frame = replay_landing_gif_frame(runway, f);
        app.replay_time_s = frame.replay_time_s;
        // Smoke is added in each frame after f = 0.52, not just once, so the trail grows along the
        // ground. It is emitted before the update, so new particles take part in this frame's step
        // as well.
        if (frame.smoke) emit_touchdown_smoke(run.renderer.particles, frame.contact_point);
        // The step is fixed per frame and independent of the replay clock, which runs from 18 to
        // 42 s. Because the particles build up, the frames depend on being made in order.
        update_particles(run.renderer.particles, kShowcaseParticleStepS);
        write_shown_flight(app.flight_model, frame.flight);
        return GifFrame{replay_landing_gif_scene(frame, map_d), GifFrameKind::WithUi};
    });
}

}  // namespace corvane
