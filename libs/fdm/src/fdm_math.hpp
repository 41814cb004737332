#pragma once
// Constants and small helpers shared by the flight model's sources, all in
// 32-bit float.
#include <algorithm>
#include <cmath>

namespace corvane {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kGravity = 9.80665f;      // m/s²
inline constexpr float kSeaLevelDensity = 1.225f;  // kg/m³
inline constexpr float kMpsToKt = 1.9438446f;

// +1 for zero and positive values, −1 for negative ones (also −0), the sign
// rule of the control deflections.
inline float signum(float v) { return std::signbit(v) ? -1.0f : 1.0f; }

}  // namespace corvane
