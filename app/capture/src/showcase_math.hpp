#pragma once
// π and 2π in 32-bit float, for the modes' periodic motions (turns, swings,
// spokes and rings), defined once for every source of the library.
#include <numbers>

namespace corvane {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace corvane
