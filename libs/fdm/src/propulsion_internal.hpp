#pragma once
// Propulsion of the flight model: the engine start sequence, the propwash
// over the tail, the propulsion models (none for a glider, a lifting rotor,
// or per-engine jets, rockets and propellers), reaction control of rockets in
// thin air, vectored thrust, and the fuel feed from the tanks with the mass.
//
// All engines share one throttle, one mixture and one running state
// (`FlightModel::engine_running`); each EngineState has its own spool,
// temperatures, thrust and failure.
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "substep_internal.hpp"

namespace corvane {

// Once per step, before the sub-steps: starter, cranking and spool of the
// core (`core_n2_pct`, `core_egt_c`), `engine_running` and `hydraulic_psi`.
// `pilot_throttle` is the pilot's lever before the autothrottle, `mixture`
// the mixture lever.
void engine_start_sequence(FlightModel& model, float dt_s, float pilot_throttle, float mixture);

// Propwash speed over the inner elements (m/s) for the copy's throttle; 0
// for jets, rockets, gliders and rotorcraft, and below 400 rpm.
float propwash_speed(const FlightModel& model, const ControlInputs& copy);

// True when the shared engine state lets the engines run: the running flag,
// not all failed, and engines_have_fuel.
bool engines_can_run(const FlightModel& model, float mixture);

// True when fuel reaches the engines: the mixture above 0.05 and more than
// 0.01 kg in the tanks the selector opens (fuel_reaches_engines; without
// tanks the total, with the selector not off). The other tanks' fuel does
// not count: an engine on a dry side stops as on dry tanks.
bool engines_have_fuel(const FlightModel& model, float mixture);

// True when engine `i` has failed (its own failure or fire, the left-engine
// failure for engine 0, or all engines failed).
bool engine_has_failed(const FlightModel& model, std::size_t i);

// One sub-step of the propulsion model that fits the aircraft. Adds to the
// sub-step's body force and moments, sets `thrust_total_n` and
// `fuel_flow_total_kgs`, and updates the engines and their summary values.
// At the last sub-step a thrust force vector is appended when the total
// thrust exceeds 1 N.
void propulsion_step(FlightModel& model, SubStep& sub, const ControlInputs& copy);

// Sets the engines to the steady state they settle at with the pilot's
// `throttle` and `mixture` at `airspeed_mps`: each running fan or propeller
// at the speed the propulsion spools it to (engine_gauges.hpp), a stopped
// fan at rest, a stopped propeller windmilling (or still when feathered);
// the running flags, effective throttles and the summary `engine_rpm` and
// `n1_avg_pct` with them. The trim weighs the thrust there.
void settle_engine_state(FlightModel& model, float throttle, float mixture, float airspeed_mps);

// Burns the sub-step's fuel from the feeding tanks and sets `fuel_flow_kgs`,
// `fuel_kg` and `mass_kg`.
void fuel_burn(FlightModel& model, const SubStep& sub);

}  // namespace corvane
