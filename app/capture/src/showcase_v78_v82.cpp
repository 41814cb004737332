// The showcases v78 to v82: their shared terms and GIF frames
// (showcase_v78_v82.hpp).
#include "corvane/capture/showcase_v78_v82.hpp"

#include <cmath>
#include <numbers>

#include "corvane/app/camera.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/render/world/showcase_lines.hpp"

namespace corvane {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;  // 3.1415927

// The fixed pitch of each jet's turn, as its quaternion: 0.08 rad (F-4) and
// 0.07 rad (Viggen) about x.
constexpr Quat kV80GifPitch{0.039989334f, 0.0f, 0.0f, 0.9992001f};
constexpr Quat kV82GifPitch{0.034992855f, 0.0f, 0.0f, 0.99938756f};

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Shared terms: plumes and the jets' banked turn
// ---------------------------------------------------------------------------

void fresh_afterburner_plumes(std::vector<Particle>& list, std::span<const Vec3> nozzles, const Vec3& nose) {
    list.clear();
    for (const Vec3& nozzle : nozzles) emit_afterburner_plume(list, nozzle, nose);
}

Vec3 nose_axis(const Quat& q) { return rotate(q, Vec3{0.0f, 0.0f, -1.0f}); }
Vec3 right_axis(const Quat& q) { return rotate(q, Vec3{1.0f, 0.0f, 0.0f}); }

Quat jet_turn_attitude(float yaw_rad, float roll_deg, const Quat& pitch) {
    return quat_about_y(yaw_rad) * quat_about_z(roll_deg * kRadiansPerDegree) * pitch;
}

// ---------------------------------------------------------------------------
// [SECTION] v78: inspectors and ILS gates
// ---------------------------------------------------------------------------

std::vector<DebugLine> v78_gate_lines() {
    std::vector<DebugLine> lines;
    push_ils_gates(lines, kV78GateThreshold, kV78ApproachCourse, kV78GateCount);
    return lines;
}

V78Frame v78_gif_frame(float f) {
    const Vec3 p{0.0f, 16.0f + 80.0f * (1.0f - f), 820.0f - 920.0f * f};
    return V78Frame{.position = p,
                    .eye = Vec3{10.0f, p.y + 5.5f, p.z + 18.0f},
                    .flight = ShownFlight{.position = p,
                                          .velocity_mps = Vec3{0.0f, -3.2f, -52.0f},
                                          .heading_deg = 162.0f,
                                          .pitch_deg = -2.5f,
                                          .roll_deg = 0.0f,
                                          .mach = 0.15f,
                                          .n1_pct = 54.0f}};
}

// ---------------------------------------------------------------------------
// [SECTION] v80: local map and blade-element vectors
// ---------------------------------------------------------------------------

V80Frame v80_gif_frame(float f) {
    const float s = std::sin(kPi * f);
    V80Frame frame;
    frame.position = Vec3{-1850.0f + 320.0f * f, 410.0f + 75.0f * f, -780.0f - 620.0f * f};
    frame.roll_deg = -18.0f - 38.0f * s;
    frame.rotation = jet_turn_attitude(0.45f + 0.25f * f, frame.roll_deg, kV80GifPitch);
    frame.nose = nose_axis(frame.rotation);
    frame.right = right_axis(frame.rotation);
    const Vec3 centre = frame.position - kV80NozzleAftM * frame.nose;
    frame.nozzles = {centre - kV80NozzleSideM * frame.right, centre + kV80NozzleSideM * frame.right};
    frame.g_load = 1.15f + 2.4f * s;
    frame.lift_scale = 0.85f * frame.g_load;
    frame.drag_scale = 0.95f + 0.4f * f;
    frame.flight = ShownFlight{.position = frame.position,
                               .velocity_mps = 245.0f * frame.nose,
                               .heading_deg = 334.0f - 14.0f * f,
                               .pitch_deg = 4.8f + 3.2f * f,
                               .roll_deg = frame.roll_deg,
                               .mach = 0.74f + 0.08f * f,
                               .g_load = frame.g_load,
                               .n1_pct = 102.0f};
    frame.eye = frame.position + Vec3{16.0f, 5.8f, 17.5f};
    frame.target = frame.position + Vec3{0.0f, 0.6f, 0.0f};
    return frame;
}

// ---------------------------------------------------------------------------
// [SECTION] v82: GNS 530 and wake vortices
// ---------------------------------------------------------------------------

V82Frame v82_gif_frame(float f) {
    const float s = std::sin(kPi * f);
    V82Frame frame;
    frame.position = Vec3{-1850.0f + 280.0f * f, 410.0f + 65.0f * f, -760.0f - 580.0f * f};
    frame.roll_deg = -16.0f - 34.0f * s;
    frame.rotation = jet_turn_attitude(0.5f + 0.24f * f, frame.roll_deg, kV82GifPitch);
    frame.nose = nose_axis(frame.rotation);
    frame.nozzle = frame.position - kV82NozzleAftM * frame.nose;
    frame.vortex_phase = 2.4f * f;
    frame.flight = ShownFlight{.position = frame.position,
                               .velocity_mps = 255.0f * frame.nose,
                               .heading_deg = 330.0f - 14.0f * f,
                               .pitch_deg = 4.5f + 2.8f * f,
                               .roll_deg = frame.roll_deg,
                               .mach = 0.78f + 0.08f * f,
                               .g_load = 1.2f + 2.1f * s,
                               .n1_pct = 101.5f};
    frame.eye = frame.position + Vec3{16.5f, 5.4f, 18.0f};
    frame.target = frame.position + Vec3{-1.5f, -0.4f, -1.5f};
    return frame;
}

}  // namespace corvane
