#pragma once
// Flight plans of any length around KSEA for the long-list tests and
// benchmarks, the same on every run:
//   - scattered_plan: waypoints strewn over a disc (the plans a user loads
//     to try the map: every point within 8 NM lies in the map's view at its
//     default range);
//   - raster_plan: one long route flown row by row over a wide square, the
//     aircraft's row through KSEA, so the map at 8 NM shows about a hundred
//     of its points and none of its turns;
//   - fms_plan_text: a plan as a .fms file (lat/lon rows), to load from the
//     Plugins menu.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "corvane/fdm/route_guidance.hpp"

namespace corvane::test {

inline constexpr double kKseaLatDeg = 47.449;
inline constexpr double kKseaLonDeg = -122.309;

namespace long_plans_detail {
inline constexpr double kNmPerDegreeLat = 60.0;
inline double lon_nm_per_degree(double lat_deg) { return 60.0 * std::cos(lat_deg * 3.14159265358979323846 / 180.0); }
inline RouteWaypoint waypoint(std::size_t i, double east_nm, double north_nm) {
    return RouteWaypoint{fmt::format("W{}", i), kKseaLatDeg + north_nm / kNmPerDegreeLat,
                         kKseaLonDeg + east_nm / lon_nm_per_degree(kKseaLatDeg), 3000.0f};
}
}  // namespace long_plans_detail

// `count` waypoints "W0", "W1", ... spread evenly over the disc of
// `radius_nm` about KSEA in a fixed pseudo-random order.
inline std::vector<RouteWaypoint> scattered_plan(std::size_t count, double radius_nm = 7.5) {
    std::vector<RouteWaypoint> plan;
    plan.reserve(count);
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto unit = [&state] {  // splitmix64, 0..1
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const double r = radius_nm * std::sqrt(unit());
        const double a = 2.0 * 3.14159265358979323846 * unit();
        plan.push_back(long_plans_detail::waypoint(i, r * std::cos(a), r * std::sin(a)));
    }
    return plan;
}

// `count` waypoints 0.2 NM apart along rows 600 NM long (3000 points), 18
// NM apart (more than the map's height at 8 NM), flown alternately east and
// west; the rows lie south to north with KSEA on row `kRasterKseaRow`,
// which passes over it at its middle, waypoint `kRasterKseaIndex`.
inline constexpr std::size_t kRasterPointsPerRow = 3000;
inline constexpr std::size_t kRasterKseaRow = 16;
inline constexpr std::size_t kRasterKseaIndex = kRasterKseaRow * kRasterPointsPerRow + kRasterPointsPerRow / 2;
inline std::vector<RouteWaypoint> raster_plan(std::size_t count) {
    constexpr double kStepNm = 0.2, kRowGapNm = 18.0;
    constexpr double kRowNm = kStepNm * static_cast<double>(kRasterPointsPerRow);
    std::vector<RouteWaypoint> plan;
    plan.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = i / kRasterPointsPerRow, along = i % kRasterPointsPerRow;
        const double x = static_cast<double>(along) * kStepNm - kRowNm / 2.0;
        const double east = row % 2 == 0 ? x : -x;
        const double north = (static_cast<double>(row) - static_cast<double>(kRasterKseaRow)) * kRowGapNm;
        plan.push_back(long_plans_detail::waypoint(i, east, north));
    }
    return plan;
}

// A .fms plan of `waypoints`: header, then one lat/lon row (code 28) each.
inline std::string fms_plan_text(std::span<const RouteWaypoint> waypoints) {
    std::string text = "I\n1100 Version\nCYCLE 2401\n";
    text += fmt::format("NUMENR {}\n", waypoints.size());
    for (const RouteWaypoint& w : waypoints)
        text += fmt::format("28 {} {:.0f} {:.6f} {:.6f}\n", w.ident, w.altitude_ft, w.latitude, w.longitude);
    return text;
}

}  // namespace corvane::test
