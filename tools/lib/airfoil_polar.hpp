#pragma once
// Invented airfoil polars for the demo tree, written as .afl text: a section
// is given by its lift line, stall angles, moment and minimum drag, and
// blends into a flat plate beyond the stall, one row per whole degree from
// −180 to +180.
#include <string>

namespace corvane::tools {

struct AirfoilSection {
    const char* title;
    double cl0;        // lift at 0°
    double slope;      // per degree
    double stall_pos;  // degrees
    double stall_neg;  // degrees (negative)
    double cm0;        // attached-flow moment
    double cd0;        // minimum drag
    // Drag that grows with the square of the lift away from cl0, the
    // attached section's drag at high lift.
    double drag_per_cl2 = 0.0065;
};

// The section's .afl file text. The same bytes on every run.
std::string airfoil_polar_text(const AirfoilSection& s);

}  // namespace corvane::tools
