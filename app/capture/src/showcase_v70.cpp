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

constexpr std::string_view kV70LauncherStill = "ui_v70_flight_config_icons.png";
constexpr std::string_view kV70DialogsStill = "ui_v70_dialogs_grid_1to1.png";
constexpr std::string_view kCoastStill = "gfx_v70_golden_hour_seattle_coast.png";
constexpr std::string_view kCockpitGif = "ui_v70_live_cockpit_flight_flow";
constexpr std::uint32_t kV70GifDelayMs = 85;
constexpr float kCockpitGifHour = 16.4f;

}  // namespace

Result<void> run_showcase_v70(CaptureRun& run) {
    App& app = run.app;
    // Done before the launcher still so that the picture shows the 737 as selected. The aircraft
    // loaded for the scene behind it is the Cessna, since the selection is just a list index.
    select_737_in_launcher(app);
    load_aircraft_for(run, kShowcaseCessnaPath, {kV70LauncherStill, kV70DialogsStill}, kCessnaLoad);
    const DatarefMap map_a = outside_view_store();

    if (auto r = launcher_still(
            run, {kV70LauncherStill, {-450.0f, 210.0f, -900.0f}, {-2400.0f, -40.0f, -600.0f}, 17.4f}, map_a);
        !r)
        return r;

    show_dialogs_grid(app);
    const Scene dialogs = dialogs_grid_scene(map_a);
    if (auto r = run.ui_still(kV70DialogsStill, dialogs); !r) return r;
    // Closed here because the cockpit GIF at the end draws the UI too and would otherwise show
    // these dialogs.
    hide_dialogs_grid(app);

    // Without the 747 the coast still is skipped and the showcase carries on with the 737.
    if (load_aircraft_for(run, kShowcase747Path, {kCoastStill})) {
        // A separate store keeps the switched-on lights out of map_a. It lives to the end of this
        // block, which covers the still that points to it.
        DatarefMap map_b = outside_view_store();
        map_b.set("sim/cockpit/electrical/nav_lights_on", 1.0f);
        map_b.set("sim/cockpit/electrical/beacon_lights_on", 1.0f);
        map_b.set("sim/cockpit/electrical/strobe_lights_on", 1.0f);
        const Scene coast{.eye = {-2792.0f, 352.0f, -402.0f}, .target = {-2868.0f, 334.0f, -464.0f},
                          .aircraft_position = {-2850.0f, 340.0f, -450.0f},
                          .aircraft_rotation = kCoastJumboRotation,
                          .datarefs = &map_b, .hour = 17.85f};
        if (auto r = run.still(kCoastStill, coast); !r) return r;
    }

    // The GIF is the last picture, so a 737 that does not load ends the showcase here with
    // success.
    if (!load_aircraft_for(run, kShowcase737Path, {gif_file(kCockpitGif)},
                           {.livery = kShowcase737Livery, .on_miss = AircraftMiss::EndsMode}))
        return {};
    // Declared outside the lambda because the returned frame points to it. A store local to the
    // lambda would be destroyed before the frame could be drawn.
    DatarefMap cockpit;
    return run.gif(kCockpitGif, kV70GifDelayMs, [&](int, float f) {
        const LiveCockpitFrame frame = live_cockpit_gif_frame(f);
        // This has to come before the scene is built, which reads the aircraft's position back
        // from the flight model.
        write_shown_flight(app.flight_model, frame.flight);
        // The contents are replaced for each frame while the object stays at the same address, so
        // the pointer in the scene remains valid.
        cockpit = cockpit_737_store(frame.cockpit);
        Scene scene = cockpit_737_scene(app.flight_model.position, frame.rotation, kCockpitGifHour);
        scene.datarefs = &cockpit;
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
