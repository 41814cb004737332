// The v66 showcase: the launcher over the airport, the 737 cockpit with the
// menu bar and the data output rows, the local map over a banking Cessna,
// and the Cessna's fly-over across the water.
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"

namespace corvane {

namespace {

constexpr std::string_view kLauncherStill = "ui_zp11_flight_configuration.png";
constexpr std::string_view kCockpitStill = "ui_zp10_cockpit_menu_data_output.png";
constexpr std::string_view kMapStill = "ui_local_map_ksea_live.png";
constexpr std::string_view kFlybyGif = "gfx_puget_sound_water_terrain_flyby";

}  // namespace

Result<void> run_showcase_v66(CaptureRun& run) {
    App& app = run.app;
    const DatarefMap outside = outside_view_store();
    load_aircraft_for(run, kShowcaseCessnaPath, {kLauncherStill}, kCessnaLoad);
    if (auto r = launcher_still(run, {kLauncherStill, {-450.0f, 195.0f, -900.0f}, {-2200.0f, -40.0f, -600.0f}, 15.2f},
                                outside);
        !r)
        return r;

    show_flight_ui(app);
    ShownFlight cruise = cruise_737_flight();
    cruise.g_load = 1.03f;
    write_shown_flight(app.flight_model, cruise);
    if (auto r = cockpit_737_still(run, kCockpitStill); !r) return r;

    load_aircraft_for(run, kShowcaseCessnaPath, {kMapStill, gif_file(kFlybyGif)}, kCessnaLoad);
    set_window_shown(app, showcase_window::kLocalMap, true);
    app.show_data_output_rows = true;
    // The trainer flies its own cruise: nothing of the 737's carries over.
    write_shown_flight(app.flight_model, local_map_cessna_flight());
    const Scene map{.eye = {-1636.0f, 465.5f, -684.0f}, .target = {-1678.0f, 454.0f, -708.0f},
                    .aircraft_position = kLocalMapCessnaPosition,
                    .aircraft_rotation = local_map_cessna_rotation(),
                    .datarefs = &outside, .hour = 15.4f};
    if (auto r = run.ui_still(kMapStill, map); !r) return r;

    return flyby_gif(run, kFlybyGif, kWaterTerrainFlyby, outside);
}

}  // namespace corvane
