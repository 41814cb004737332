// The v84 showcase: the FMC/CDU window over the 737, the 737 at night, the
// C-130 in a lightning storm at dusk, and the C-130's storm GIF under the
// data rows. A missing 737 or C-130 leaves the renderer's model (or none) in
// the shots that follow: every file is written all the same.
#include "corvane/capture/showcase_v84.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "corvane/capture/capture_scripts.hpp"
#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/showcase_v56_v64_terms.hpp"
#include "corvane/capture/showcase_lines.hpp"

namespace corvane {

namespace {

// Builds the scenes, flight states, bolts and dataref store of four shots in small functions, and
// run_showcase_v84 puts them together. The scene builders leave datarefs unset, because the stores
// live in the run function, which has to fill in the pointer before each shot. In the GIF the
// frame number picks the bolts and their seeds, while the progress f moves the aircraft.
constexpr int kC130Propellers = 4;
constexpr float kV84StormHour = 19.1f;
// A fixed world height for the foot of each bolt, whatever the height of its top.
constexpr float kBoltBottomY = -130.0f;
constexpr Vec3 kCduPosition{-980.0f, 480.0f, -520.0f};

// The GIF's bolts: tops relative to the aircraft, and the seeds' offsets
// from the frame number.
constexpr Vec3 kNearBoltTop{-920.0f, 880.0f, -1050.0f};
// At f = 0, with the aircraft at (-1850, 390, -720), this puts the far bolt's top at (-2310, 1210,
// -1980).
constexpr Vec3 kFarBoltTop{-460.0f, 820.0f, -1260.0f};
constexpr std::uint32_t kNearBoltSeed = 17;
constexpr std::uint32_t kFarBoltSeed = 73;

}  // namespace

// Shares kCduPosition with cdu_popout_flight, so the readouts and the drawn aircraft are at the
// same place.
Scene cdu_popout_scene() {
    return Scene{.eye = {-946.0f, 489.5f, -486.0f}, .target = {-996.0f, 478.0f, -532.0f},
                 .aircraft_position = kCduPosition, .aircraft_rotation = kCduClimbingTurnRotation, .hour = 16.0f};
}

ShownFlight cdu_popout_flight() {
    return ShownFlight{.position = kCduPosition,
                       .velocity_mps = Vec3{-42.0f, 12.0f, -118.0f},
                       .heading_deg = 162.0f,
                       .pitch_deg = 8.2f,
                       .roll_deg = -12.0f,
                       .mach = 0.38f,
                       .g_load = 1.05f,
                       .n1_pct = 91.4f};
}

Scene jet_night_climb_scene() {
    return Scene{.eye = {172.0f, 198.5f, -644.0f}, .target = {122.0f, 176.0f, -708.0f},
                 .aircraft_position = {140.0f, 190.0f, -680.0f}, .aircraft_rotation = kJetNightClimbRotation,
                 .hour = 20.6f};
}

Scene hercules_storm_scene() {
    return Scene{.eye = {-1814.0f, 399.0f, -684.0f}, .target = {-1874.0f, 386.0f, -744.0f},
                 .aircraft_position = {-1850.0f, 390.0f, -720.0f}, .aircraft_rotation = kHerculesStormRotation,
                 .hour = kV84StormHour};
}

DatarefMap hercules_store() {
    DatarefMap store = outside_view_store();
    // Sets discs 0 to 3, one for each propeller; the rest of the store stays as the outside view
    // has it.
    for (int n = 0; n < kC130Propellers; ++n) store.set(showcase_ref::prop_disc(n), 1.0f);
    return store;
}

std::vector<DebugLine> hercules_storm_bolts() {
    std::vector<DebugLine> lines;
    // The still's bolts stand at fixed world positions, unlike the GIF's, whose tops move with the
    // aircraft.
    push_lightning_bolt(lines, {-2800.0f, 1280.0f, -1750.0f}, kBoltBottomY, 17);
    push_lightning_bolt(lines, {-2350.0f, 1180.0f, -1980.0f}, kBoltBottomY, 91);
    return lines;
}

// Tests bit 1 of the frame number, so the bolt is lit for two frames and dark for two: 0 and 1
// lit, 2 and 3 dark, 4 and 5 lit.
bool near_bolt_lit(int i) { return (i & 2) == 0; }
// Lit in the last two of each six frames. Together with the near bolt this repeats every 12
// frames: near at 0-1, both at 4-5, near at 8-9, far at 10-11, and none at 2-3 and 6-7.
bool far_bolt_lit(int i) { return i % 6 == 4 || i % 6 == 5; }

std::vector<DebugLine> hercules_lightning_bolts(int i, const Vec3& p) {
    std::vector<DebugLine> lines;
    const auto n = static_cast<std::uint32_t>(i);
    // Adding the frame number gives a new seed in each frame: 17 for frame 0, 18 for frame 1. The
    // result is empty when neither bolt is lit.
    if (near_bolt_lit(i)) push_lightning_bolt(lines, p + kNearBoltTop, kBoltBottomY, n + kNearBoltSeed);
    if (far_bolt_lit(i)) push_lightning_bolt(lines, p + kFarBoltTop, kBoltBottomY, n + kFarBoltSeed);
    return lines;
}

// The position goes in a straight line from the storm still's place to (-1630, 420, -1160). Roll
// and load factor swing with the sine, from -14 degrees and 1.08 to -30 and 1.26 at f = 0.5, and
// back.
HerculesLightningFrame hercules_lightning_frame(int i, float f) {
    const float s = std::sin(std::numbers::pi_v<float> * f);
    const Vec3 p{-1850.0f + 220.0f * f, 390.0f + 30.0f * f, -720.0f - 440.0f * f};
    const float roll_deg = -14.0f - 16.0f * s;
    HerculesLightningFrame frame;
    frame.position = p;
    frame.roll_deg = roll_deg;
    // The yaw gain of 0.14 rad is about 8 degrees, the same amount by which the heading readout
    // below falls, so the two should be changed together.
    frame.rotation = yaw_roll_pitch(0.58f + 0.14f * f, deg_to_rad(roll_deg), 0.0f);
    frame.flight = ShownFlight{.position = p,
                               .velocity_mps = Vec3{-48.0f, 1.5f, -102.0f},
                               .heading_deg = 324.0f - 8.0f * f,
                               .pitch_deg = 2.6f,
                               .roll_deg = roll_deg,
                               .mach = 0.34f,
                               .g_load = 1.08f + 0.18f * s,
                               .n1_pct = 89.0f};
    // The eye keeps the storm still's offset of 36, 9 and 36 m, in world axes, so the camera does
    // not roll with the aircraft.
    frame.scene = Scene{.eye = p + Vec3{36.0f, 9.0f, 36.0f}, .target = p + Vec3{-22.0f, -3.5f, -22.0f},
                        .aircraft_position = p, .aircraft_rotation = frame.rotation, .hour = kV84StormHour,
                        .lines = hercules_lightning_bolts(i, p)};
    return frame;
}

Result<void> run_showcase_v84(CaptureRun& run) {
    App& app = run.app;
    show_flight_ui(app);
    load_aircraft_for(run, kShowcase737Path, {kCduPopoutStill, kJetNightClimbStill},
                      {.on_miss = AircraftMiss::KeepsModel});
    const DatarefMap jet_store = outside_view_store();

    set_window_shown(app, showcase_window::kCdu, true);
    // The page and the EXEC state are set before the still that shows them and are not put back
    // afterwards.
    app.cdu.page = 0;        // the LEGS page
    app.cdu.changed = true;  // EXEC lit
    write_shown_flight(app.flight_model, cdu_popout_flight());
    Scene cdu = cdu_popout_scene();
    cdu.datarefs = &jet_store;
    if (auto r = run.ui_still(kCduPopoutStill, cdu); !r) return r;
    // Closed before the storm GIF, which draws the UI over the C-130.
    set_window_shown(app, showcase_window::kCdu, false);

    Scene night = jet_night_climb_scene();
    night.datarefs = &jet_store;
    if (auto r = run.still(kJetNightClimbStill, night); !r) return r;

    load_aircraft_for(run, kShowcaseC130Path, {kHerculesStormStill, gif_file(kHerculesLightningGif)},
                      {.on_miss = AircraftMiss::KeepsModel});
    // Has to outlive the storm still and the whole GIF, as both keep its address.
    const DatarefMap c130_store = hercules_store();
    Scene storm = hercules_storm_scene();
    storm.datarefs = &c130_store;
    storm.lines = hercules_storm_bolts();
    if (auto r = run.still(kHerculesStormStill, storm); !r) return r;

    return run.gif(kHerculesLightningGif, kHerculesLightningGifDelayMs, [&](int i, float f) {
        // Not const, so that the store can be filled in and the scene, with its bolt lines, moved
        // out rather than copied.
        HerculesLightningFrame frame = hercules_lightning_frame(i, f);
        write_shown_flight(app.flight_model, frame.flight);
        frame.scene.datarefs = &c130_store;
        return GifFrame{std::move(frame.scene), GifFrameKind::WithUi};
    });
}

}  // namespace corvane
