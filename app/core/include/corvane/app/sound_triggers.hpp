#pragma once
// Start conditions of the aircraft's sound event triggers, tested once per
// frame against the dataref store and the values seen on the previous test.
#include <span>
#include <string>
#include <string_view>

#include "corvane/formats/snd.hpp"
#include "corvane/formats/string_map.hpp"

namespace corvane {

class DatarefMap;

// Dataref name -> value recorded by the caller after its previous test.
using PreviousValues = StringMap<float>;

// True when the list is not empty and every condition holds. A DELTA= or
// ABS_DELTA= condition tests the change since `previous` (0 for a name
// it does not hold); "==" and "!=" use a tolerance of 0.0001. Evaluation
// stops at the first condition that fails.
bool conditions_hold(std::span<const DatarefCondition> conditions, const DatarefMap& datarefs,
                     const PreviousValues& previous);

}  // namespace corvane
