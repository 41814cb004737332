#pragma once
// Equipment failures the instructor can set: at once, at a speed or at a
// time. The table holds the fifteen built-in items; what a failure does to
// the aircraft, and when an armed one fires, belongs to its readers.
//
// Lookups compare ids byte for byte and take the first match in list order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class FailureMode : std::int32_t {
    Working = 0,  // always working
    Failed = 1,   // inoperative now
    AtSpeed = 2,  // fails when the aircraft reaches the trigger value in knots
    AtTime = 3,   // fails at the trigger value in seconds
};

struct FailureItem {
    FailureMode mode = FailureMode::Working;
    float trigger = 0.0f;  // knots for AtSpeed, seconds for AtTime
    std::string id;        // unique within the table
    std::string description;
    std::uint8_t group = 0;  // 0 Engines, 1 Instruments, 2 Systems, 3 World (one window tab each)
    // Flight-model sim time (s) at which an AtTime item was armed: it fails
    // `trigger` seconds later. None until whoever fires armed items first
    // sees it armed; cleared whenever the mode is set.
    std::optional<double> armed_at_s;
};

struct FailureTable {
    std::vector<FailureItem> items;
    std::size_t selected_tab = 0;  // category tab shown by the failures window
    float mtbf_hours = 1000.0f;    // mean time between failures offered for random failures
    bool random_failures = false;
};

// Names of the four groups, in tab order.
inline constexpr std::string_view kFailureGroupNames[4] = {"Engines", "Instruments", "Systems", "World"};

// The built-in table: fifteen items, all working.
FailureTable default_failures();

// "Always Working", "INOP / Failed", "Fail at 120 kt" or "Fail at 90 s"
// (the trigger value without decimals).
std::string failure_mode_text(FailureMode mode, float trigger);
inline std::string failure_mode_text(const FailureItem& item) { return failure_mode_text(item.mode, item.trigger); }

// Items in mode Failed; armed items are not counted.
std::size_t count_failed_items(std::span<const FailureItem> items);

// Sets mode and trigger of the first item with `id` (its arming time
// cleared); an unknown id changes nothing.
void set_failure_mode(std::span<FailureItem> items, std::string_view id, FailureMode mode, float trigger);

// True when the first item with `id` is in mode Failed; false for an unknown id.
bool is_failed(std::span<const FailureItem> items, std::string_view id);

}  // namespace corvane
