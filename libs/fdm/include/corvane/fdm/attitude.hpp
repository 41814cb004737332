#pragma once
// The attitude angles of an orientation in the flight model's convention,
// as the model publishes them and every display shows them.
#include "corvane/fdm/vec.hpp"

namespace corvane {

struct AttitudeDeg {
    float heading_deg = 0.0f;  // 0 … 360, from north (−z) towards east (+x)
    float pitch_deg = 0.0f;    // nose up positive
    float roll_deg = 0.0f;     // right wing down positive
};

// The heading, pitch and roll of `orientation` (body axes to local: the
// nose along −z, the right wing along +x), in degrees.
AttitudeDeg attitude_deg(const Quat& orientation);

}  // namespace corvane
