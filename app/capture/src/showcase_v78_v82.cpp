// The showcases v78 to v82: their shared terms and GIF frames
// (showcase_v78_v82.hpp).
#include "corvane/capture/showcase_v78_v82.hpp"

#include <cmath>
#include <numbers>

#include "corvane/app/camera.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/capture/showcase_lines.hpp"

#include "showcase_math.hpp"

namespace corvane {

namespace {

// v78's approach down the first runway's glide path: the still 920 m before
// the threshold, the GIF from 1220 m over 920 m at 52 m/s; the cameras'
// offsets right of, over and behind the aircraft along the runway, and the
// heights over the threshold they look at.
constexpr float kGatesStillBeforeM = 920.0f;
// Given in the runway's own axes (x right, y up, z back from the landing direction) and turned by
// runway.yaw before use.
constexpr Vec3 kGatesStillEyeOffset{14.0f, 7.5f, 22.0f};
constexpr float kGatesStillTargetHeightM = 12.0f;
constexpr float kGatesGifStartBeforeM = 1220.0f;
// Shorter than the 1220 m start distance, so at f = 1 the aircraft is still 300 m before the
// threshold.
constexpr float kGatesGifTrackM = 920.0f;
constexpr float kGatesGifSpeedMps = 52.0f;
constexpr Vec3 kGatesGifEyeOffset{10.0f, 5.5f, 18.0f};
constexpr float kGatesGifTargetHeightM = 8.0f;

// The two turns; each pitch is held as its quaternion: 0.08 rad (F-4) and
// 0.07 rad (Viggen) about x.
constexpr JetTurnShape kF4Turn{.start = {-1850.0f, 410.0f, -780.0f},
                               .travel = {320.0f, 75.0f, -620.0f},
                               .yaw_rad = 0.45f,
                               .yaw_gain_rad = 0.25f,
                               .roll_deg = -18.0f,
                               .roll_swing_deg = 38.0f,
                               .pitch = {0.039989334f, 0.0f, 0.0f, 0.9992001f},
                               .speed_mps = 245.0f,
                               .heading_deg = 334.0f,
                               .heading_gain_deg = -14.0f,
                               .pitch_deg = 4.8f,
                               .pitch_gain_deg = 3.2f,
                               .mach = 0.74f,
                               .mach_gain = 0.08f,
                               .g_load = 1.15f,
                               .g_swing = 2.4f,
                               .n1_pct = 102.0f,
                               .eye_offset = {16.0f, 5.8f, 17.5f},
                               .target_offset = {0.0f, 0.6f, 0.0f}};
// The rotation and the readouts are separate values and have to be changed together: the yaw gain
// of 0.24 rad is about 13.8 degrees, matched by a heading gain of -14. The travel is about 647 m
// and is not derived from speed_mps.
constexpr JetTurnShape kViggenTurn{.start = {-1850.0f, 410.0f, -760.0f},
                                   .travel = {280.0f, 65.0f, -580.0f},
                                   .yaw_rad = 0.5f,
                                   .yaw_gain_rad = 0.24f,
                                   .roll_deg = -16.0f,
                                   .roll_swing_deg = 34.0f,
                                   .pitch = {0.034992855f, 0.0f, 0.0f, 0.99938756f},
                                   .speed_mps = 255.0f,
                                   .heading_deg = 330.0f,
                                   .heading_gain_deg = -14.0f,
                                   .pitch_deg = 4.5f,
                                   .pitch_gain_deg = 2.8f,
                                   .mach = 0.78f,
                                   .mach_gain = 0.08f,
                                   .g_load = 1.2f,
                                   .g_swing = 2.1f,
                                   .n1_pct = 101.5f,
                                   .eye_offset = {16.5f, 5.4f, 18.0f},
                                   .target_offset = {-1.5f, -0.4f, -1.5f}};

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Shared terms: the jets' banked turn
// ---------------------------------------------------------------------------

Vec3 nose_axis(const Quat& q) { return rotate(q, Vec3{0.0f, 0.0f, -1.0f}); }
// Like nose_axis, this gives a unit vector for a unit quaternion, so callers can scale it directly
// by metres or by metres per second.
Vec3 right_axis(const Quat& q) { return rotate(q, Vec3{1.0f, 0.0f, 0.0f}); }

// Position, yaw, heading, pitch readout and Mach change linearly with f, while roll and load
// factor follow half a sine wave, so the bank and the pull peak at f = 0.5 and return to their
// starting values at f = 1.
JetTurnFrame jet_turn_frame(const JetTurnShape& shape, float f) {
    const float s = std::sin(kPi * f);
    JetTurnFrame frame;
    frame.position = shape.start + f * shape.travel;
    // For the F-4 the roll goes from -18 degrees to -18 - 38 = -56 at f = 0.5 and back to -18.
    frame.roll_deg = shape.roll_deg - shape.roll_swing_deg * s;
    // The order matters: pitch acts first, then roll, then yaw about the vertical. The shape's
    // pitch is already a quaternion and stays constant through the turn.
    frame.rotation = quat_about_y(shape.yaw_rad + shape.yaw_gain_rad * f) *
                     quat_about_z(frame.roll_deg * kRadiansPerDegree) * shape.pitch;
    // Both axes come from the finished rotation, since the velocity below and the callers' nozzle
    // positions are built on them.
    frame.nose = nose_axis(frame.rotation);
    frame.right = right_axis(frame.rotation);
    // For the F-4 this rises from 1.15 to 1.15 + 2.4 = 3.55 at f = 0.5, together with the steepest
    // bank.
    frame.g_load = shape.g_load + shape.g_swing * s;
    // Roll and load factor are taken from the frame, so the data rows agree with the drawn
    // attitude. The velocity points along the nose, whereas the position follows the shape's
    // straight travel.
    frame.flight = ShownFlight{.position = frame.position,
                               .velocity_mps = shape.speed_mps * frame.nose,
                               .heading_deg = shape.heading_deg + shape.heading_gain_deg * f,
                               .pitch_deg = shape.pitch_deg + shape.pitch_gain_deg * f,
                               .roll_deg = frame.roll_deg,
                               .mach = shape.mach + shape.mach_gain * f,
                               .g_load = frame.g_load,
                               .n1_pct = shape.n1_pct};
    // The offsets are added in world axes without rotation, so the camera moves with the aircraft
    // but does not bank or swing with it.
    frame.eye = frame.position + shape.eye_offset;
    frame.target = frame.position + shape.target_offset;
    return frame;
}

// ---------------------------------------------------------------------------
// [SECTION] v78: inspectors and ILS gates
// ---------------------------------------------------------------------------

std::vector<DebugLine> ils_gate_lines(const RunwayFrame& runway) {
    std::vector<DebugLine> lines;
    // The gates are laid out from the threshold and direction of the given runway, the same frame
    // the two approach functions below use, which keeps aircraft and gates lined up.
    push_ils_gates(lines, runway.threshold, runway.along, kIlsGateCount);
    return lines;
}

GatesApproachStill gates_approach_still(const RunwayFrame& runway) {
    // The same distance goes into the position and the glide path height, which is what puts the
    // aircraft on the path.
    const Vec3 p = runway.before(kGatesStillBeforeM, ils_glide_path_height_m(kGatesStillBeforeM));
    // Attitude and camera offset are both turned by the runway's yaw, so the picture is composed
    // alike for a runway in any direction. The camera looks at a point 12 m over the threshold,
    // not at the aircraft.
    return GatesApproachStill{.position = p,
                              .rotation = runway.yaw * kGatesApproachRotation,
                              .eye = p + rotate(runway.yaw, kGatesStillEyeOffset),
                              .target = runway.before(0.0f, kGatesStillTargetHeightM)};
}

GatesApproachFrame gates_approach_gif_frame(const RunwayFrame& runway, float f) {
    // With f from 0 to 1 the distance falls from 1220 m through 760 m at f = 0.5 to 300 m.
    const float before_threshold_m = kGatesGifStartBeforeM - kGatesGifTrackM * f;
    const Vec3 p = runway.before(before_threshold_m, ils_glide_path_height_m(before_threshold_m));
    // The sink rate is the forward speed times the glide slope's tangent, so the velocity runs
    // parallel to the path the positions follow. Changing the speed constant alters this readout
    // but not how far the aircraft moves per frame.
    return GatesApproachFrame{
        .position = p,
        .rotation = runway.yaw * kGatesGifApproachRotation,
        .eye = p + rotate(runway.yaw, kGatesGifEyeOffset),
        .target = runway.before(0.0f, kGatesGifTargetHeightM),
        .flight = ShownFlight{.position = p,
                              .velocity_mps = kGatesGifSpeedMps * runway.along +
                                              Vec3{0.0f, -kGatesGifSpeedMps * kIlsGlideSlopeTan, 0.0f},
                              .pitch_deg = -2.5f,
                              .roll_deg = 0.0f,
                              .mach = 0.15f,
                              .n1_pct = 54.0f}};
}

// ---------------------------------------------------------------------------
// [SECTION] v80: local map and blade-element vectors
// ---------------------------------------------------------------------------

F4TurnFrame f4_turn_gif_frame(float f) {
    F4TurnFrame frame;
    frame.turn = jet_turn_frame(kF4Turn, f);
    const JetTurnFrame& t = frame.turn;
    // The nose axis points forward, so subtracting it moves aft. Using the turned axes keeps the
    // nozzles on the airframe as it banks.
    const Vec3 centre = t.position - kF4NozzleAftM * t.nose;
    frame.nozzles = {centre - kF4NozzleSideM * t.right, centre + kF4NozzleSideM * t.right};
    // The lift arrows grow with the load factor: 0.85 * 1.15 is about 0.98 at the ends of the turn
    // and 0.85 * 3.55 about 3.02 in the middle. Drag grows linearly instead, from 0.95 to 1.35.
    frame.lift_scale = 0.85f * t.g_load;
    frame.drag_scale = 0.95f + 0.4f * f;
    return frame;
}

// ---------------------------------------------------------------------------
// [SECTION] v82: GNS 530 and wake vortices
// ---------------------------------------------------------------------------

ViggenTurnFrame viggen_turn_gif_frame(float f) {
    ViggenTurnFrame frame;
    frame.turn = jet_turn_frame(kViggenTurn, f);
    // A single nozzle on the centreline, so no sideways offset is needed as for the F-4.
    frame.nozzle = frame.turn.position - kViggenNozzleAftM * frame.turn.nose;
    // Runs from 0 to 2.4 over the GIF, so the trails differ from frame to frame.
    frame.vortex_phase = 2.4f * f;
    return frame;
}

}  // namespace corvane
