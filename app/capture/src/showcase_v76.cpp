// The v76 showcase: the weather window's vertical profile and the keyboard
// reference over the P.180, the P.180 at the end of its flight path drawn
// as a ribbon, the Cirrus jet on approach with its gear down, and the
// P.180's turn with the ribbon growing behind it under the UI.
#include <initializer_list>
#include <vector>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"

namespace corvane {

namespace {

// Makes up to three stills and one GIF in a fixed order through a single CaptureRun. Windows,
// weather and flight state live in the App and carry over from shot to shot, so the weather
// windows are hidden again before the GIF, which also draws the UI. A shot that fails returns its
// error at once and the later ones are not made.
constexpr std::string_view kWeatherStill = "ui_v76_weather_vertical_profile.png";
constexpr std::string_view kRibbonStill = "gfx_v76_p180_ferrari_flight_path_ribbon.png";
constexpr std::string_view kCirrusStill = "gfx_v76_cirrus_jet_ksea_approach.png";
constexpr std::string_view kRibbonGif = "ui_v76_p180_flight_path_weather_live";
constexpr std::uint32_t kV76GifDelayMs = 85;
constexpr float kGifHour = 16.1f;
constexpr Vec3 kWeatherPosition{-1650.0f, 480.0f, -720.0f};

constexpr std::initializer_list<std::string_view> kWeatherWindows = {showcase_window::kWeather,
                                                                     showcase_window::kKeyReference};

}  // namespace

Result<void> run_showcase_v76(CaptureRun& run) {
    App& app = run.app;
    show_flight_ui(app);
    // The result is ignored on purpose of the option: with KeepsModel both stills are attempted
    // whether or not the P.180 loads.
    load_aircraft_for(run, kShowcaseP180Path, {kWeatherStill, kRibbonStill}, {.on_miss = AircraftMiss::KeepsModel});
    // Scenes keep the address of this store, so it has to outlive the two P.180 stills and the GIF
    // at the end.
    const DatarefMap store = outside_view_store();

    set_windows_shown(app, kWeatherWindows, true);
    app.weather_values.qnh_inhg = 29.96f;
    app.weather_values.sea_level_temp_c = 16.0f;
    write_shown_flight(app.flight_model, ShownFlight{.position = kWeatherPosition,
                                                     .velocity_mps = Vec3{-64.0f, 3.0f, -82.0f},
                                                     .heading_deg = 218.0f,
                                                     .pitch_deg = 3.2f,
                                                     .roll_deg = -16.0f,
                                                     .mach = 0.31f,
                                                     .n1_pct = 89.5f});
    // The eye is 19 m along x, 5.5 m up and 19 m along z from the aircraft, about 27 m away;
    // moving kWeatherPosition means moving these literals too.
    const Scene weather{.eye = {-1631.0f, 485.5f, -701.0f}, .target = {-1664.0f, 477.0f, -730.0f},
                        .aircraft_position = kWeatherPosition,
                        .aircraft_rotation = kWeatherP180Rotation,
                        .datarefs = &store, .hour = 15.6f};
    if (auto r = run.ui_still(kWeatherStill, weather); !r) return r;
    set_windows_shown(app, kWeatherWindows, false);

    const auto path = flight_path_ribbon();
    // back() needs a path with at least one point. Placing the aircraft there makes the ribbon end
    // at it.
    const Vec3 end = path.back().position;
    Scene ribbon{.eye = end + Vec3{28.0f, 12.0f, 32.0f}, .target = end + Vec3{-8.0f, -3.0f, 18.0f},
                 .aircraft_position = end,
                 .aircraft_rotation = kRibbonEndRotation,
                 .datarefs = &store, .hour = 16.2f};
    push_flight_path_ribbon(ribbon.lines, path, path.size());
    if (auto r = run.still(kRibbonStill, ribbon); !r) return r;

    // Here the load decides: without the jet's file its still is skipped and the run goes on.
    if (load_aircraft_for(run, kShowcaseCirrusJetPath, {kCirrusStill})) {
        const DatarefMap gear_down = gear_down_store();
        const Scene cirrus{.eye = {-105.0f, 139.0f, -806.0f}, .target = {-124.0f, 133.0f, -830.0f},
                           .aircraft_position = {-120.0f, 135.0f, -820.0f},
                           .aircraft_rotation = kCirrusFinalRotation,
                           .datarefs = &gear_down, .hour = 16.9f};
        if (auto r = run.still(kCirrusStill, cirrus); !r) return r;
    }

    // The jet may have replaced the P.180 by now, so it is loaded again.
    load_aircraft_for(run, kShowcaseP180Path, {gif_file(kRibbonGif)}, {.on_miss = AircraftMiss::KeepsModel});
    // Kept outside the callback so that the points add up over the frames; this relies on the
    // frames being made in order.
    std::vector<RibbonPoint> points;
    points.reserve(kGifFrames);
    return run.gif(kRibbonGif, kV76GifDelayMs, [&](int, float f) {
        const P180PathFrame frame = p180_path_gif_frame(f);
        // Added before the ribbon is drawn, so the ribbon reaches the aircraft in this very frame.
        points.push_back(ribbon_point(frame.position, frame.rotation));
        write_shown_flight(app.flight_model, frame.flight);
        Scene scene{.eye = frame.position + Vec3{22.0f, 8.0f, 24.0f}, .target = frame.position,
                    .aircraft_position = frame.position, .aircraft_rotation = frame.rotation,
                    .datarefs = &store, .hour = kGifHour};
        // The scene is new in each frame, so the whole ribbon so far is pushed again: one point in
        // the first frame, ten in the tenth.
        push_flight_path_ribbon(scene.lines, points, points.size());
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
