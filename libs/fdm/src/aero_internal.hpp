#pragma once
// Aerodynamics of one sub-step: the blade elements over their airfoil polars,
// then the airframe as a whole. Both add to the sub-step's body force and
// moments.
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "substep_internal.hpp"

namespace corvane {

// Lift, drag and pitching moment of every wing element with control
// deflections, downwash on the tail, compressibility, ground effect and ice.
// At the last sub-step each contributing element appends a lift and a drag
// force vector. Reads `copy` (yokes, flap request), the sub-step's air-relative velocity,
// density, sound speed and propwash, and the model's geometry and air data.
void aero_blade_elements(FlightModel& model, SubStep& sub, const ControlInputs& copy);

// Airframe drag (wave, spoilers, gear, base, drag chute), side force, fuel
// CG effects, overspeed and flap jam, rate damping, stall, Mach tuck and the
// fly-by-wire law of afterburning aircraft. Writes `overspeed`,
// `flaps_jammed`, `spoilers_deployed`, `cg_shift_m` (the fuel's shift plus
// `cg_offset_m`) and `cg_lateral_m`.
void aero_airframe(FlightModel& model, SubStep& sub, const ControlInputs& copy);

// Angle of attack (degrees, of the air data) past which the airframe
// buffets and drops a wing: 16.5, raised by up to 4.5 with the flaps for a
// jet without afterburner.
float airframe_stall_angle_deg(const FlightModel& model, float flap_request);

// How strongly the yokes move the aircraft as it flies now, weighed on the
// lift lines of its blade elements (the straight part of their polars) and
// its airframe laws at the air data of the last step, with the propwash of
// `copy`'s throttle in the air of `density_kgm3`: a few sums over the
// elements, cheap enough for every step. Each is a ratio of moments or
// forces, so it depends on the speed only where the speed changes the
// balance (the propwash, the airframe's share of the roll damping, the
// fly-by-wire law).
struct ControlPower {
    // Angle of attack (degrees) that a unit of pitch command holds against
    // the pitch stiffness; infinite when the aircraft has no pitch stiffness.
    float aoa_deg_per_pitch = 0.0f;
    // Load factor (g) that a degree of angle of attack adds.
    float load_per_aoa_deg = 0.0f;
    // Roll rate (rad/s) that a unit of roll command holds against the roll
    // damping.
    float roll_radps_per_roll = 0.0f;
};
ControlPower control_power(const FlightModel& model, const ControlInputs& copy, float density_kgm3);

// Ground-effect factor G of an element `height_m` above the ground on a span
// of `span_m`: near 0 on the ground, 1 far from it.
float ground_effect_factor(float height_m, float span_m);
// The height (m) from which up the ground-effect factor on a span of
// `span_m` no longer changes: twice the span (at least 6 m).
float ground_effect_free_height_m(float span_m);

}  // namespace corvane
