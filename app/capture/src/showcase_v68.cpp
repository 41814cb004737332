// The v68 showcase: the launcher again, the rendering options and failures
// windows over a banking Cessna, the 737 cockpit with the data output rows,
// and the Cessna's fly-over across the water and the conifers.
#include <initializer_list>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"

namespace corvane {

namespace {

constexpr std::string_view kV68LauncherStill = "ui_v68_flight_config_crisp.png";
constexpr std::string_view kDialogsStill = "ui_v68_weather_rendering_dialogs.png";
constexpr std::string_view kV68CockpitStill = "ui_v68_cockpit_torvik_crisp_hud.png";
constexpr std::string_view kV68FlybyGif = "gfx_v68_pnw_ocean_conifer_flyby";
// Shared by the flight model and the scene, so the shown position matches the drawn one.
constexpr Vec3 kDialogsPosition{-1800.0f, 420.0f, -850.0f};
// One list both opens and closes the windows, which keeps the two calls in step.
constexpr std::initializer_list<std::string_view> kDialogs = {showcase_window::kRendering,
                                                              showcase_window::kFailures};

}  // namespace

Result<void> run_showcase_v68(CaptureRun& run) {
    App& app = run.app;
    // The scenes hold a pointer to this store. It is declared at function level because the last
    // user is the fly-over GIF at the very end.
    const DatarefMap outside = outside_view_store();
    load_aircraft_for(run, kShowcaseCessnaPath, {kV68LauncherStill, kDialogsStill}, kCessnaLoad);
    if (auto r = launcher_still(
            run, {kV68LauncherStill, {-450.0f, 210.0f, -900.0f}, {-2400.0f, -40.0f, -600.0f}, 15.2f}, outside);
        !r)
        return r;

    // Called before the dialogs open, to set the common UI state; it does not close the dialogs
    // themselves.
    show_flight_ui(app);
    set_windows_shown(app, kDialogs, true);
    write_shown_flight(app.flight_model, ShownFlight{.position = kDialogsPosition,
                                                     .velocity_mps = Vec3{-38.0f, 2.0f, -42.0f},
                                                     .heading_deg = 225.0f,
                                                     .pitch_deg = 2.4f,
                                                     .roll_deg = -9.5f,
                                                     .mach = 0.17f,
                                                     .g_load = 1.05f,
                                                     .n1_pct = 74.2f});
    const Scene dialogs{.eye = {-1785.0f, 425.0f, -835.0f}, .target = {-1822.0f, 415.0f, -860.0f},
                        .aircraft_position = kDialogsPosition,
                        .aircraft_rotation = quat_about_y(0.75f) * quat_about_z(-0.16f),
                        .datarefs = &outside, .hour = 15.6f};
    if (auto r = run.ui_still(kDialogsStill, dialogs); !r) return r;

    // The cockpit still also draws the UI and does not close windows itself, so the dialogs have
    // to go first.
    set_windows_shown(app, kDialogs, false);
    // The model must hold the 737's cruise before the still is taken, because cockpit_737_still
    // fills the instruments but not the flight model.
    write_shown_flight(app.flight_model, cruise_737_flight());
    // If the 737 is not available this returns success, and the fly-over is still made.
    if (auto r = cockpit_737_still(run, kV68CockpitStill); !r) return r;

    // The Cessna is requested again because the cockpit still may have put the 737 in its place.
    load_aircraft_for(run, kShowcaseCessnaPath, {gif_file(kV68FlybyGif)}, kCessnaLoad);
    return flyby_gif(run, kV68FlybyGif, kOceanConiferFlyby, outside);
}

}  // namespace corvane
