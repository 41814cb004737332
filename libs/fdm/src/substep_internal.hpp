#pragma once
// The shared terms of one flight-model sub-step (a quarter of a step, or a shorter
// share of a long one), handed
// from model to model by FlightModel::step. Forces from the blade elements,
// the airframe, the engines and the propwash are summed in body axes
// (`force_body_n`); weight, gear and water forces in world axes
// (`force_world_n`). Moments are body moments about x (pitch), y (yaw) and
// z (roll).
#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/vec.hpp"

namespace corvane {

struct ControlInputs;
struct FlightModel;

struct SubStep {
    float length_s = 0.0f;              // the step's dt over its sub-step count
    bool records_force_vectors = false; // the step's last sub-step fills the force display
    Atmosphere atmosphere;              // at the aircraft's altitude
    float origin_elevation_m = 0.0f;    // height of the local frame's origin above sea level
    float density_ratio = 1.0f;         // air density over sea-level density
    float speed_of_sound_mps = 340.0f;  // not below 250, so Mach numbers stay bounded
    Vec3 wind_world_mps;                // the wind field at the aircraft, world axes
    Vec3 air_velocity_body_mps;         // velocity relative to the air, body axes
    float airspeed_mps = 0.0f;          // length of air_velocity_body_mps
    float mach = 0.0f;                  // airspeed over speed_of_sound_mps
    float pitch_command = 0.0f;         // yoke pitch plus elevator trim, −1..1
    float propwash_mps = 0.0f;          // slipstream speed over the inner elements
    Vec3 force_body_n;                  // aerodynamic and engine forces, body axes
    Vec3 moment_body_nm;                // moments about body x (pitch), y (yaw), z (roll)
    Vec3 force_world_n;                 // body forces turned to world axes, plus weight and contact
    float thrust_total_n = 0.0f;
    float fuel_flow_total_kgs = 0.0f;
};

// The sub-step's air at the model's height: the atmosphere (and with it
// the model's outside air temperature), the density ratio and the speed of
// sound; and the origin's elevation, where the contact finds sea level.
void set_substep_atmosphere(FlightModel& model, SubStep& sub, float origin_elevation_m);

// The flow over the airframe in the sub-step: the air's velocity in body
// axes (the model's velocity less `wind_world_mps`), the airspeed and the
// Mach number (after set_substep_atmosphere); and the pitch command (yoke
// plus elevator trim), held to −1..1.
void set_substep_airflow(const FlightModel& model, SubStep& sub, const Vec3& wind_world_mps, float pitch_command);

// The body forces and moments of the air and the engines in one sub-step,
// in the step's order: the propwash (before the wing elements that feel
// it), the blade elements, the airframe, then the engines (after the
// airframe, which reads the previous sub-step's fuel and CG). The sub-step's
// atmosphere, air-relative velocity, airspeed, Mach number and pitch command
// must be set. The step runs it in every sub-step; the trim runs it at a
// frozen state to weigh the forces without moving the aircraft.
void aero_and_propulsion(FlightModel& model, SubStep& sub, const ControlInputs& copy);

}  // namespace corvane
