/*
 * Moves failure items between their modes and copies the failed ones into the flight model's
 * flags. Armed items are tested only in apply_failures, so it has to be called repeatedly as the
 * simulation runs. That path only sets flags; they are cleared when a failed item is cycled onward
 * or when everything is repaired.
 */
#include "corvane/app/failure_effects.hpp"

#include <algorithm>
#include <string_view>

namespace corvane {

namespace {

// The lowest brake temperature the repair leaves, °C.
constexpr float kRepairedBrakeMinC = 15.0f;

// Each flag a failed item can set, written once for setting and clearing.
void write_item_flags(std::string_view id, FlightModel& m, bool on) {
    // Two ids can write the same flag, as engine_failed[0] shows, so clearing for one item can
    // undo another's. An unknown id changes nothing.
    if (id == "eng_1_fail") {
        m.all_engines_failed = on;
        m.engine_failed[0] = on;
    } else if (id == "eng_1_fire") {
        m.engine_failed[0] = on;
    } else if (id == "eng_2_fail") {
        m.engine_failed[1] = on;
    } else if (id == "elec_bus") {
        m.electrical_failed = on;
    } else if (id == "pitot_block") {
        m.pitot_failed = on;
    } else if (id == "flap_jam") {
        m.flaps_jammed = on;
    }
}

bool armed_trigger_reached(FailureItem& item, const FlightModel& m) {
    switch (item.mode) {
    case FailureMode::Working:
    case FailureMode::Failed: return false;
    case FailureMode::AtSpeed: return m.ias_kt >= item.trigger;
    case FailureMode::AtTime:
        // Starts the wait if it has not begun, and restarts it if simulation time has jumped back
        // before the start. Armed at 100 s with a trigger of 60, the item fails at 160 s.
        if (!item.armed_at_s || m.sim_time < *item.armed_at_s) item.armed_at_s = m.sim_time;
        return m.sim_time - *item.armed_at_s >= static_cast<double>(item.trigger);
    }
    return false;
}

}  // namespace

void apply_failures(FailureTable& table, FlightModel& model) {
    for (FailureItem& item : table.items) {
        if (armed_trigger_reached(item, model)) {
            // The failure latches: dropping back below the trigger speed does not undo it.
            item.mode = FailureMode::Failed;
            item.armed_at_s.reset();
        }
    }
    set_failed_item_flags(table, model);
}

void set_failed_item_flags(const FailureTable& table, FlightModel& model) {
    for (const FailureItem& item : table.items)
        if (item.mode == FailureMode::Failed) write_item_flags(item.id, model, true);
}

// Steps Working, Failed, AtSpeed, AtTime and back to Working; an index past the end is ignored.
// Choosing Failed leaves the model untouched until the failed flags are next applied.
void cycle_failure_mode(FailureTable& table, std::size_t index, FlightModel& model) {
    if (index >= table.items.size()) return;
    FailureItem& item = table.items[index];
    item.armed_at_s.reset();
    switch (item.mode) {
    case FailureMode::Working:
        item.mode = FailureMode::Failed;
        item.trigger = 0.0f;
        break;
    case FailureMode::Failed:
        item.mode = FailureMode::AtSpeed;
        item.trigger = kFailAtSpeedKt;
        write_item_flags(item.id, model, false);
        // Sets again any flag just cleared that another failed item still holds.
        set_failed_item_flags(table, model);
        break;
    case FailureMode::AtSpeed:
        item.mode = FailureMode::AtTime;
        item.trigger = kFailAtTimeS;
        item.armed_at_s = model.sim_time;
        break;
    case FailureMode::AtTime:
        item.mode = FailureMode::Working;
        item.trigger = 0.0f;
        break;
    }
}

void repair_all_failures(FailureTable& table, FlightModel& model) {
    for (FailureItem& item : table.items) {
        item.mode = FailureMode::Working;
        item.armed_at_s.reset();
    }
    model.all_engines_failed = false;
    model.left_engine_failed = false;
    // Whole arrays are cleared, including entries no table id sets.
    model.engine_failed.fill(false);
    model.engine_fire.fill(false);
    model.engine_failure_latched.fill(false);
    model.electrical_failed = false;
    model.pitot_failed = false;
    model.flaps_jammed = false;
    model.packs_on = true;
    // Brakes return to the outside temperature but not below the minimum: 30 °C outside gives 30,
    // and -10 °C gives 15.
    model.brake_temp_c = std::max(model.oat_c, kRepairedBrakeMinC);
}

}  // namespace corvane
