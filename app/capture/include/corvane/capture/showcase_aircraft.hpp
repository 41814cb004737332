#pragma once
// Aircraft choices shared by the capture modes.
#include <cstdint>
#include <string_view>

namespace corvane {

// The livery folder (under the aircraft's "liveries") that every capture
// loads the Torvik 737 with.
inline constexpr std::string_view kShowcase737Livery = "Torvik House Colours";

// The F-4's exhaust nozzles, one plume each.
inline constexpr std::uint64_t kF4Nozzles = 2;

}  // namespace corvane
