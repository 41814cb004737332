#pragma once
// Aircraft systems around the flight dynamics: the electrical bus, the
// autopilot with its lateral and vertical modes and the autothrottle, the
// flight-director cue, cabin pressurisation with hypoxia and blackout, wing
// flex and skin temperature. Anything that needs power asks for a bus of at
// least 18 V.
#include <optional>

#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "substep_internal.hpp"

namespace corvane {

// Bus voltage from the failure flag, generator (turned by a running engine,
// FlightModel::any_engine_runs), ground power, APU and battery. Once per
// step, first of all.
void electrical_bus(FlightModel& model);

// Autopilot (lateral and vertical modes) and autothrottle, once per step
// (`dt_s`) before the sub-steps, from the previous step's air data. Writes
// the step's input copy: yoke roll, yoke pitch and throttle; in a coupled
// approach near the ground the de-crab's rudder (yoke heading) and in the
// flare the idle throttle; on the ground after a coupled approach the
// roll-out's idle, spoilers, yoke and nosewheel steering. Of the model it
// writes only its own state: `ap_pitch_trim`, `ap_rollout_armed` and its
// gains (`ap_gains`, `ap_gains_age_s`).
void autopilot_step(FlightModel& model, ControlInputs& copy, float dt_s, float origin_elevation_m);

// The autopilot's gains for the aircraft as it flies now (control_power at
// the air data of the last step and `copy`'s controls); the struct is
// FlightModel's, which keeps the last weighing.
AutopilotGains autopilot_gains(const FlightModel& model, const ControlInputs& copy, float origin_elevation_m);

// What a vertical mode asks for: a vertical speed (ft/min), the pitch limits
// (degrees) and, in the flare of a coupled approach, the throttle at idle.
// None when no vertical mode is on (the pitch is the pilot's).
struct VerticalTarget {
    float vs_fpm = 0.0f;
    float lo_deg = 0.0f;
    float hi_deg = 0.0f;
    bool idle = false;
};
std::optional<VerticalTarget> vertical_target(const FlightModel& model, float origin_elevation_m);

// The pitch (degrees) at which the aircraft flies a path of `vs_fpm` at its
// present speed and bank: the path's angle plus the angle of attack of that
// steady flight, taken as the present one less what the load factor beyond
// the bank's shows it holds beyond it (`load_per_aoa_deg` g per degree; 0
// takes the present angle as it is).
float path_pitch_deg(const FlightModel& model, float vs_fpm, float load_per_aoa_deg);

// Heading error `target − heading` wrapped into −180..180 (degrees).
float heading_error_deg(float target_deg, float heading_deg);

// Cabin altitude, rate, differential pressure and hypoxia; each sub-step.
void cabin_step(FlightModel& model, const SubStep& sub, float origin_elevation_m);

// Flight-director pitch and roll cues in degrees (the attitude itself while
// the autopilot master is off).
struct FlightDirectorCues {
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
};
FlightDirectorCues flight_director_cues(const FlightModel& model);

// What the pilot sees of hypoxia and g-load blackout, 0..1.
float blackout_ratio(const FlightModel& model);

// Wing flex spring (9.5 rad/s, damping ratio 0.28), advanced by a fixed 1/60 s
// per step whatever the step's dt.
void wing_flex_step(FlightModel& model);

// Skin temperature from Mach number, height and outside air.
void skin_temperature_step(FlightModel& model);

// The cockpit clock, once per step: a new time of day in the weather (or
// the first step) sets the clock to it at the current sim_time.
void cockpit_clock_step(FlightModel& model);
// The clock's local time, s after midnight (0 .. 86400): the time of day it
// was set to plus the simulated time since.
float local_time_s(const FlightModel& model);

// The fuel pressure of engine `engine` (psi): the engine-driven pump's while
// the engine runs, else the electric pump's while it is on and the bus
// carries 18 V; none without fuel (selector off or tanks dry).
float fuel_pressure_psi(const FlightModel& model, const ControlInputs& copy, std::size_t engine);

}  // namespace corvane
