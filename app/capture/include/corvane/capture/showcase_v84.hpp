#pragma once
// The v84 showcase: the FMC/CDU window over the 737 climbing in a turn, the
// 737 at night, the C-130 at dusk with two forked lightning bolts, and the
// C-130 flying on under the data rows while bolts flash ahead of it. The
// shots' values and each GIF frame as a function of i and F = i / 23 live
// here, so that tests read them without a GPU; run_showcase_v84 renders
// them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

namespace showcase_window {
inline constexpr std::string_view kCdu = "BOEING 737/747 FMC — CDU";
}  // namespace showcase_window

// The files, in the order written.
inline constexpr std::string_view kCduPopoutStill = "ui_v84_boeing_fmc_cdu_popout.png";
inline constexpr std::string_view kJetNightClimbStill = "gfx_v84_b738_torvik_night_ksea_climb.png";
inline constexpr std::string_view kHerculesStormStill = "gfx_v84_c130_hercules_puget_storm.png";
inline constexpr std::string_view kHerculesLightningGif = "ui_v84_c130_storm_lightning_live";
inline constexpr std::uint32_t kHerculesLightningGifDelayMs = 85;

// The stills' poses: yaw, roll and pitch in degrees (PoseDeg); each
// quaternion is its pose precomputed, checked against pose_rotation by the
// capture tests.
// The 737 under the CDU window, climbing in a turn to the right.
inline constexpr PoseDeg kCduClimbingTurnPose{28.65f, -11.46f, 6.88f};
inline constexpr Quat kCduClimbingTurnRotation{0.033154875f, 0.2399247f, -0.111317f, 0.9638182f};
// The 737 climbing out at night, banked gently right.
inline constexpr PoseDeg kJetNightClimbPose{16.04f, -8.02f, 9.17f};
inline constexpr Quat kJetNightClimbRotation{0.06921019f, 0.1332214f, -0.08016126f, 0.98541176f};
// The C-130 in level flight through the storm, banked right.
inline constexpr PoseDeg kHerculesStormPose{35.52f, -12.61f, 0.00f};
inline constexpr Quat kHerculesStormRotation{-0.033488818f, 0.30321488f, -0.10454556f, 0.9465777f};

// The CDU still's scene, the flight values its UI shows, and the night and
// storm stills' scenes (no store, no lines).
Scene cdu_popout_scene();
ShownFlight cdu_popout_flight();
Scene jet_night_climb_scene();
Scene hercules_storm_scene();

// The C-130's store: the outside view and its four propellers drawn as
// discs.
DatarefMap hercules_store();

// The storm still's two bolts.
std::vector<DebugLine> hercules_storm_bolts();

// The bolts of GIF frame i over aircraft position `p`: the near bolt when
// bit 1 of i is clear (seed i + 17), the far one when i mod 6 is 4 or 5
// (seed i + 73), both with their tops moving with the aircraft.
bool near_bolt_lit(int i);
bool far_bolt_lit(int i);
std::vector<DebugLine> hercules_lightning_bolts(int i, const Vec3& p);

// GIF frame i: the pose, the flight values the data rows show, and the
// scene chased from behind and to the right (no store) with the bolts.
struct HerculesLightningFrame {
    Vec3 position;
    float roll_deg;
    Quat rotation;
    ShownFlight flight;
    Scene scene;
};
HerculesLightningFrame hercules_lightning_frame(int i, float f);

}  // namespace corvane
