#pragma once
// Aircraft choices shared by the capture modes.
#include <string_view>

namespace corvane {

// The livery folder (under the aircraft's "liveries") that every capture
// loads the Torvik 737 with.
inline constexpr std::string_view kShowcase737Livery = "Torvik House Colours";

}  // namespace corvane
