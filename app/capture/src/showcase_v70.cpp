// The v70 showcase: the launcher with its aircraft icon cards (the 737
// selected), three tool windows with the data output over a Cessna, the
// 747 over the coast in the evening sun with its lights switched on, and
// the 737's climbing turn seen from the pilot's seat with the UI.
#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_aircraft.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"

namespace corvane {

namespace {

constexpr std::string_view kLauncherStill = "ui_v70_flight_config_icons.png";
constexpr std::string_view kDialogsStill = "ui_v70_dialogs_grid_1to1.png";
constexpr std::string_view kCoastStill = "gfx_v70_golden_hour_seattle_coast.png";
constexpr std::string_view kCockpitGif = "ui_v70_live_cockpit_flight_flow";
constexpr std::uint32_t kGifDelayMs = 85;
constexpr float kCockpitGifHour = 16.4f;
constexpr Vec3 kDialogsPosition{-1850.0f, 460.0f, -820.0f};

void show_dialogs(App& app, bool shown) {
    set_window_shown(app, showcase_window::kWeightBalance, shown);
    set_window_shown(app, showcase_window::kFailures, shown);
    set_window_shown(app, showcase_window::kRendering, shown);
}

}  // namespace

Result<void> run_showcase_v70(CaptureRun& run) {
    App& app = run.app;
    select_737_in_launcher(app);
    run.load_aircraft(kShowcaseCessnaPath, kCessnaLoad);
    const DatarefMap map_a = outside_view_store();

    set_window_shown(app, showcase_window::kLauncher, true);
    const Scene launcher{.eye = {-450.0f, 210.0f, -900.0f}, .target = {-2400.0f, -40.0f, -600.0f},
                         .aircraft_position = kLauncherAircraftPosition, .datarefs = &map_a, .hour = 17.4f};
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
                                                     .roll_deg = -8.0f,
                                                     .mach = 0.17f,
                                                     .g_load = 1.04f,
                                                     .n1_pct = 76.5f});
    const Scene dialogs{.eye = {-1835.0f, 465.0f, -804.0f}, .target = {-1872.0f, 455.0f, -830.0f},
                        .aircraft_position = kDialogsPosition,
                        .aircraft_rotation = {-0.025618143f, 0.36537555f, -0.06508235f, 0.9282288f},
                        .datarefs = &map_a, .hour = 15.6f};
    if (auto r = run.ui_still(kDialogsStill, dialogs); !r) return r;
    show_dialogs(app, false);

    if (run.load_aircraft(kShowcase747Path)) {
        DatarefMap map_b = outside_view_store();
        map_b.set("sim/cockpit/electrical/nav_lights_on", 1.0f);
        map_b.set("sim/cockpit/electrical/beacon_lights_on", 1.0f);
        map_b.set("sim/cockpit/electrical/strobe_lights_on", 1.0f);
        const Scene coast{.eye = {-2792.0f, 352.0f, -402.0f}, .target = {-2868.0f, 334.0f, -464.0f},
                          .aircraft_position = {-2850.0f, 340.0f, -450.0f},
                          .aircraft_rotation = {0.004390985f, 0.30715305f, -0.116587296f, 0.94448143f},
                          .datarefs = &map_b, .hour = 17.85f};
        if (auto r = run.still(kCoastStill, coast); !r) return r;
    }

    if (!run.load_aircraft(kShowcase737Path, {.livery = kShowcase737Livery, .on_miss = AircraftMiss::EndsMode}))
        return {};
    DatarefMap cockpit;
    return run.gif(kCockpitGif, kGifDelayMs, [&](int, float f) {
        const V70Frame frame = v70_gif_frame(f);
        write_shown_flight(app.flight_model, frame.flight);
        cockpit = cockpit_737_store(frame.cockpit);
        Scene scene = cockpit_737_scene(app.flight_model.position, frame.rotation, kCockpitGifHour);
        scene.datarefs = &cockpit;
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
