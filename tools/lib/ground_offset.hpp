#pragma once
// A point given in metres east and north of another on the ground, in
// degrees, as the scene's local frame reads it back: a sphere of the
// equatorial radius (6,378,137 m), the longitude scaled by the cosine of the
// first point's latitude.
#include <cmath>
#include <numbers>

namespace corvane::tools {

inline constexpr double kGroundEarthRadiusM = 6378137.0;

struct GroundPoint {
    double lat, lon;  // degrees
};

inline GroundPoint ground_offset(double lat_deg, double lon_deg, double east_m, double north_m) {
    constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
    return {lat_deg + north_m / (kGroundEarthRadiusM * kRadiansPerDegree),
            lon_deg + east_m / (kGroundEarthRadiusM * kRadiansPerDegree * std::cos(lat_deg * kRadiansPerDegree))};
}

}  // namespace corvane::tools
