// Writes the demo trainer's two invented airfoil polars (.afl text) into a
// folder:
//   make_demo_airfoils "demo/Aircraft/General Aviation/Cessna 172SP/airfoils"
// CRV_trainer_wing.afl is a cambered section (zero-lift angle about −2°,
// stall near 15°), CRV_trainer_tail.afl a symmetric one (stall near 13°).
// Both blend into a flat plate beyond the stall, one row per whole degree
// from −180 to +180.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"

namespace {

struct Section {
    const char* file;
    const char* title;
    double cl0;          // lift at 0°
    double slope;        // per degree
    double stall_pos;    // degrees
    double stall_neg;    // degrees (negative)
    double cm0;          // attached-flow moment
    double cd0;          // minimum drag
};

double flat_plate_lift(double a_rad) { return 1.1 * std::sin(2.0 * a_rad); }
double flat_plate_drag(double a_rad) { return 0.02 + 1.8 * std::sin(a_rad) * std::sin(a_rad); }

// Lift with a soft roll-off in the last 5° before the stall, then a linear
// blend over 10° into the flat plate.
double lift(const Section& s, double deg) {
    const double a = deg * M_PI / 180.0;
    const auto attached = [&](double d) {
        double cl = s.cl0 + s.slope * d;
        if (d > s.stall_pos - 5.0) cl -= 0.004 * (d - (s.stall_pos - 5.0)) * (d - (s.stall_pos - 5.0));
        if (d < s.stall_neg + 5.0) cl += 0.004 * (d - (s.stall_neg + 5.0)) * (d - (s.stall_neg + 5.0));
        return cl;
    };
    if (deg >= s.stall_neg && deg <= s.stall_pos) return attached(deg);
    if (deg > s.stall_pos && deg < s.stall_pos + 10.0) {
        const double t = (deg - s.stall_pos) / 10.0;
        return attached(s.stall_pos) * (1.0 - t) + flat_plate_lift((s.stall_pos + 10.0) * M_PI / 180.0) * t;
    }
    if (deg < s.stall_neg && deg > s.stall_neg - 10.0) {
        const double t = (s.stall_neg - deg) / 10.0;
        return attached(s.stall_neg) * (1.0 - t) + flat_plate_lift((s.stall_neg - 10.0) * M_PI / 180.0) * t;
    }
    return flat_plate_lift(a);
}

double drag(const Section& s, double deg, double cl) {
    const double a = deg * M_PI / 180.0;
    const double attached = s.cd0 + 0.0065 * (cl - s.cl0) * (cl - s.cl0);
    if (deg >= s.stall_neg && deg <= s.stall_pos) return attached;
    return std::max(attached, flat_plate_drag(a));
}

double moment(const Section& s, double deg) {
    if (deg >= s.stall_neg && deg <= s.stall_pos) return s.cm0;
    return s.cm0 - 0.3 * std::sin(deg * M_PI / 180.0);
}

std::string polar_text(const Section& s) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_airfoils <output folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const Section sections[] = {
        {"CRV_trainer_wing.afl", "Corvane trainer wing section, cambered", 0.2, 0.095, 15.0, -13.0, -0.05, 0.0075},
        {"CRV_trainer_tail.afl", "Corvane trainer tail section, symmetric", 0.0, 0.09, 13.0, -13.0, 0.0, 0.0080},
    };
    for (const Section& s : sections) {
        if (auto r = corvane::write_file_atomic(dir / s.file, polar_text(s)); !r) {
            std::fprintf(stderr, "%s\n", r.error().text.c_str());
            return 1;
        }
        std::printf("Saved %s\n", (dir / s.file).string().c_str());
    }
    return 0;
}
