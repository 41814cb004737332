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
inline constexpr std::string_view kV84CduStill = "ui_v84_boeing_fmc_cdu_popout.png";
inline constexpr std::string_view kV84NightStill = "gfx_v84_b738_torvik_night_ksea_climb.png";
inline constexpr std::string_view kV84StormStill = "gfx_v84_c130_hercules_puget_storm.png";
inline constexpr std::string_view kV84StormGif = "ui_v84_c130_storm_lightning_live";
inline constexpr std::uint32_t kV84GifDelayMs = 85;

// The stills' attitudes, Ry(yaw) · Rz(roll) · Rx(pitch) kept as constants:
// the CDU still (yaw 0.50, roll −0.20, pitch 0.12), the night still (0.28,
// −0.14, 0.16) and the storm still (0.62, −0.22, 0).
inline constexpr PoseDeg kV84CduPose{28.65f, -11.46f, 6.88f};  // precomputed below
inline constexpr Quat kV84CduRotation{0.033154875f, 0.2399247f, -0.111317f, 0.9638182f};
inline constexpr PoseDeg kV84NightPose{16.04f, -8.02f, 9.17f};  // precomputed below
inline constexpr Quat kV84NightRotation{0.06921019f, 0.1332214f, -0.08016126f, 0.98541176f};
inline constexpr PoseDeg kV84StormPose{35.52f, -12.61f, 0.00f};  // precomputed below
inline constexpr Quat kV84StormRotation{-0.033488818f, 0.30321488f, -0.10454556f, 0.9465777f};

// The CDU still's scene, the flight values its UI shows, and the night and
// storm stills' scenes (no store, no lines).
Scene v84_cdu_scene();
ShownFlight v84_cdu_flight();
Scene v84_night_scene();
Scene v84_storm_scene();

// The C-130's store: the outside view and its four propellers drawn as
// discs.
DatarefMap v84_c130_store();

// The storm still's two bolts.
std::vector<DebugLine> v84_storm_bolts();

// The bolts of GIF frame i over aircraft position `p`: the near bolt when
// bit 1 of i is clear (seed i + 17), the far one when i mod 6 is 4 or 5
// (seed i + 73), both with their tops moving with the aircraft.
bool v84_near_bolt(int i);
bool v84_far_bolt(int i);
std::vector<DebugLine> v84_gif_bolts(int i, const Vec3& p);

// GIF frame i: the pose, the flight values the data rows show, and the
// scene chased from behind and to the right (no store) with the bolts.
struct V84Frame {
    Vec3 position;
    float roll_deg;
    Quat rotation;
    ShownFlight flight;
    Scene scene;
};
V84Frame v84_gif_frame(int i, float f);

}  // namespace corvane
