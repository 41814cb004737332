/*
 * Tabulates lift, drag and moment coefficients of a section over the full circle of angles as
 * text. Between the two stall angles each follows the section's own figures; outside them lift and
 * drag turn to flat-plate formulas. Lift is worked out first for each row, because drag depends on
 * it.
 */
#include "airfoil_polar.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace corvane::tools {

namespace {

// Peaks at 1.1 at 45° and returns to zero at 90°, edge-on to the lift direction.
double flat_plate_lift(double a_rad) { return 1.1 * std::sin(2.0 * a_rad); }
double flat_plate_drag(double a_rad) { return 0.02 + 1.8 * std::sin(a_rad) * std::sin(a_rad); }

// Lift with a soft roll-off in the last 5° before the stall, then a linear
// blend over 10° into the flat plate.
double lift(const AirfoilSection& s, double deg) {
    const double a = deg * M_PI / 180.0;
    const auto attached = [&](double d) {
        double cl = s.cl0 + s.slope * d;
        // The loss grows with the square of the angle: with a stall at 15° it is nothing at 10°
        // and 0.004 * 25 = 0.1 at 15°.
        if (d > s.stall_pos - 5.0) cl -= 0.004 * (d - (s.stall_pos - 5.0)) * (d - (s.stall_pos - 5.0));
        if (d < s.stall_neg + 5.0) cl += 0.004 * (d - (s.stall_neg + 5.0)) * (d - (s.stall_neg + 5.0));
        return cl;
    };
    if (deg >= s.stall_neg && deg <= s.stall_pos) return attached(deg);
    if (deg > s.stall_pos && deg < s.stall_pos + 10.0) {
        const double t = (deg - s.stall_pos) / 10.0;
        // Both ends are fixed values, the lift at the stall and the plate's lift 10° beyond it, so
        // the curve meets its neighbours without a jump.
        return attached(s.stall_pos) * (1.0 - t) + flat_plate_lift((s.stall_pos + 10.0) * M_PI / 180.0) * t;
    }
    if (deg < s.stall_neg && deg > s.stall_neg - 10.0) {
        const double t = (s.stall_neg - deg) / 10.0;
        return attached(s.stall_neg) * (1.0 - t) + flat_plate_lift((s.stall_neg - 10.0) * M_PI / 180.0) * t;
    }
    return flat_plate_lift(a);
}

double drag(const AirfoilSection& s, double deg, double cl) {
    const double a = deg * M_PI / 180.0;
    const double attached = s.cd0 + s.drag_per_cl2 * (cl - s.cl0) * (cl - s.cl0);
    if (deg >= s.stall_neg && deg <= s.stall_pos) return attached;
    // Near 180° the plate's drag falls back to 0.02; the larger of the two is kept.
    return std::max(attached, flat_plate_drag(a));
}

double moment(const AirfoilSection& s, double deg) {
    if (deg >= s.stall_neg && deg <= s.stall_pos) return s.cm0;
    // The sine makes the added moment negative at positive angles and positive at negative ones.
    return s.cm0 - 0.3 * std::sin(deg * M_PI / 180.0);
}

}  // namespace

std::string airfoil_polar_text(const AirfoilSection& s) {
    std::string out = "A\n1000 version\n";
    out += fmt::format("{}\n", s.title);
    // Header numbers (carried, not used by the flight model).
    out += "3.0 0.12 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";
    out += "alpha   cl       cd       cm\n";
    for (int d = -180; d <= 180; ++d) {
        const double cl = lift(s, d);
        out += fmt::format("{:6.1f} {:8.4f} {:8.5f} {:8.4f}\n", static_cast<double>(d), cl, drag(s, d, cl),
                           moment(s, d));
    }
    return out;
}

}  // namespace corvane::tools
