#pragma once
// Float-to-integer conversion with one rule for the whole program: NaN gives
// 0 and values outside the target type give the type's nearest limit; in-range
// values are truncated toward zero (`saturating_cast`) or rounded to the
// nearest integer with halves away from zero (`round_half_away`).
#include <cmath>
#include <concepts>
#include <limits>

namespace corvane {

template <std::integral I, std::floating_point F>
constexpr I saturating_cast(F v) noexcept {
    if (v != v) return 0;  // NaN
    // Compare in long double so the limits of 64-bit types are exact.
    const long double x = static_cast<long double>(v);
    constexpr long double lo = static_cast<long double>(std::numeric_limits<I>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<I>::max());
    if (x <= lo) return std::numeric_limits<I>::min();
    if (x >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(x);
}

// round(v) with halves away from zero (2.5 → 3, −2.5 → −3), then the
// saturating rule above.
template <std::integral I, std::floating_point F>
I round_half_away(F v) noexcept {
    return saturating_cast<I>(std::round(v));
}

}  // namespace corvane
