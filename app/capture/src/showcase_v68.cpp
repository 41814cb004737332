// The v68 showcase: the launcher again, the rendering options and failures
// windows over a banking Cessna, the 737 cockpit with the data output rows,
// and the Cessna's fly-over across the water and the conifers.
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"

namespace corvane {

namespace {

constexpr std::string_view kLauncherStill = "ui_v68_flight_config_crisp.png";
constexpr std::string_view kDialogsStill = "ui_v68_weather_rendering_dialogs.png";
constexpr std::string_view kCockpitStill = "ui_v68_cockpit_torvik_crisp_hud.png";
constexpr std::string_view kFlybyGif = "gfx_v68_pnw_ocean_conifer_flyby";
constexpr std::uint32_t kGifDelayMs = 85;
constexpr Vec3 kDialogsPosition{-1800.0f, 420.0f, -850.0f};

void show_dialogs(App& app, bool shown) {
    set_window_shown(app, showcase_window::kRendering, shown);
    set_window_shown(app, showcase_window::kFailures, shown);
}

}  // namespace

Result<void> run_showcase_v68(CaptureRun& run) {
    App& app = run.app;
    const DatarefMap outside = outside_view_store();
    run.load_aircraft(kShowcaseCessnaPath, kCessnaLoad);

    set_window_shown(app, showcase_window::kLauncher, true);
    const Scene launcher{.eye = {-450.0f, 210.0f, -900.0f}, .target = {-2400.0f, -40.0f, -600.0f},
                         .aircraft_position = kLauncherAircraftPosition, .datarefs = &outside, .hour = 15.2f};
    if (auto r = run.ui_still(kLauncherStill, launcher); !r) return r;

    set_window_shown(app, showcase_window::kLauncher, false);
    set_window_shown(app, showcase_window::kHud, false);
    set_window_shown(app, showcase_window::kLocalMap, false);
    app.show_data_output_rows = true;
    show_dialogs(app, true);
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

    show_dialogs(app, false);
    write_shown_flight(app.flight_model, cruise_737_flight());
    if (run.load_aircraft(kShowcase737Path, {.livery = kShowcase737Livery})) {
        const DatarefMap cockpit = cockpit_737_store(kCockpit737Still);
        Scene scene = cockpit_737_scene(kCockpit737Position, cockpit_737_rotation(), kCockpit737Hour);
        scene.datarefs = &cockpit;
        if (auto r = run.ui_still(kCockpitStill, scene); !r) return r;
    }

    run.load_aircraft(kShowcaseCessnaPath, kCessnaLoad);
    return run.gif(kFlybyGif, kGifDelayMs, [&](int, float f) {
        Scene frame = flyby_frame(kV68Flyby, f);
        frame.datarefs = &outside;
        return GifFrame{frame, GifFrameKind::Plain};
    });
}

}  // namespace corvane
