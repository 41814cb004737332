#pragma once
// Plausible values for datarefs the simulation does not publish, so a panel
// shows a running aircraft where it would otherwise show zeros: the loader
// tests instruments' show conditions against them, the generic instruments
// draw them in place of a dataref the store does not hold.
#include <string_view>

namespace corvane {

class DatarefMap;

// The value for a dataref name, chosen by substrings of the ASCII-lowered
// name in a fixed order of groups (bus volts 28, power and display switches
// 1, N1 68.5, N2 81, EGT 545, EPR 1.42, fuel flow 0.95, oil pressure 48, oil
// temperature 78, hydraulics 3000, airspeed 145, altitude 430, heading 164,
// air temperature 15, HUD switches 1); the first group that matches wins,
// none gives 0.0.
float fallback_dataref_value(std::string_view name);

// True when `store` holds neither `name` nor, for a name ending in "[0]",
// the name without that suffix: exactly when DatarefMap::get answers 0.0
// for want of an entry rather than from a stored value.
bool dataref_is_absent(const DatarefMap& store, std::string_view name);

}  // namespace corvane
