#pragma once
// The flight checklists of the checklists window (ui_checklists in
// windows.hpp draws them): three phases of items, each done or not from the
// live state of the aircraft, its controls and its switches, afresh in
// every pass. The user cannot tick an item by hand.
#include <array>
#include <cstddef>
#include <string_view>

#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"

namespace corvane {

inline constexpr std::array<std::string_view, 3> kChecklistPhases{
    "1. Pre-Flight & Startup", "2. Takeoff", "3. Approach & Landing"};

struct ChecklistItem {
    std::size_t phase = 0;  // index into kChecklistPhases
    std::string_view text;
    bool done = false;
};

inline constexpr std::size_t kChecklistItemCount = 10;

// Every item in order, phase by phase, with whether its condition holds now.
std::array<ChecklistItem, kChecklistItemCount> checklist_items(const FlightModel& model,
                                                               const ControlInputs& controls);

}  // namespace corvane
