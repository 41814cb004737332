// The v80 showcase: the local map with its instructor station over the
// King Air in a banked turn, the King Air's blade-element force vectors,
// the F-4 with two afterburner plumes, and the F-4 pulling through a turn
// with plumes, vectors and the data output rows in every frame.
#include <vector>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/capture/showcase_v78_v82.hpp"
#include "corvane/capture/showcase_lines.hpp"

namespace corvane {

namespace {

// Takes three stills and a GIF, first with the King Air and then with the F-4, sharing one App and
// one renderer. The force vectors travel in each Scene's lines, but the plumes live in the
// renderer's particles and have to be set up before the shot that shows them. The first shot that
// fails ends the run with its error.
constexpr std::string_view kV80MapStill = "ui_v80_local_map_ifr_ios.png";
constexpr std::string_view kBladeStill = "gfx_v80_kingair_c90b_ctrl_m_blade_elements.png";
constexpr std::string_view kF4Still = "gfx_v80_f4_phantom_afterburner_puget.png";
constexpr std::string_view kF4Gif = "ui_v80_f4_phantom_ctrl_m_live";
constexpr std::uint32_t kV80GifDelayMs = 85;
constexpr float kV80GifHour = 16.6f;
constexpr float kV80MapRangeNm = 8.0f;


// Used for both the flight state and the scene, so the map and the drawn aircraft agree on the
// place.
constexpr Vec3 kMapPosition{-1200.0f, 520.0f, 1400.0f};

}  // namespace

Result<void> run_showcase_v80(CaptureRun& run) {
    App& app = run.app;
    show_flight_ui(app);
    // One load serves both King Air stills, and they are attempted even if it fails.
    load_aircraft_for(run, kShowcaseKingAir, {kV80MapStill, kBladeStill}, {.on_miss = AircraftMiss::KeepsModel});
    // Both propellers drawn as discs.
    DatarefMap king_air = outside_view_store();
    king_air.set(showcase_ref::kPropDisc[0], 1.0f);
    king_air.set(showcase_ref::kPropDisc[1], 1.0f);

    set_window_shown(app, showcase_window::kLocalMap, true);
    app.map_range_nm = kV80MapRangeNm;
    // This state stays in the flight model through the next two stills, as the function does not
    // write it again until the GIF's first frame.
    write_shown_flight(app.flight_model, ShownFlight{.position = kMapPosition,
                                                     .velocity_mps = Vec3{14.0f, -3.5f, -82.0f},
                                                     .heading_deg = 168.0f,
                                                     .pitch_deg = 2.4f,
                                                     .roll_deg = -14.0f,
                                                     .mach = 0.25f,
                                                     .g_load = 1.08f,
                                                     .n1_pct = 88.0f});
    // The camera is about 26 m from the aircraft: 18 m along x, 5.5 m up and 18 m along z.
    const Scene map{.eye = {-1182.0f, 525.5f, 1418.0f}, .target = {-1212.0f, 517.0f, 1390.0f},
                    .aircraft_position = kMapPosition,
                    .aircraft_rotation = kIfrMapKingAirRotation,
                    .datarefs = &king_air, .hour = 15.6f};
    if (auto r = run.ui_still(kV80MapStill, map); !r) return r;
    // Hidden here because the GIF at the end draws the UI and would otherwise show the map as
    // well.
    set_window_shown(app, showcase_window::kLocalMap, false);

    Scene blades{.eye = {-1634.0f, 386.0f, -634.5f}, .target = {-1650.0f, 380.8f, -650.0f},
                 .aircraft_position = kBladeElementsStillPosition, .aircraft_rotation = kBladeElementsStillRotation,
                 .datarefs = &king_air, .hour = 16.1f};
    // The vectors are computed apart from the model, so they need exactly the position and
    // rotation given to the scene, or they would float off the wings.
    push_blade_element_vectors(blades.lines, kBladeElementsStillPosition, kBladeElementsStillRotation, kKingAirSpanM,
                               kBladeElementsStillLiftScale, kBladeElementsStillDragScale);
    if (auto r = run.still(kBladeStill, blades); !r) return r;

    load_aircraft_for(run, kShowcaseF4Path, {kF4Still, gif_file(kF4Gif)}, {.on_miss = AircraftMiss::KeepsModel});
    const DatarefMap f4 = outside_view_store();

    // The nozzle positions are fixed constants that belong to the still's position and rotation;
    // change one and the others must follow.
    fresh_afterburner_plumes(run.renderer.particles, kF4AfterburnerStillNozzles, kF4AfterburnerStillNose);
    const Scene plumes{.eye = {-2084.5f, 424.8f, -884.0f}, .target = {-2104.0f, 419.0f, -904.0f},
                       .aircraft_position = kF4AfterburnerStillPosition,
                       .aircraft_rotation = kF4AfterburnerStillRotation,
                       .datarefs = &f4, .hour = 17.5f};
    if (auto r = run.still(kF4Still, plumes); !r) return r;

    // The callback holds references to app, run and f4, so run.gif has to finish with it before
    // this function returns.
    return run.gif(kF4Gif, kV80GifDelayMs, [&](int, float f) {
        const F4TurnFrame frame = f4_turn_gif_frame(f);
        const JetTurnFrame& turn = frame.turn;
        // The aircraft moves in each frame, so the plumes are set again at this frame's two
        // nozzles before the frame is handed over.
        fresh_afterburner_plumes(run.renderer.particles, frame.nozzles, turn.nose);
        Scene scene{.eye = turn.eye, .target = turn.target, .aircraft_position = turn.position,
                    .aircraft_rotation = turn.rotation, .datarefs = &f4, .hour = kV80GifHour};
        // The scene starts with no lines in each frame, so vectors from earlier frames do not pile
        // up.
        push_blade_element_vectors(scene.lines, turn.position, turn.rotation, kF4SpanM, frame.lift_scale,
                                   frame.drag_scale);
        write_shown_flight(app.flight_model, turn.flight);
        return GifFrame{scene, GifFrameKind::WithUi};
    });
}

}  // namespace corvane
