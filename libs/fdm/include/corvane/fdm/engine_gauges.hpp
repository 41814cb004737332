#pragma once
// The gauges a running engine settles at for its power setting (0..1: the
// throttle at full mixture): the one relation of lever, fan speed and
// propeller speed that the propulsion phase spools towards, and that the
// displays of a posed aircraft (the captures) show without stepping a model.
//  - Jets and rockets: N1 = 22 + 78 × setting (%), rpm = 30 × N1.
//  - Propellers (piston, turboprop, electric): governed to
//    700 + (max − 700) × setting rpm, N1 = rpm / max(max, 1000) × 100, held
//    to 0..110 %.
#include "corvane/formats/acf.hpp"

namespace corvane {

struct EngineGauges {
    float n1_pct = 0.0f;
    float rpm = 0.0f;
};

// The gauges a running engine of `kind` settles at.
EngineGauges settled_engine_gauges(EngineKind kind, float prop_max_rpm, float power_setting);

// A jet's rpm for its fan's N1: 30 × N1.
float fan_rpm(float n1_pct);
// A propeller's N1 for its speed: rpm / max(max, 1000) × 100, held to 0..110.
float propeller_n1_pct(float rpm, float prop_max_rpm);
// The engine speed an N1 shows: the fan's rpm of a jet, the propeller's
// N1 / 100 × max(max, 1000) of the others.
float engine_rpm_for_n1(EngineKind kind, float prop_max_rpm, float n1_pct);

// The power setting whose settled N1 is `n1_pct`, held to 0..1 (NaN reads
// 0): an N1 at or below idle reads idle, one at or past full power full.
float power_setting_for_n1(EngineKind kind, float prop_max_rpm, float n1_pct);

}  // namespace corvane
