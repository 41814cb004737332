#pragma once
// Start conditions of the aircraft's sound event triggers, tested once per
// frame against the dataref store and the values seen on the previous test.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "corvane/formats/snd.hpp"

namespace corvane {

class DatarefMap;

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Dataref name -> value recorded by the caller after its previous test.
using PreviousValues = std::unordered_map<std::string, float, StringHash, std::equal_to<>>;

// True when the list is not empty and every condition holds. A DELTA= or
// ABS_DELTA= condition tests the change since `previous` (0 for a name
// it does not hold); "==" and "!=" use a tolerance of 0.0001. Evaluation
// stops at the first condition that fails.
bool conditions_hold(std::span<const DatarefCondition> conditions, const DatarefMap& datarefs,
                     const PreviousValues& previous);

}  // namespace corvane
