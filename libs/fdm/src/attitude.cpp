/*
 * Reads heading, pitch and roll in degrees off the body's forward (-z), right (+x) and up (+y)
 * axes, rotated into the world.
 */
#include "corvane/fdm/attitude.hpp"

#include <algorithm>
#include <cmath>

#include "fdm_math.hpp"

namespace corvane {

AttitudeDeg attitude_deg(const Quat& orientation) {
    const Vec3 f = rotate(orientation, {0.0f, 0.0f, -1.0f});
    const Vec3 r = rotate(orientation, {1.0f, 0.0f, 0.0f});
    const Vec3 u = rotate(orientation, {0.0f, 1.0f, 0.0f});
    // Adding 360 before the remainder turns a heading of -90 into 270. The clamp keeps rounding
    // from making asin return NaN.
    return AttitudeDeg{std::fmod(std::atan2(f.x, -f.z) * kRadiansPerDegreeInverse + 360.0f, 360.0f),
                       std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadiansPerDegreeInverse,
                       std::atan2(-r.y, u.y) * kRadiansPerDegreeInverse};
}

}  // namespace corvane
