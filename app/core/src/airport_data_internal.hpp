#pragma once
// Where the airport, navaid and fix files lie under the installation root,
// and how far around an airport its navaids and fixes are gathered: the same
// for the start airport and for one the user moves to.
#include <cstddef>
#include <string_view>

namespace corvane {

inline constexpr std::string_view kAptDatPath = "Resources/default scenery/default apt dat/Earth nav data/apt.dat";
inline constexpr std::string_view kEarthNavPath = "Resources/default data/earth_nav.dat";
inline constexpr std::string_view kEarthFixPath = "Resources/default data/earth_fix.dat";

// Navaids within kNavaidRangeNm are held for the NAV receivers, all of them;
// the lists show the nearest kNavaidMax.
inline constexpr float kNavaidRangeNm = 30.0f;
inline constexpr std::size_t kNavaidMax = 12;
inline constexpr float kFixRangeNm = 25.0f;
inline constexpr std::size_t kFixMax = 24;

}  // namespace corvane
