#pragma once
// Unit conversions and physical constants used across the libraries, in
// 32-bit float (the precision the models and the published datarefs use).
#include <numbers>

namespace corvane {

inline constexpr float kMetresPerFoot = 0.3048f;
inline constexpr float kFeetPerMetre = 1.0f / kMetresPerFoot;
inline constexpr float kMetresPerInch = 0.0254f;
inline constexpr float kMetresPerNauticalMile = 1852.0f;
inline constexpr float kMpsPerKnot = 1852.0f / 3600.0f;  // 0.514444…
inline constexpr float kKnotsPerMps = 3600.0f / 1852.0f;  // 1.943844…
inline constexpr float kFpmPerMps = 196.8504f;             // feet per minute in one metre per second
inline constexpr float kStandardGravityMps2 = 9.80665f;
inline constexpr float kSeaLevelSpeedOfSoundMps = 340.294f;
inline constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;  // 0.017453292
// 1 / kRadiansPerDegree: 57.29578, one float step above kDegreesPerRadian.
// The flight model turns its angles into degrees with it, and the values it
// publishes (with the pictures and tests made from them) keep that last bit.
inline constexpr float kRadiansPerDegreeInverse = 1.0f / kRadiansPerDegree;
inline constexpr float kKilogramsPerPound = 0.45359236f;
inline constexpr float kWattsPerHorsepower = 745.6999f;

// The earth as a sphere for great-circle distances, and angle units, in
// 64-bit float as the navigation readers compute.
inline constexpr double kEarthRadiusNm = 3440.065;
inline constexpr double kRadiansPerDegreeF64 = std::numbers::pi / 180.0;
inline constexpr double kDegreesPerRadianF64 = 180.0 / std::numbers::pi;

}  // namespace corvane
