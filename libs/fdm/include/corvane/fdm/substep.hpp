#pragma once
// The shared terms of one flight-model sub-step (a quarter of a step), handed
// from model to model by FlightModel::step. Forces from the blade elements,
// the airframe, the engines and the propwash are summed in body axes
// (`force_body`); weight, gear and water forces in world axes
// (`force_world`). Moments are body moments about x (pitch), y (yaw) and
// z (roll).
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/vec.hpp"

namespace corvane {

struct SubStep {
    float h_s = 0.0f;         // sub-step length
    bool last = false;        // the fourth sub-step: force vectors are recorded
    Atmosphere atm;           // at the aircraft's altitude
    float sigma = 1.0f;       // density ratio ρ / 1.225
    float sound_mps = 340.0f; // speed of sound, at least 250 (a′)
    Vec3 wind_mps;            // world axes
    Vec3 v_body_mps;          // air-relative velocity, body axes (v_b)
    float airspeed_mps = 0.0f;  // |v_b|
    float mach = 0.0f;          // airspeed / a′
    float pitch_cmd = 0.0f;     // clamp(yoke pitch + elevator trim, −1, 1)
    float propwash_mps = 0.0f;  // w_p, over the inner elements
    Vec3 force_body;            // F, N
    Vec3 moment_body;           // M_x, M_y, M_z, N m
    Vec3 force_world;           // N, world axes (weight and contact)
    float thrust_total_n = 0.0f;
    float fuel_flow_total_kgs = 0.0f;
};

}  // namespace corvane
