#pragma once
// The demo tree's airports away from Seattle: one small airport of our own
// for each airport that a shortcut of the launcher or the Location menu
// names and the hand-written Seattle airports lack. Each stands at the real
// airport's reference point and elevation, its runways carry their real
// idents on their real true headings; everything else is our own layout,
// the same at every field (lengths, widths and where a second runway lies
// are chosen per field):
//
//        end 1 ══════════════ runway 1 ══════════════ end 2
//          A1 │                                     │ A2
//             ╞═══════════ taxiway A ═══════════════╡
//                               │ B
//                     ┌──────── ramp ────────┐
//                     │  G1   G2   G3   G4   │   gates face the runway
//                     └──────────────────────┘
//
// The taxiway side (left or right of the first runway's heading) is chosen
// per field; a second runway stands clear of the first, its taxiway and its
// ramp, without taxiways of its own. The taxi network joins both ends of
// the first runway through A1, A and A2, and the ramp through B. No tile of
// the demo tree covers these fields: they lie on the flat default ground.
//
// make_demo_airports writes them into the demo's apt.dat after the
// hand-written airports, in place of any airport of the same ICAO.
#include <span>
#include <string>
#include <string_view>

#include "corvane/formats/error.hpp"

namespace corvane::tools {

inline constexpr const char* kDemoAptDatPath = "Resources/default scenery/default apt dat/Earth nav data/apt.dat";

struct DemoRunwaySpec {
    std::string_view ident_1, ident_2;  // end 1 first
    double true_heading_deg = 0.0;      // from end 1 to end 2
    double length_m = 0.0, width_m = 0.0;
    // Centre from the first runway's centre, which stands on the reference
    // point: metres along the first runway's heading and to its right.
    double along_m = 0.0, across_m = 0.0;
};

enum class DemoTaxiSide { Left, Right };

struct DemoAirportSpec {
    std::string_view icao, name;
    double lat = 0.0, lon = 0.0;  // the airport's reference point, degrees
    int elevation_ft = 0;
    std::span<const DemoRunwaySpec> runways;  // the first carries the taxiway and the ramp
    DemoTaxiSide taxi_side = DemoTaxiSide::Right;
    int gates = 0;
    std::string_view gate_kind;    // apt.dat 1300 type and aircraft words, e.g. "gate jets|turboprops|props"
    std::string_view gate_prefix;  // "Gate" gives "Gate 1", "Gate 2" ...
};

// The generated airports, in the order they are written.
std::span<const DemoAirportSpec> demo_airport_specs();

// The apt.dat rows of one airport, from its header to the blank line that
// ends it.
std::string demo_airport_rows(const DemoAirportSpec& spec);

// `apt_dat` with every generated airport written in: an airport of the same
// ICAO is taken out, the generated ones go before the "99" end row. Fails
// when the text has no end row. The same text for the same input, and a
// second run changes nothing.
Result<std::string> with_demo_airports(std::string_view apt_dat);

}  // namespace corvane::tools
