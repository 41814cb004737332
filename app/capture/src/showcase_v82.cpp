// The v82 showcase: the GNS 530 window over the Stinson in a gentle turn,
// the Stinson low over the sound, the Viggen with its plume and the spiral
// vortex trails of both wing tips, and the Viggen pulling through a turn
// with plume, trails and the data output rows in every frame.
#include <span>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/capture/showcase_v78_v82.hpp"
#include "corvane/capture/showcase_v92_v102.hpp"
#include "corvane/capture/showcase_lines.hpp"

namespace corvane {

namespace {

// Takes two stills of the Stinson, then a still and a GIF of the Viggen. Each aircraft has its own
// dataref store, which the scenes point to. The Viggen's shots combine two sources: the plume goes
// into the renderer's particles, and the wing tip trails go into the scene's lines. Both are built
// from the same turn frame, so they stay attached to the aircraft.
constexpr std::string_view kGnsStill = "ui_v82_gns530_popout_avionics.png";
constexpr std::string_view kStinsonStill = "gfx_v82_stinson_l5_puget_bush.png";
constexpr std::string_view kViggenStill = "gfx_v82_viggen_ja37_vortex_trails.png";
constexpr std::string_view kViggenGif = "ui_v82_viggen_ja37_vortices_live";
constexpr std::uint32_t kV82GifDelayMs = 85;
constexpr float kV82ViggenHour = 16.4f;

// The window is picked by this text, so it has to match the window's title character for
// character, long dash included.
constexpr std::string_view kGnsWindow = "GARMIN GNS 530 — GPS / NAV / COM";


constexpr Vec3 kGnsPosition{-1600.0f, 320.0f, -450.0f};

}  // namespace

Result<void> run_showcase_v82(CaptureRun& run) {
    App& app = run.app;
    show_flight_ui(app);
    load_aircraft_for(run, kShowcaseStinsonL5, {kGnsStill, kStinsonStill}, {.on_miss = AircraftMiss::KeepsModel});
    // The propeller drawn as a disc.
    DatarefMap stinson = outside_view_store();
    // One propeller, so just index 0 is set; the Viggen's store below leaves the discs as they
    // come.
    stinson.set(showcase_ref::kPropDisc[0], 1.0f);

    // The GNS unit shows its radios as the App holds them.
    set_window_shown(app, kGnsWindow, true);
    write_shown_flight(app.flight_model, ShownFlight{.position = kGnsPosition,
                                                     .velocity_mps = Vec3{-32.0f, 2.0f, -54.0f},
                                                     .heading_deg = 208.0f,
                                                     .pitch_deg = 2.8f,
                                                     .roll_deg = -10.5f,
                                                     .mach = 0.19f,
                                                     .g_load = 1.04f,
                                                     .n1_pct = 78.0f});
    // The camera is about 19 m from the aircraft, with literals that have to move along with
    // kGnsPosition.
    const Scene gns{.eye = {-1587.0f, 323.8f, -436.5f}, .target = {-1609.0f, 318.0f, -457.0f},
                    .aircraft_position = kGnsPosition,
                    .aircraft_rotation = kGnsStinsonRotation,
                    .datarefs = &stinson, .hour = 15.8f};
    if (auto r = run.ui_still(kGnsStill, gns); !r) return r;
    // The window would otherwise stay open and show up in the GIF, which draws the UI.
    set_window_shown(app, kGnsWindow, false);

    // No flight state is written for this shot, so the flight model still holds the values of the
    // GNS still.
    const Scene low{.eye = {-2137.5f, 168.2f, -609.0f}, .target = {-2155.0f, 163.8f, -624.0f},
                    .aircraft_position = {-2150.0f, 165.0f, -620.0f},
                    .aircraft_rotation = kBushStinsonRotation,
                    .datarefs = &stinson, .hour = 16.9f};
    if (auto r = run.still(kStinsonStill, low); !r) return r;

    // Replaces the Stinson for both remaining shots, which is why the Stinson's stills have to
    // come first.
    load_aircraft_for(run, kShowcaseViggen, {kViggenStill, gif_file(kViggenGif)}, {.on_miss = AircraftMiss::KeepsModel});
    const DatarefMap viggen = outside_view_store();

    // The plume function takes a span of nozzles, as the F-4 has two; the single one is passed as
    // a span of length 1 over the constant itself.
    fresh_afterburner_plumes(run.renderer.particles, std::span(&kViggenVortexStillNozzle, 1), kViggenVortexStillNose);
    Scene trails{.eye = {-1833.5f, 415.2f, -742.0f}, .target = {-1852.0f, 409.5f, -762.0f},
                 .aircraft_position = kViggenVortexStillPosition, .aircraft_rotation = kViggenVortexStillRotation,
                 .datarefs = &viggen, .hour = kV82ViggenHour};
    // Position and rotation must equal those in the scene above, since the trails start from wing
    // tips worked out from them and the span.
    push_wingtip_vortices(trails.lines, kViggenVortexStillPosition, kViggenVortexStillRotation, kViggenSpanM,
                          kVortexTrailLengthM, kViggenVortexStillPhase);
    if (auto r = run.still(kViggenStill, trails); !r) return r;

    // Position, attitude, nozzle and phase all depend on f alone, so a frame does not rely on the
    // one before it.
    return run.gif(kViggenGif, kV82GifDelayMs, [&](int, float f) {
        const ViggenTurnFrame frame = viggen_turn_gif_frame(f);
        const JetTurnFrame& turn = frame.turn;
        // The span points into frame, which lives until the end of this callback.
        fresh_afterburner_plumes(run.renderer.particles, std::span(&frame.nozzle, 1), turn.nose);
        Scene scene{.eye = turn.eye, .target = turn.target, .aircraft_position = turn.position,
                    .aircraft_rotation = turn.rotation, .datarefs = &viggen, .hour = kV82ViggenHour};
        // The phase differs from frame to frame while the trail length stays fixed, so the spirals
        // shift along trails of constant length.
        push_wingtip_vortices(scene.lines, turn.position, turn.rotation, kViggenSpanM, kVortexTrailLengthM,
                              frame.vortex_phase);
        write_shown_flight(app.flight_model, turn.flight);
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
