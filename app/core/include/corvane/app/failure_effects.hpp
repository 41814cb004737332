#pragma once
// What the App's equipment failures (FailureTable) do to its flight model:
// armed items fire, failed items set the model's failure flags, and the
// failures window's buttons move items between modes and repair everything.
//
// The flags a failed item sets (every other id is listed only):
//   "eng_1_fail"   all_engines_failed and engine_failed[0]
//   "eng_1_fire"   engine_failed[0]
//   "eng_2_fail"   engine_failed[1]
//   "elec_bus"     electrical_failed
//   "pitot_block"  pitot_failed
//   "flap_jam"     flaps_jammed
// A failed item only ever sets its flags. They clear when an item leaves
// Failed through the window's button (a flag another failed item also sets
// stays) and by the repair, which clears the model's whole failure block.
#include <cstddef>

#include "corvane/config/failures.hpp"
#include "corvane/fdm/flight_model.hpp"

namespace corvane {

// Speed and time triggers of the failures window's cycle.
inline constexpr float kFailAtSpeedKt = 85.0f;
inline constexpr float kFailAtTimeS = 30.0f;

// Run by the frame every frame, window open or not: an item armed at a speed
// fails once the model's `ias_kt` reaches its trigger; an item armed at a
// time is stamped with the model's `sim_time` when first seen armed (again
// when the time has gone back, as on a new model) and fails `trigger`
// seconds of sim time later; then every failed item sets its flags.
void apply_failures(FailureTable& table, FlightModel& model);

// Sets the flags of every failed item; clears none.
void set_failed_item_flags(const FailureTable& table, FlightModel& model);

// The failures window's button on item `index`: working → failed (trigger
// 0), failed → at kFailAtSpeedKt, at a speed → at kFailAtTimeS (armed now,
// at the model's sim time), at a time → working (trigger 0). An item that
// leaves Failed clears its flags (those another failed item sets stay). An
// index outside the table does nothing.
void cycle_failure_mode(FailureTable& table, std::size_t index, FlightModel& model);

// "Fix All Systems": every item working (triggers kept, arming times
// cleared); the model's whole failure block cleared (all_engines_failed,
// left_engine_failed, engine_failed, engine_fire, engine_failure_latched,
// electrical_failed, pitot_failed, flaps_jammed); packs on; the brakes at
// the outside air temperature, at least 15 °C.
void repair_all_failures(FailureTable& table, FlightModel& model);

}  // namespace corvane
