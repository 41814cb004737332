#pragma once
// Constants and small helpers shared by the flight model's sources, all in
// 32-bit float. Unit conversions and physical constants shared with the
// other libraries come from units.hpp.
#include <algorithm>
#include <cmath>

#include "corvane/formats/units.hpp"

namespace corvane {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTwoPi = 6.2831855f;
// Angles in degrees are made with 1 / kRadiansPerDegree, not with
// kDegreesPerRadian: the published values keep its last bit.
static_assert(kRadiansPerDegreeInverse == 57.29578f, "the flight model's degree factor");
inline constexpr float kSeaLevelDensityKgm3 = 1.225f;
inline constexpr float kZeroCelsiusK = 273.15f;

// +1 for zero and positive values, −1 for negative ones (also −0), the sign
// rule of the control deflections.
inline float signum(float v) { return std::signbit(v) ? -1.0f : 1.0f; }

// `v` when it is a number at least `lo`, else `lo`: the larger of the two
// that never returns NaN, whichever operand is NaN.
inline float at_least(float v, float lo) { return v >= lo ? v : lo; }

// sin(rate × t) and cos(rate × t) of the simulated time `t_s`, the phase
// taken in double so that an oscillation keeps its shape after days.
inline float sin_at(float rate, double t_s) { return static_cast<float>(std::sin(static_cast<double>(rate) * t_s)); }
inline float cos_at(float rate, double t_s) { return static_cast<float>(std::cos(static_cast<double>(rate) * t_s)); }

// `v` when it is finite, else `fallback`.
inline float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace corvane
