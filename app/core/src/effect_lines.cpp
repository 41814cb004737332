/*
 * Builds the coloured line segments for force arrows, exhaust plumes and aircraft lights. Force
 * arrows come back as a new list, while plumes and lights are appended to the caller's list, so
 * several effects can share one. Plume and light points are fixed in the body frame and are
 * rotated by the orientation, then moved by the position; force vectors are drawn as given,
 * without rotation. Flicker and blinking depend on the passed time alone, so the same time gives
 * the same picture.
 */
#include "corvane/app/effect_lines.hpp"

#include <cmath>
#include <numbers>

#include "corvane/render/world/world_lights.hpp"

namespace corvane {

namespace {

// Body point to local frame.
Vec3 body_to_local(const Vec3& position, const Quat& q, const Vec3& body) { return position + rotate(q, body); }

// Force display scale (m per N) and colour by kind.
struct ForceStyle {
    float scale;
    Rgba color;
};
// The scales differ by kind, so arrow lengths compare only within one kind: 1000 N draws 2.2 m of
// lift, 5.5 m of drag or 1.4 m of thrust.
constexpr ForceStyle kLiftStyle{0.0022f, {0.15f, 0.95f, 0.35f, 1.0f}};
constexpr ForceStyle kDragStyle{0.0055f, {0.98f, 0.25f, 0.2f, 1.0f}};
constexpr ForceStyle kThrustStyle{0.0014f, {0.2f, 0.85f, 1.0f, 1.0f}};

// Exhaust plume.
constexpr float kFlickerDepth = 0.12f;
constexpr float kFlickerRate = 37.0f;  // rad/s
// Lengths before flicker, which varies them by 12 percent either way: the core runs from about
// 3.70 to 4.70 m.
constexpr float kCoreLengthM = 4.2f;
constexpr float kTipLengthM = 7.2f;
constexpr float kRingRadiusM = 0.46f;
constexpr float kWaistRadiusM = 0.299f;
// Fraction of the core length at which the spokes narrow to the waist: 0.6 of 4.2 m is 2.52 m
// behind the nozzle.
constexpr float kWaistAlongCore = 0.6f;
constexpr int kPlumeSpokes = 8;
// A fighter's nozzles, for a plume without a drawn model's.
constexpr Vec3 kSingleNozzle[] = {{0.0f, 0.15f, 5.2f}};
constexpr Vec3 kTwinNozzles[] = {{-0.72f, 0.22f, 5.1f}, {0.72f, 0.22f, 5.1f}};
constexpr Rgba kCoreColor{0.95f, 0.97f, 1.0f, 1.0f};
constexpr Rgba kSpokeColor{0.28f, 0.65f, 1.0f, 1.0f};
constexpr Rgba kTipColor{1.0f, 0.46f, 0.1f, 1.0f};

// Aircraft lights: body points, star half-sizes, colours.
constexpr Vec3 kNavLeft{-5.4f, 0.75f, 0.1f};
constexpr Vec3 kNavRight{5.4f, 0.75f, 0.1f};
constexpr float kNavSizeM = 0.25f;
constexpr Rgba kNavLeftColor{1.0f, 0.15f, 0.15f, 1.0f};
constexpr Rgba kNavRightColor{0.15f, 1.0f, 0.25f, 1.0f};

constexpr Vec3 kBeacon{0.0f, 1.65f, 4.9f};
constexpr float kBeaconSizeM = 0.32f;
constexpr Rgba kBeaconColor{1.0f, 0.1f, 0.1f, 1.0f};
constexpr float kBeaconRate = 3.0f;  // rad/s
// The beacon is lit while its sine is above this, about 40 percent of each 2.1 s cycle. Raising
// the threshold shortens the flash without changing its rate.
constexpr float kBeaconLitAbove = 0.3f;

constexpr Vec3 kStrobeLeft{-5.45f, 0.75f, 0.15f};
constexpr Vec3 kStrobeRight{5.45f, 0.75f, 0.15f};
constexpr float kStrobeSizeM = 0.42f;
constexpr Rgba kStrobeColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kStrobeRate = 7.0f;  // rad/s
// A higher threshold than the beacon's gives a shorter flash: about 0.2 s in each 0.9 s cycle.
constexpr float kStrobeLitAbove = 0.75f;

constexpr Vec3 kLandingLamp{-1.8f, 0.65f, -0.4f};
// The beam ends 23.6 m ahead of the lamp and 1.25 m lower, a slope of about 3 degrees down in the
// body frame.
constexpr Vec3 kLandingBeamEnd{-1.8f, -0.6f, -24.0f};
constexpr float kLandingSizeM = 0.35f;
constexpr Rgba kLandingColor{1.0f, 0.98f, 0.85f, 1.0f};
constexpr Rgba kLandingBeamColor{1.0f, 0.96f, 0.78f, 0.85f};

// Adds 17 lines for one nozzle: the core, then for each of the 8 spokes one line from the nozzle
// ring to the waist and one from the waist to the shared tip. Both lengths arrive with the flicker
// already applied, so the waist moves with the core.
void push_plume(std::vector<DebugLine>& lines, const Vec3& position, const Quat& q, const Vec3& n, float core,
                float tip) {
    const auto at = [&](const Vec3& body) { return body_to_local(position, q, body); };
    const Vec3 nozzle = at(n);
    lines.push_back({nozzle, at(n + Vec3{0.0f, 0.0f, core}), kCoreColor});
    const Vec3 tip_point = at(n + Vec3{0.0f, 0.0f, tip});
    for (int j = 0; j < kPlumeSpokes; ++j) {
        // Spokes are 45 degrees apart starting at the right; j = 2 gives a quarter turn, straight
        // above the nozzle.
        const float a = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(kPlumeSpokes);
        const float c = std::cos(a);
        const float s = std::sin(a);
        const Vec3 ring = at(n + Vec3{kRingRadiusM * c, kRingRadiusM * s, 0.0f});
        const Vec3 waist = at(n + Vec3{kWaistRadiusM * c, kWaistRadiusM * s, kWaistAlongCore * core});
        lines.push_back({ring, waist, kSpokeColor});
        lines.push_back({waist, tip_point, kTipColor});
    }
}

}  // namespace

std::vector<DebugLine> force_vectors_to_lines(std::span<const ForceVector> forces) {
    std::vector<DebugLine> lines;
    lines.reserve(forces.size());
    for (const ForceVector& f : forces) {
        // Any kind other than lift or drag takes the thrust style.
        const ForceStyle& style = f.kind == ForceVector::Lift   ? kLiftStyle
                                  : f.kind == ForceVector::Drag ? kDragStyle
                                                                : kThrustStyle;
        lines.push_back({f.origin, f.origin + f.vector * style.scale, style.color});
    }
    return lines;
}

void push_exhaust_plume_sprites(std::vector<DebugLine>& lines, const Vec3& position, const Quat& orientation,
                                std::span<const Vec3> nozzles, std::uint64_t engine_count, float time_s) {
    const float flicker = 1.0f + kFlickerDepth * std::sin(kFlickerRate * time_s);
    const float core = kCoreLengthM * flicker;
    const float tip = kTipLengthM * flicker;
    // The engine count matters only when no nozzles are given: 0 or 1 picks the single nozzle, and
    // 2 or more the pair, so three engines still draw two plumes.
    if (nozzles.empty())
        nozzles = engine_count < 2 ? std::span<const Vec3>(kSingleNozzle) : std::span<const Vec3>(kTwinNozzles);
    for (const Vec3& nozzle : nozzles) push_plume(lines, position, orientation, nozzle, core, tip);
}

// Navigation and landing lights are steady while switched on; beacon and strobes also need their
// sine above the threshold, so both are dark at time 0. The two strobes share one test and flash
// together.
void push_light_sprites(std::vector<DebugLine>& lines, const Vec3& position, const Quat& orientation,
                        const ControlInputs& controls, float time_s) {
    const auto at = [&](const Vec3& body) { return body_to_local(position, orientation, body); };
    if (controls.nav_lights) {
        push_light_star(lines, at(kNavLeft), kNavSizeM, kNavLeftColor);
        push_light_star(lines, at(kNavRight), kNavSizeM, kNavRightColor);
    }
    if (controls.beacon && std::sin(kBeaconRate * time_s) > kBeaconLitAbove)
        push_light_star(lines, at(kBeacon), kBeaconSizeM, kBeaconColor);
    if (controls.strobe_lights && std::sin(kStrobeRate * time_s) > kStrobeLitAbove) {
        push_light_star(lines, at(kStrobeLeft), kStrobeSizeM, kStrobeColor);
        push_light_star(lines, at(kStrobeRight), kStrobeSizeM, kStrobeColor);
    }
    if (controls.landing_lights) {
        const Vec3 lamp = at(kLandingLamp);
        push_light_star(lines, lamp, kLandingSizeM, kLandingColor);
        lines.push_back({lamp, at(kLandingBeamEnd), kLandingBeamColor});
    }
}

}  // namespace corvane
