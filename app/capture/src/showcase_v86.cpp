// The v86 showcase: the G1000 PFD window over the Cessna (a still and the
// banking GIF), the ASK21 glider by a thermal column, and the F-22 at
// sunset with afterburner plumes and wingtip vortices. Each aircraft is
// loaded only when its file exists; a missing one leaves the previous model
// (or none) in its shot.
#include "corvane/capture/showcase_v86.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v104_v110.hpp"
#include "corvane/capture/showcase_v60.hpp"
#include "corvane/render/particle.hpp"
#include "corvane/capture/showcase_lines.hpp"

#include "showcase_math.hpp"

namespace corvane {

namespace {

// Builds the scenes and flight values for four captures and renders them in a fixed order: PFD
// still, banking GIF, glider still, F-22 still. The builders return plain values, while
// run_showcase_v86 loads the aircraft, changes the App and hands each scene to the run. The
// model's pose comes from the Scene and the flight model's values from a ShownFlight, so the two
// have to be kept in step by hand. The first render that fails ends the run with its result.
constexpr float kPfdHour = 15.6f;
// Also written out as the start of pfd_banking_frame, so the GIF opens where the still stands;
// moving one means moving the other.
constexpr Vec3 kPfdPosition{-1550.0f, 420.0f, -520.0f};

// The thermal column by the glider.
constexpr Vec3 kThermalBase{-1935.0f, 180.0f, -810.0f};
constexpr float kThermalHeightM = 480.0f;
constexpr float kThermalRadiusM = 44.0f;
constexpr float kThermalPhase = 0.35f;

// The F-22's wake.
constexpr float kRaptorSpanM = 13.5f;
constexpr float kRaptorTrailM = 44.0f;
constexpr float kRaptorVortexPhase = 0.3f;

// The Cessna's propeller as a disc, seen from outside.
DatarefMap cessna_store() {
    DatarefMap store = outside_view_store();
    store.set(showcase_ref::kPropDisc[0], 1.0f);
    return store;
}

}  // namespace

Scene g1000_pfd_scene() {
    // Eye and target lie (14, 4, 14.5) and (-10, -2, -8) from the aircraft, the same offsets the
    // GIF camera uses.
    return Scene{.eye = {-1536.0f, 424.0f, -505.5f}, .target = {-1560.0f, 418.0f, -528.0f},
                 .aircraft_position = kPfdPosition, .aircraft_rotation = kG1000PfdClimbRotation, .hour = kPfdHour};
}

ShownFlight g1000_pfd_flight() {
    return ShownFlight{.position = kPfdPosition,
                       .velocity_mps = Vec3{-28.0f, 3.5f, -52.0f},
                       .heading_deg = 214.0f,
                       .pitch_deg = 4.6f,
                       .roll_deg = -14.5f,
                       .mach = 0.17f,
                       .g_load = 1.06f,
                       .n1_pct = 82.0f};
}

Scene glider_thermal_scene() {
    // The glider is 35 m and 30 m from the column's base in x and z, about 46 m, so just outside
    // the 44 m radius, and 280 m above the base.
    Scene scene{.eye = {-1878.0f, 466.5f, -758.0f}, .target = {-1912.0f, 458.0f, -792.0f},
                .aircraft_position = {-1900.0f, 460.0f, -780.0f}, .aircraft_rotation = kGliderThermalRotation,
                .hour = 16.2f};
    push_thermal_column(scene.lines, kThermalBase, kThermalHeightM, kThermalRadiusM, kThermalPhase);
    return scene;
}

Scene raptor_sunset_scene() {
    Scene scene{.eye = {-2033.5f, 415.2f, -842.5f}, .target = {-2053.0f, 409.2f, -863.0f},
                .aircraft_position = kRaptorSunsetPosition, .aircraft_rotation = kRaptorSunsetRotation, .hour = 17.6f};
    // The wake takes the same position and rotation as the aircraft; changing one alone would
    // detach the vortices from the wings.
    push_wingtip_vortices(scene.lines, kRaptorSunsetPosition, kRaptorSunsetRotation, kRaptorSpanM, kRaptorTrailM,
                          kRaptorVortexPhase);
    return scene;
}

PfdBankingFrame pfd_banking_frame(float f) {
    const Vec3 p{-1550.0f + 140.0f * f, 420.0f + 65.0f * f, -520.0f - 280.0f * f};
    const float pitch_deg = 3.5f + 4.5f * std::sin(kPi * f);
    // One full sine around -22 degrees: -22 at f = 0, +22 at 0.25, -66 at 0.75 and -22 again at 1.
    const float roll_deg = -22.0f + 44.0f * std::sin(2.0f * kPi * f);
    PfdBankingFrame frame;
    frame.position = p;
    frame.pitch_deg = pitch_deg;
    frame.roll_deg = roll_deg;
    // Yaw is already in radians, while roll and pitch are kept in degrees for the flight values
    // and converted here.
    frame.rotation = yaw_roll_pitch(0.56f - 0.25f * f, deg_to_rad(roll_deg), deg_to_rad(pitch_deg));
    // The load grows with bank to either side: 22 degrees gives 1.16, 66 degrees gives 1.38.
    frame.flight = ShownFlight{.position = p,
                               .velocity_mps = Vec3{-28.0f, 3.8f, -54.0f},
                               .heading_deg = std::fmod(205.0f + 48.0f * f, 360.0f),
                               .pitch_deg = pitch_deg,
                               .roll_deg = roll_deg,
                               .mach = 0.18f,
                               .g_load = 1.05f + 0.22f * std::abs(roll_deg) / 44.0f,
                               .n1_pct = 84.0f};
    frame.scene = Scene{.eye = p + Vec3{14.0f, 4.0f, 14.5f}, .target = p + Vec3{-10.0f, -2.0f, -8.0f},
                        .aircraft_position = p, .aircraft_rotation = frame.rotation, .hour = kPfdHour};
    return frame;
}

Result<void> run_showcase_v86(CaptureRun& run) {
    App& app = run.app;
    show_flight_ui(app);
    load_aircraft_for(run, kShowcaseCessnaPath, {kG1000PfdStill, gif_file(kG1000PfdBankingGif)},
                      {.on_miss = AircraftMiss::KeepsModel});
    // Scenes hold only a pointer to their store, so this one has to outlive the still and the
    // whole GIF.
    const DatarefMap cessna = cessna_store();

    set_window_shown(app, showcase_window::kPfd, true);
    write_shown_flight(app.flight_model, g1000_pfd_flight());
    Scene pfd = g1000_pfd_scene();
    pfd.datarefs = &cessna;
    if (auto r = run.ui_still(kG1000PfdStill, pfd); !r) return r;

    if (auto r = run.gif(kG1000PfdBankingGif, kG1000PfdBankingGifDelayMs,
                         [&](int, float f) {
                             PfdBankingFrame frame = pfd_banking_frame(f);
                             // Written for each frame, so the flight model has the same pitch and
                             // roll as the aircraft in the scene.
                             write_shown_flight(app.flight_model, frame.flight);
                             frame.scene.datarefs = &cessna;
                             return GifFrame{std::move(frame.scene), GifFrameKind::WithUi};
                         });
        !r)
        return r;
    set_window_shown(app, showcase_window::kPfd, false);

    load_aircraft_for(run, kShowcaseAsk21, {kGliderThermalStill}, {.on_miss = AircraftMiss::KeepsModel});
    const DatarefMap glider_store = outside_view_store();
    Scene thermal = glider_thermal_scene();
    thermal.datarefs = &glider_store;
    if (auto r = run.still(kGliderThermalStill, thermal); !r) return r;

    load_aircraft_for(run, kShowcaseF22Path, {kRaptorSunsetStill}, {.on_miss = AircraftMiss::KeepsModel});
    const DatarefMap raptor_store = outside_view_store();
    // The plumes go into the renderer's particles, not into the scene, so they are placed
    // separately and before the still; nozzles and nose have to match the pose in
    // raptor_sunset_scene.
    fresh_afterburner_plumes(run.renderer.particles, kRaptorSunsetNozzles, kRaptorSunsetNose);
    Scene sunset = raptor_sunset_scene();
    sunset.datarefs = &raptor_store;
    return run.still(kRaptorSunsetStill, sunset);
}

}  // namespace corvane
