#pragma once
// Flight plans (.fms, text) in "Output/FMS plans".
//
//   I                                   origin mark: skipped
//   1100 Version                        version (1100 when the number does not read)
//   CYCLE 2401                          other header lines: skipped
//   ADEP KSEA                           departure (exact case)
//   ADES KSEA                           destination (exact case)
//   NUMENR 4                            skipped
//   1 KSEA ADEP 433.000000 47.450000 -122.310000      code ident via altitude lat lon
//   11 CVNAB 3000 47.600000 -122.150000               code ident altitude lat lon
//
// Waypoint codes: 1 airport, 2 NDB, 3 VOR, 11 named fix, 28 lat/lon point;
// rows of other codes, or whose altitude or coordinates do not read, are
// skipped. A row whose latitude (-90..90), longitude (-180..180) or
// altitude (-2000..100000 ft) reads but lies outside its range, or is not
// finite, refuses the whole plan. Without ADEP / ADES the first / last
// waypoint's ident stands in.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

struct FmsWaypoint {
    std::string ident;
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
    std::int32_t kind = 0;   // 1, 2, 3, 11 or 28
    float altitude = 0.0f;   // ft, as written
};

struct FmsPlan {
    std::string departure;
    std::string destination;
    std::vector<FmsWaypoint> waypoints;  // file order, never empty
    std::uint32_t version = 0;           // 0 without a version line
};

// Parses a whole plan (LF line breaks, a CR before LF dropped). Errors:
// "line {}: {latitude|longitude|altitude} {} is outside {}..{}" for the
// first value out of its range, "No valid waypoints found in .fms plan".
Result<FmsPlan> parse_fms_plan(std::string_view text);

// Reads a plan file as UTF-8 text and parses it. The file is read by the
// rule of read_file_text (a FIFO or folder named *.fms fails at once); one
// that can't be read, is larger than kFmsPlanMaxBytes or is not valid UTF-8
// is an error.
Result<FmsPlan> load_fms_plan(const std::filesystem::path& path);

// The .fms files (extension in any ASCII case) directly inside "Output/FMS
// plans" under the root, sorted by path; empty when the folder can't be listed.
std::vector<std::filesystem::path> list_fms_plans(const std::filesystem::path& root);

}  // namespace corvane
