#pragma once
// Forces between the aircraft and the surface: gear legs on flat ground at
// `ground_height` (spring, damper, rolling and braking friction, side
// friction up to each tyre's grip, steering with less authority at speed,
// autobrake, contamination, brake heat and fade), skids sliding with the
// friction of a paved or a grass surface, the airframe's wingtips, tail and
// nose when they touch, the belly while a retractable gear is not down, the
// floats or hull of a seaplane on water, the JATO push and arresting hook,
// brake cooling, and the pushback tug.
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "substep_internal.hpp"

namespace corvane {

// JATO push while `jato_timer` runs, else the arresting hook on the ground.
// Adds along body z.
void jato_and_hook(FlightModel& model, SubStep& sub, const ControlInputs& copy);

// Water (a seaplane's floats or hull, where the terrain lies at sea level:
// `sub.origin_elevation_m` says where that is), or the ground: the gear legs
// while the wheels are down (FlightModel::wheels_down), else the belly
// points, and the airframe points. Adds world forces to `sub.force_world_n`
// and body moments; sets `on_ground` (a leg, an airframe or a belly point
// touches), `on_water` (the floats reach the water), each leg's compression,
// steering and wheel angle and each point's compression, and heats the
// brakes. Reads `ground_paved` for the skids' friction and `tip_over_g` for
// the steering at speed; a tail wheel steers the other way round from a nose
// wheel, so the pedals turn the nose the same way on both. The roll-out of a
// coupled landing
// (FlightModel::approach_rollout_active) brakes as the autobrake's setting 4
// when the pilot has set no autobrake.
void surface_contact(FlightModel& model, SubStep& sub, const ControlInputs& copy);

// Brakes cool toward the outside air, faster with airflow.
void brake_cooling(FlightModel& model, const SubStep& sub);

// Once per step with the step's dt: the tug moves the aircraft tail first at
// 3.5 m/s, turning at ±0.14 rad/s (states 254, 253); it lets go in the air,
// above 0.35 throttle or with the parking brake above 0.85.
void pushback_step(FlightModel& model, float dt_s, const ControlInputs& copy);

// Friction factor of the runway surface for the weather: 1 dry, lower when
// wet (precipitation above 0.1) and lower still on snow (below 0.5 °C).
float surface_friction_factor(float precipitation, float oat_c);

}  // namespace corvane
