#pragma once
// Clamping for values read from files. A NaN written in a file would pass
// through std::clamp unchanged; here it takes the lower bound, so a value
// clamped to a range always lies in it.
#include <cmath>

namespace corvane {

template <class F>
constexpr F clamp_in_range(F v, F lo, F hi) {
    if (std::isnan(v)) return lo;
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace corvane
