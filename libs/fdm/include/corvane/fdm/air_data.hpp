#pragma once
// The air data of a motion in the flight model's convention: the speeds,
// Mach number and angles through the air (the velocity less the wind) that
// the model publishes and every display shows.
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/vec.hpp"

namespace corvane {

struct AirData {
    float tas_mps = 0.0f;   // true airspeed: the length of the velocity through the air
    // Indicated airspeed (kt): the true airspeed times the square root of
    // the air's density over the sea-level density.
    float ias_kt = 0.0f;
    float mach = 0.0f;      // the true airspeed's mach_number
    // The nose above the path through the air, degrees; 0 while the air
    // along the body is slower than 1 m/s.
    float aoa_deg = 0.0f;
    // Sideslip: the path through the air right of the nose positive,
    // degrees; 0 below a true airspeed of 1 m/s.
    float slip_deg = 0.0f;
};

// The air data of an aircraft turned by `orientation` (body axes to local)
// that moves at `velocity_mps` through air moving at `wind_mps` (both m/s,
// world axes), in the atmosphere `air`.
AirData air_data(const Quat& orientation, const Vec3& velocity_mps, const Vec3& wind_mps, const Atmosphere& air);

}  // namespace corvane
