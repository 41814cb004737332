// The v66 showcase: the launcher over the airport, the 737 cockpit with the
// menu bar and the data output rows, the local map over a banking Cessna,
// and the Cessna's fly-over across the water.
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"

namespace corvane {

namespace {

constexpr std::string_view kLauncherStill = "ui_zp11_flight_configuration.png";
constexpr std::string_view kCockpitStill = "ui_zp10_cockpit_menu_data_output.png";
constexpr std::string_view kMapStill = "ui_local_map_ksea_live.png";
constexpr std::string_view kFlybyGif = "gfx_puget_sound_water_terrain_flyby";
constexpr std::uint32_t kGifDelayMs = 85;

}  // namespace

Result<void> run_showcase_v66(CaptureRun& run) {
    App& app = run.app;
    const DatarefMap outside = outside_view_store();
    run.load_aircraft(kShowcaseCessnaPath, kCessnaLoad);

    set_window_shown(app, showcase_window::kLauncher, true);
    const Scene launcher{.eye = {-450.0f, 195.0f, -900.0f}, .target = {-2200.0f, -40.0f, -600.0f},
                         .aircraft_position = kLauncherAircraftPosition, .datarefs = &outside, .hour = 15.2f};
    if (auto r = run.ui_still(kLauncherStill, launcher); !r) return r;

    set_window_shown(app, showcase_window::kLauncher, false);
    set_window_shown(app, showcase_window::kHud, false);
    set_window_shown(app, showcase_window::kLocalMap, false);
    app.show_data_output_rows = true;
    ShownFlight cruise = cruise_737_flight();
    cruise.g_load = 1.03f;
    write_shown_flight(app.flight_model, cruise);

    if (run.load_aircraft(kShowcase737Path, {.livery = kShowcase737Livery})) {
        const DatarefMap cockpit = cockpit_737_store(kCockpit737Still);
        Scene scene = cockpit_737_scene(kCockpit737Position, cockpit_737_rotation(), kCockpit737Hour);
        scene.datarefs = &cockpit;
        if (auto r = run.ui_still(kCockpitStill, scene); !r) return r;
    }

    run.load_aircraft(kShowcaseCessnaPath, kCessnaLoad);
    set_window_shown(app, showcase_window::kLocalMap, true);
    app.show_data_output_rows = true;
    const Scene map{.eye = {-1636.0f, 465.5f, -684.0f}, .target = {-1678.0f, 454.0f, -708.0f},
                    .aircraft_position = {-1650.0f, 460.0f, -700.0f},
                    .aircraft_rotation = quat_about_y(0.85f) * quat_about_z(-0.16f),
                    .datarefs = &outside, .hour = 15.4f};
    if (auto r = run.ui_still(kMapStill, map); !r) return r;

    return run.gif(kFlybyGif, kGifDelayMs, [&](int, float f) {
        Scene frame = flyby_frame(kV66Flyby, f);
        frame.datarefs = &outside;
        return GifFrame{frame, GifFrameKind::Plain};
    });
}

}  // namespace corvane
