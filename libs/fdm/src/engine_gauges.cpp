// The settled engine gauges of a throttle setting (engine_gauges.hpp).
#include "corvane/fdm/engine_gauges.hpp"

#include <algorithm>

namespace corvane {

namespace {

constexpr float kJetIdleN1Pct = 22.0f;
constexpr float kJetN1SpanPct = 78.0f;  // idle to full throttle
constexpr float kJetRpmPerN1Pct = 30.0f;
constexpr float kPropIdleRpm = 700.0f;
// Keeps the N1 scale from dividing by zero or a tiny maximum speed.
constexpr float kPropN1ScaleMinRpm = 1000.0f;
constexpr float kPropMaxN1Pct = 110.0f;

// Jets and rockets read their fan; the others their propeller.
bool has_fan_gauges(EngineKind k) { return k == EngineKind::Jet || k == EngineKind::Rocket; }

// `v` held to 0..1; NaN reads 0.
float held_setting(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

}  // namespace

EngineGauges settled_engine_gauges(EngineKind kind, float prop_max_rpm, float power_setting) {
    if (has_fan_gauges(kind)) {
        // Half power gives 22 + 78 × 0.5 = 61 % N1 and 1830 rpm.
        const float n1 = kJetIdleN1Pct + kJetN1SpanPct * power_setting;
        return {n1, fan_rpm(n1)};
    }
    // With a maximum of 2700 rpm, half power gives 700 + 2000 × 0.5 = 1700 rpm, about 63 % N1.
    const float rpm = kPropIdleRpm + (prop_max_rpm - kPropIdleRpm) * power_setting;
    return {propeller_n1_pct(rpm, prop_max_rpm), rpm};
}

float fan_rpm(float n1_pct) { return kJetRpmPerN1Pct * n1_pct; }

float propeller_n1_pct(float rpm, float prop_max_rpm) {
    return std::clamp(rpm / std::max(prop_max_rpm, kPropN1ScaleMinRpm) * 100.0f, 0.0f, kPropMaxN1Pct);
}

float engine_rpm_for_n1(EngineKind kind, float prop_max_rpm, float n1_pct) {
    if (has_fan_gauges(kind)) return fan_rpm(n1_pct);
    // Uses the same floor as propeller_n1_pct, so the two undo each other until that one's clamp
    // acts.
    return n1_pct / 100.0f * std::max(prop_max_rpm, kPropN1ScaleMinRpm);
}

// Undoes settled_engine_gauges: a jet at 61 % gives (61 - 22) / 78 = 0.5, and N1 below idle gives
// 0.
float power_setting_for_n1(EngineKind kind, float prop_max_rpm, float n1_pct) {
    if (has_fan_gauges(kind)) return held_setting((n1_pct - kJetIdleN1Pct) / kJetN1SpanPct);
    const float rpm = engine_rpm_for_n1(kind, prop_max_rpm, n1_pct);
    // The divisor stays positive even when the maximum speed is at or below idle.
    return held_setting((rpm - kPropIdleRpm) / std::max(prop_max_rpm - kPropIdleRpm, 1.0f));
}

}  // namespace corvane
