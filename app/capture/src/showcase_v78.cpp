// The v78 showcase: the airfoil polar and dataref windows over the Columbia
// 400 in a turn, the Columbia on a straight-in approach to the first runway
// (16L at the demo's KSEA) through eight ILS gates, the Bell 206 over the
// sound, and the Columbia descending through the gates with the UI in every
// frame.
#include <initializer_list>
#include <string>
#include <vector>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/capture/showcase_v78_v82.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"

namespace corvane {

namespace {

constexpr std::string_view kInspectorStill = "ui_v78_airfoil_polar_dataref_inspector.png";
constexpr std::string_view kGatesStill = "gfx_v78_ksea_ils_3d_approach_gates.png";
constexpr std::string_view kBellStill = "gfx_v78_bell206_jetranger_puget_sound.png";
constexpr std::string_view kGatesGif = "ui_v78_ils_gates_approach_live";
constexpr std::uint32_t kV78GifDelayMs = 85;
constexpr float kApproachHour = 16.2f;
constexpr std::string_view kDatarefFilter = "sim/flightmodel";

constexpr std::string_view kAirfoilWindow = "Airfoil Polar & Blade-Element Inspector (NACA 2412)";
constexpr std::string_view kDatarefWindow = "DataRef Inspector (4,095 ZPHM DataRefs)";
constexpr std::initializer_list<std::string_view> kInspectorWindows = {kAirfoilWindow, kDatarefWindow};


constexpr Vec3 kInspectorPosition{-1450.0f, 440.0f, -760.0f};

}  // namespace

Result<void> run_showcase_v78(CaptureRun& run) {
    App& app = run.app;
    show_flight_ui(app);
    load_aircraft_for(run, kShowcaseColumbia400, {kInspectorStill, kGatesStill}, {.on_miss = AircraftMiss::KeepsModel});
    // Shots 1, 2 and 4 share one store; the Bell gets its own.
    const DatarefMap store = outside_view_store();

    set_windows_shown(app, kInspectorWindows, true);
    app.dataref_filter = std::string(kDatarefFilter);
    write_shown_flight(app.flight_model, ShownFlight{.position = kInspectorPosition,
                                                     .velocity_mps = Vec3{-54.0f, 3.0f, -72.0f},
                                                     .heading_deg = 212.0f,
                                                     .pitch_deg = 5.4f,
                                                     .roll_deg = -11.0f,
                                                     .mach = 0.27f,
                                                     .g_load = 1.06f,
                                                     .n1_pct = 86.0f});
    const Scene inspectors{.eye = {-1436.0f, 444.5f, -746.0f}, .target = {-1462.0f, 437.0f, -768.0f},
                           .aircraft_position = kInspectorPosition,
                           .aircraft_rotation = kInspectorColumbiaRotation,
                           .datarefs = &store, .hour = 15.4f};
    if (auto r = run.ui_still(kInspectorStill, inspectors); !r) return r;
    set_windows_shown(app, kInspectorWindows, false);

    // The gates and both approaches follow the first runway's (16L at the
    // demo's KSEA).
    const RunwayFrame runway = runway_frame(app.scene);
    const std::vector<DebugLine> gates = ils_gate_lines(runway);
    const GatesApproachStill still = gates_approach_still(runway);
    const Scene approach{.eye = still.eye, .target = still.target,
                         .aircraft_position = still.position,
                         .aircraft_rotation = still.rotation,
                         .datarefs = &store, .hour = kApproachHour, .lines = gates};
    if (auto r = run.still(kGatesStill, approach); !r) return r;

    // The Bell's still is made only when its file loads.
    if (load_aircraft_for(run, kShowcaseBell206Path, {kBellStill})) {
        DatarefMap rotor = outside_view_store();
        rotor.set(showcase_ref::kPropDisc[0], 1.0f);
        const Scene bell{.eye = {-1890.5f, 122.6f, -470.5f}, .target = {-1903.0f, 119.2f, -483.0f},
                         .aircraft_position = {-1900.0f, 120.0f, -480.0f},
                         .aircraft_rotation = kBellPugetRotation,
                         .datarefs = &rotor, .hour = 16.5f};
        if (auto r = run.still(kBellStill, bell); !r) return r;
    }

    load_aircraft_for(run, kShowcaseColumbia400, {gif_file(kGatesGif)}, {.on_miss = AircraftMiss::KeepsModel});
    return run.gif(kGatesGif, kV78GifDelayMs, [&](int, float f) {
        const GatesApproachFrame frame = gates_approach_gif_frame(runway, f);
        write_shown_flight(app.flight_model, frame.flight);
        const Scene scene{.eye = frame.eye, .target = frame.target, .aircraft_position = frame.position,
                          .aircraft_rotation = frame.rotation, .datarefs = &store, .hour = kApproachHour,
                          .lines = gates};
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
