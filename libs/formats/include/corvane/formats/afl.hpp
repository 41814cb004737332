#pragma once
// Airfoil tables (.afl, text form): one polar per file.
//
//   A                                          line 1: not examined
//   1000 version                               line 2: first word is the version
//   0.0 0.5 3.0 0.12 ...                       header lines; the last one with at
//                                              least ten numbers gives header_a, header_b
//   alpha cl cd cm                             column header: the table starts after it
//   -180.0  0.000  0.0200  0.000               rows: angle (deg), lift, drag, moment;
//   ...                                        further columns are ignored
//
// Lines are trimmed; empty lines, header lines with fewer than ten numbers
// and rows without four leading numbers are skipped. Rows are sorted by
// angle (stable, so rows of equal angle keep their file order). Rows with a
// value that is not finite are skipped as well: they cannot be ordered or
// interpolated.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

struct AirfoilRow {
    float alpha_deg = 0.0f;  // angle of attack, degrees
    float lift = 0.0f;       // lift coefficient
    float drag = 0.0f;       // drag coefficient
    float moment = 0.0f;     // pitching moment coefficient
};

struct AirfoilCoefficients {
    float lift = 0.0f;
    float drag = 0.0f;
    float moment = 0.0f;
};

struct AirfoilTable {
    std::string name;               // file stem, "unknown", or "default_symmetric"
    std::vector<AirfoilRow> rows;   // ascending angle, never empty
    std::uint32_t version = 900;
    float header_a = 3.0f;
    float header_b = 0.12f;

    // The built-in symmetric polar: 361 rows, one per whole degree -180..180.
    static AirfoilTable default_symmetric();

    // Lift, drag and moment at `alpha_deg`, wrapped into -180..180 and
    // interpolated linearly between the two neighbouring rows; angles beyond
    // the first or last row take that row's values. A non-finite angle is
    // answered by the first row; a table without rows answers zeros.
    // Allocates nothing.
    AirfoilCoefficients coefficients(float alpha_deg) const;
};

// The table named `name` from the whole file text, or none when the text has
// no first line or yields no row.
std::optional<AirfoilTable> parse_afl(std::string_view name, std::string_view text);

// Reads the file (error when unreadable, not UTF-8 or without a row); the
// table is named after the file's stem.
Result<AirfoilTable> load_afl(const std::filesystem::path& path);

// Finds the airfoil file an aircraft names: first exactly under
// <aircraft>/airfoils, <aircraft>/Airfoils and <root>/Airfoils; then the first
// entry (sorted by name) of <aircraft>/airfoils, then of <root>/Airfoils,
// whose lower-cased name begins with the lower-cased stem of `name` and ends
// in ".afl". An empty name gives none. A name that is absolute or climbs out
// with ".." is never joined to a folder; only its stem is searched for.
std::optional<std::filesystem::path> find_airfoil_file(const std::filesystem::path& root,
                                                       const std::filesystem::path& aircraft_dir,
                                                       std::string_view name);

}  // namespace corvane
