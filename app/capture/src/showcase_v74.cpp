// The v74 showcase: the joystick, plug-in and logbook windows and then the
// online network and aircraft systems windows over the Baron, the X-15 at
// 44 km with its plume, and the Baron banking through a turn with the UI.
// The joystick values live in the App's profile in memory only: nothing is
// saved.
#include <initializer_list>

#include "corvane/app/effect_lines.hpp"
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/render/particle.hpp"

namespace corvane {

namespace {

constexpr std::string_view kJoystickStill = "ui_v74_joystick_curve_plugins_logbook.png";
constexpr std::string_view kNetworkStill = "ui_v74_vatsim_aircraft_systems.png";
constexpr std::string_view kX15Still = "gfx_v74_x15_rocket_mesosphere.png";
constexpr std::string_view kBaronGif = "ui_v74_baron58_flight_gauges_live";
constexpr std::uint32_t kV74GifDelayMs = 85;
constexpr float kHour = 16.2f;
// Both window stills and the flight values use this position, so the aircraft stays put while the
// windows change.
constexpr Vec3 kBaronPosition{-1400.0f, 420.0f, -760.0f};
constexpr Vec3 kX15Position{0.0f, 44000.0f, -1800.0f};
// The nozzle 7.8 m behind the position along the nose axis q3·(0, 0, −1).
constexpr Vec3 kX15Nozzle{-2.746309f, 43997.547f, -1793.1241f};
// A unit vector. The nozzle above is the X-15's position less 7.8 times this axis, for example 0 -
// 7.8 * 0.3521 = -2.746 in x. If the position or the rotation changes, the nozzle and the axis
// must be worked out again.
constexpr Vec3 kX15NoseAxis{0.3520909f, 0.3145666f, -0.88152134f};
// The particles are advanced by this one short step, so they have barely left the nozzle when the
// still is taken.
constexpr float kX15PlumeAgeS = 0.02f;
// The time given to the plume sprites, which is separate from the age of the particles.
constexpr float kX15PlumeTimeS = 8.0f;

// The windows are split into two sets, one for each still; the first is closed before the second
// opens.
constexpr std::initializer_list<std::string_view> kFirstWindows = {
    showcase_window::kPluginAdmin, showcase_window::kJoystick, showcase_window::kLogbook};
constexpr std::initializer_list<std::string_view> kSecondWindows = {showcase_window::kVatsim,
                                                                    showcase_window::kAircraftSystems};

}  // namespace

Result<void> run_showcase_v74(CaptureRun& run) {
    App& app = run.app;
    // Clears the launcher, HUD and map and turns on the data output rows, which stay on for both
    // stills and the GIF.
    show_flight_ui(app);
    // The result is not checked: with or without the Baron, the two window stills are taken.
    load_aircraft_for(run, kShowcaseBaron, {kJoystickStill, kNetworkStill}, {.on_miss = AircraftMiss::KeepsModel});
    const DatarefMap store = outside_view_store();

    set_windows_shown(app, kFirstWindows, true);
    // These values must be in place before the still because the joystick window is in that
    // picture. The yoke's 0.35 lies well outside the 0.08 dead zone. Nothing here restores them,
    // so they last beyond this shot.
    app.profile.joy_deadzone = 0.08f;
    app.profile.joy_response_curve = 0.65f;
    app.controls.yoke_roll = 0.35f;
    // Written once for both stills; the network still below changes just the windows and the
    // camera.
    write_shown_flight(app.flight_model, ShownFlight{.position = kBaronPosition,
                                                     .velocity_mps = Vec3{-42.0f, 2.5f, -58.0f},
                                                     .heading_deg = 215.0f,
                                                     .pitch_deg = 2.8f,
                                                     .roll_deg = -12.0f,
                                                     .n1_pct = 82.0f});
    const Scene joystick{.eye = {-1382.0f, 425.5f, -742.0f}, .target = {-1416.0f, 416.0f, -770.0f},
                         .aircraft_position = kBaronPosition, .aircraft_rotation = kBaronRotation,
                         .datarefs = &store, .hour = 15.6f};
    if (auto r = run.ui_still(kJoystickStill, joystick); !r) return r;

    // The first set has to close before the second opens, or the two would share the next picture.
    set_windows_shown(app, kFirstWindows, false);
    set_windows_shown(app, kSecondWindows, true);
    const Scene network{.eye = {-1380.0f, 426.0f, -744.0f}, .target = {-1412.0f, 417.0f, -768.0f},
                        .aircraft_position = kBaronPosition, .aircraft_rotation = kBaronRotation,
                        .datarefs = &store, .hour = kHour};
    if (auto r = run.ui_still(kNetworkStill, network); !r) return r;
    // Closed before the Baron GIF, which draws the UI as well.
    set_windows_shown(app, kSecondWindows, false);

    // The X-15 is optional, and without it the showcase goes straight on to the Baron GIF.
    if (load_aircraft_for(run, kShowcaseX15Path, {kX15Still})) {
        const DatarefMap x15_store = outside_view_store();
        // The order matters: old particles are cleared, the plume is emitted, and the short step
        // then moves it. Clearing after the emission would leave nothing to draw.
        run.renderer.particles.clear();
        emit_afterburner_plume(run.renderer.particles, kX15Nozzle, kX15NoseAxis);
        update_particles(run.renderer.particles, kX15PlumeAgeS);
        Scene x15{.eye = {7.4685907f, 43997.613f, -1781.3242f}, .target = kX15Position,
                  .aircraft_position = kX15Position, .aircraft_rotation = kX15Rotation, .datarefs = &x15_store,
                  .hour = kHour};
        // The plume has two parts: the particles emitted above and these sprites, which are added
        // to the scene's lines. The 1 asks for a single nozzle.
        push_exhaust_plume_sprites(x15.lines, kX15Position, kX15Rotation, run.renderer.aircraft_nozzles, 1,
                                   kX15PlumeTimeS);
        if (auto r = run.still(kX15Still, x15); !r) return r;
    }

    // Requested again because the X-15 may have taken the Baron's place in the meantime.
    load_aircraft_for(run, kShowcaseBaron, {gif_file(kBaronGif)}, {.on_miss = AircraftMiss::KeepsModel});
    // Removes the X-15's plume. The frames below do not update the particles, so anything left
    // would hang unchanged through the whole GIF.
    run.renderer.particles.clear();
    return run.gif(kBaronGif, kV74GifDelayMs, [&](int, float f) {
        const BaronGaugesFrame frame = baron_gauges_gif_frame(f);
        // The flight values and the scene come from the same frame, so the gauges match the
        // aircraft's drawn attitude at that f.
        write_shown_flight(app.flight_model, frame.flight);
        // The eye and the target keep fixed world offsets from the aircraft, so the camera follows
        // it but stays upright, and the banking shows against a steady view.
        const Scene scene{.eye = frame.position + Vec3{17.0f, 4.5f, 16.0f},
                          .target = frame.position + Vec3{-18.0f, -4.0f, -12.0f},
                          .aircraft_position = frame.position, .aircraft_rotation = frame.rotation,
                          .datarefs = &store, .hour = kHour};
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
