/*
 * Tests whether all start conditions of a sound hold at once, each comparing a dataref's value, or
 * its change since the remembered one, with a threshold; the previous values are only read here.
 */
#include "corvane/app/sound_triggers.hpp"

#include <cmath>

#include "corvane/formats/dataref_map.hpp"

namespace corvane {

bool conditions_hold(std::span<const DatarefCondition> conditions, const DatarefMap& datarefs,
                     const PreviousValues& previous) {
    // Without this an empty list would pass the loop and count as holding.
    if (conditions.empty()) return false;
    for (const DatarefCondition& c : conditions) {
        const float current = datarefs.get(c.dataref);
        const auto it = previous.find(std::string_view(c.dataref));
        // A dataref not remembered yet counts as unchanged: its first change is 0.
        const float before = it == previous.end() ? current : it->second;
        float t = current;
        if (c.abs_delta) {
            t = std::fabs(current - before);
        } else if (c.delta) {
            t = current - before;
        }
        const float v = c.threshold;
        bool holds = false;
        switch (c.op) {
        case ConditionOp::Less: holds = t < v; break;
        case ConditionOp::AtMost: holds = t <= v; break;
        case ConditionOp::Greater: holds = t > v; break;
        case ConditionOp::AtLeast: holds = t >= v; break;
        case ConditionOp::Equal: holds = std::fabs(t - v) < 0.0001f; break;
        case ConditionOp::NotEqual: holds = std::fabs(t - v) >= 0.0001f; break;
        }
        if (!holds) return false;
    }
    return true;
}

}  // namespace corvane
