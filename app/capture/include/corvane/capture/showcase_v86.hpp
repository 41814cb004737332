#pragma once
// The v86 showcase: the G1000 PFD window over the Cessna climbing in a bank
// (a still and a GIF in which the bank swings), the ASK21 glider at the
// edge of a thermal column, and the F-22 at sunset with its afterburner
// plumes and wingtip vortices. The shots' values and each GIF frame as a
// function of F = i / 23 live here, so that tests read them without a GPU;
// run_showcase_v86 renders them.
#include <array>
#include <cstdint>
#include <string_view>

#include "corvane/capture/showcase_terms.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/capture/showcase_v66_v76.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/render/scene_types.hpp"

namespace corvane {

namespace showcase_window {
inline constexpr std::string_view kPfd = "GARMIN G1000 — PRIMARY FLIGHT DISPLAY (PFD)";
}  // namespace showcase_window

// The files, in the order written.
inline constexpr std::string_view kG1000PfdStill = "ui_v86_g1000_pfd_glass_cockpit.png";
inline constexpr std::string_view kG1000PfdBankingGif = "ui_v86_g1000_pfd_banking_live";
inline constexpr std::string_view kGliderThermalStill = "gfx_v86_ask21_glider_thermal_column.png";
inline constexpr std::string_view kRaptorSunsetStill = "gfx_v86_fa22_raptor_puget_sunset.png";
inline constexpr std::uint32_t kG1000PfdBankingGifDelayMs = 85;

// The stills' poses: yaw, roll and pitch in degrees (PoseDeg); each
// quaternion is its pose precomputed, checked against pose_rotation by the
// capture tests.
// The Cessna under the PFD window, climbing in a bank to the right.
inline constexpr PoseDeg kG1000PfdClimbPose{32.09f, -14.32f, 4.58f};
inline constexpr Quat kG1000PfdClimbRotation{0.003705103f, 0.2691886f, -0.13068853f, 0.9541721f};
// The glider circling at the edge of the thermal, banked 24° right.
inline constexpr PoseDeg kGliderThermalPose{37.24f, -24.06f, 0.00f};
inline constexpr Quat kGliderThermalRotation{-0.06656308f, 0.31229386f, -0.19754718f, 0.9268317f};
// The F-22 climbing into the sunset, banked 26° right.
inline constexpr PoseDeg kRaptorSunsetPose{31.51f, -26.36f, 5.73f};
inline constexpr Quat kRaptorSunsetRotation{-0.0149946995f, 0.25309968f, -0.23235139f, 0.93900394f};

// The F-22's pose, its nose axis and its two nozzles: the position plus the
// rotation applied to (∓0.85, 0, 7.8), left first.
inline constexpr Vec3 kRaptorSunsetPosition{-2050.0f, 410.0f, -860.0f};
inline constexpr Vec3 kRaptorSunsetNose{-0.48229128f, 0.08945596f, -0.8714313f};
inline constexpr std::array<Vec3, 2> kRaptorSunsetNozzles = {Vec3{-2046.8875f, 409.6796f, -852.8047f},
                                                          Vec3{-2045.5889f, 408.9249f, -853.60095f}};

// The PFD still's scene and the flight values its UI shows; the glider's
// scene with the thermal column; the F-22's scene with its vortices. No
// store in any.
Scene g1000_pfd_scene();
ShownFlight g1000_pfd_flight();
Scene glider_thermal_scene();
Scene raptor_sunset_scene();

// GIF frame i = 23·F: the Cessna climbing while its bank swings from −22°
// through +21.9° (frame 6) to −65.9° (frame 17) and back, the flight values
// the PFD and the data rows show, and the scene (no store, no lines).
struct PfdBankingFrame {
    Vec3 position;
    float pitch_deg;
    float roll_deg;
    Quat rotation;
    ShownFlight flight;
    Scene scene;
};
PfdBankingFrame pfd_banking_frame(float f);

}  // namespace corvane
