/*
 * Holds the built-in list of failures and the operations on it. The table starts with every item
 * working; set_failure_mode then changes items by id, and the other functions read modes back as
 * text, as a count or as a yes or no. Nothing here compares a trigger with the flight, so armed
 * items stay armed until some caller changes their mode.
 */
#include "corvane/config/failures.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace corvane {

// Builds a fresh table on each call, so changes to one do not reach the next. The ids are the keys
// that set_failure_mode and is_failed search by, so renaming one breaks callers that use the old
// text.
FailureTable default_failures() {
    struct Row {
        const char* id;
        const char* description;
        std::uint8_t group;
    };
    static constexpr Row rows[] = {
        {"eng_1_fail", "Engine 1 Failure (Total Loss)", 0},
        {"eng_1_fire", "Engine 1 Fire / Overheat", 0},
        {"eng_2_fail", "Engine 2 Failure (Asymmetric)", 0},
        {"bird_strike", "Bird Strike (Intake / Windshield)", 0},
        {"vac_pump", "Vacuum Pump Failure (AI / DG)", 1},
        {"pitot_block", "Pitot Tube Blockage / Icing", 1},
        {"static_block", "Static Port Blockage", 1},
        {"g430_fail", "GPS / Garmin 430-530 Failure", 1},
        {"elec_bus", "Electrical Bus 1 / Alternator", 2},
        {"gear_jam", "Landing Gear Actuator Jam", 2},
        {"flap_jam", "Flap Actuator Asymmetric Jam", 2},
        {"hyd_leak", "Hydraulic System Pressure Loss", 2},
        {"microburst", "Microburst / Windshear Event", 3},
        {"airframe_ice", "Severe Airframe / Wing Icing", 3},
        {"tire_blow", "Main Landing Gear Tire Blowout", 3},
    };
    FailureTable t;
    t.items.reserve(std::size(rows));
    for (const Row& r : rows)
        t.items.push_back(FailureItem{FailureMode::Working, 0.0f, r.id, r.description, r.group, std::nullopt});
    return t;
}

// The trigger is read as knots or seconds depending on the mode, and ignored for the other two.
std::string failure_mode_text(FailureMode mode, float trigger) {
    switch (mode) {
        case FailureMode::Working: return "Always Working";
        case FailureMode::Failed: return "INOP / Failed";
        case FailureMode::AtSpeed: return fmt::format("Fail at {:.0f} kt", trigger);
        case FailureMode::AtTime: return fmt::format("Fail at {:.0f} s", trigger);
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a number.
    return "Always Working";
}

std::size_t count_failed_items(std::span<const FailureItem> items) {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const FailureItem& i) { return i.mode == FailureMode::Failed; }));
}

// Changes the first item with this id; an unknown id changes nothing and is not reported.
void set_failure_mode(std::span<FailureItem> items, std::string_view id, FailureMode mode, float trigger) {
    for (FailureItem& i : items) {
        if (i.id == id) {
            i.mode = mode;
            i.trigger = trigger;
            // Drops the arming time of the earlier setting, so it cannot be carried over into the
            // new one.
            i.armed_at_s.reset();
            return;
        }
    }
}

// An item waiting on a speed or time is not failed yet, and an unknown id counts as not failed.
bool is_failed(std::span<const FailureItem> items, std::string_view id) {
    for (const FailureItem& i : items)
        if (i.id == id) return i.mode == FailureMode::Failed;
    return false;
}

}  // namespace corvane
