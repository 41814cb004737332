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
inline constexpr std::string_view kV86PfdStill = "ui_v86_g1000_pfd_glass_cockpit.png";
inline constexpr std::string_view kV86PfdGif = "ui_v86_g1000_pfd_banking_live";
inline constexpr std::string_view kV86ThermalStill = "gfx_v86_ask21_glider_thermal_column.png";
inline constexpr std::string_view kV86SunsetStill = "gfx_v86_fa22_raptor_puget_sunset.png";
inline constexpr std::uint32_t kV86GifDelayMs = 85;

// The stills' attitudes, Ry(yaw) · Rz(roll) · Rx(pitch) kept as constants:
// the PFD still (yaw 0.56, roll −0.25, pitch 0.08), the glider (0.65, −0.42,
// 0) and the F-22 (0.55, −0.46, 0.10).
inline constexpr PoseDeg kV86PfdPose{32.09f, -14.32f, 4.58f};  // precomputed below
inline constexpr Quat kV86PfdRotation{0.003705103f, 0.2691886f, -0.13068853f, 0.9541721f};
inline constexpr PoseDeg kV86GliderPose{37.24f, -24.06f, 0.00f};  // precomputed below
inline constexpr Quat kV86GliderRotation{-0.06656308f, 0.31229386f, -0.19754718f, 0.9268317f};
inline constexpr PoseDeg kV86RaptorPose{31.51f, -26.36f, 5.73f};  // precomputed below
inline constexpr Quat kV86RaptorRotation{-0.0149946995f, 0.25309968f, -0.23235139f, 0.93900394f};

// The F-22's pose, its nose axis and its two nozzles: the position plus the
// rotation applied to (∓0.85, 0, 7.8), left first.
inline constexpr Vec3 kV86RaptorPosition{-2050.0f, 410.0f, -860.0f};
inline constexpr Vec3 kV86RaptorNose{-0.48229128f, 0.08945596f, -0.8714313f};
inline constexpr std::array<Vec3, 2> kV86RaptorNozzles = {Vec3{-2046.8875f, 409.6796f, -852.8047f},
                                                          Vec3{-2045.5889f, 408.9249f, -853.60095f}};

// The PFD still's scene and the flight values its UI shows; the glider's
// scene with the thermal column; the F-22's scene with its vortices. No
// store in any.
Scene v86_pfd_scene();
ShownFlight v86_pfd_flight();
Scene v86_thermal_scene();
Scene v86_sunset_scene();

// GIF frame i = 23·F: the Cessna climbing while its bank swings from −22°
// through +21.9° (frame 6) to −65.9° (frame 17) and back, the flight values
// the PFD and the data rows show, and the scene (no store, no lines).
struct V86Frame {
    Vec3 position;
    float pitch_deg;
    float roll_deg;
    Quat rotation;
    ShownFlight flight;
    Scene scene;
};
V86Frame v86_gif_frame(float f);

}  // namespace corvane
