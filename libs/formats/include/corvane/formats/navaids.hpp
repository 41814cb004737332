#pragma once
// Navaids (earth_nav.dat) and fixes (earth_fix.dat) near one position, and
// the great-circle distance and bearing that they and the route guidance use.
//
// earth_nav.dat, one navaid per row (rows with fewer than 9 words, the header
// lines, markers 7 to 9 and the "99" end row are skipped):
//
//   3 47.443 -122.326 354 11680 130 16.000 SEA SEATTLE VORTAC
//   | lat     lon      elev freq  range (not read) ident name...
//   code: 2 NDB, 3 VOR, 4 and 5 localizer, 6 glideslope, 12 and 13 DME;
//   freq in 10 kHz units (kHz for an NDB)
//
// earth_fix.dat, one fix per row ("I", "A" and "99" lines are skipped, words
// after the ident ignored):
//
//   47.547646229 -122.362093520 ZEFRA
//
// Text that is not UTF-8 is decoded lossily. A row that does not read is
// skipped; only a file that cannot be read fails.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// Navaid kind code; the numbers are part of the interface (windows and the
// plug-in host show and translate them).
enum class NavaidKind : std::uint8_t {
    Ndb = 0,         // row 2
    Vor = 1,         // row 3
    Localizer = 2,   // rows 4 and 5
    Glideslope = 3,  // row 6
    Dme = 4,         // rows 12 and 13
};

// The kind of an earth_nav.dat row code; nothing for markers and other rows.
std::optional<NavaidKind> navaid_kind_for_row(int row_code);

struct Navaid {
    std::string ident;
    std::string name;  // every word after the ident, joined by single spaces
    double lat = 0.0, lon = 0.0;  // degrees
    float elevation_ft = 0.0f;
    float frequency = 0.0f;  // MHz; kHz for an NDB
    float range_nm = 25.0f;
    float distance_nm = 0.0f;  // from the query position
    float bearing_deg = 0.0f;  // initial great-circle bearing from the query position, 0..360
    NavaidKind kind = NavaidKind::Ndb;
};

struct Fix {
    std::string ident;
    double lat = 0.0, lon = 0.0;  // degrees
    float distance_nm = 0.0f;
    float bearing_deg = 0.0f;
};

struct GreatCircle {
    float distance_nm = 0.0f;  // earth radius 3440.065 nm
    float bearing_deg = 0.0f;  // initial bearing from the first point, 0..360
};

// Haversine distance and initial bearing from point 1 to point 2 (degrees).
GreatCircle great_circle(double lat1, double lon1, double lat2, double lon2);

// The read buffer of load_navaids_near and load_fixes_near, small enough to
// stay in the processor's second-level cache while a scan passes over it.
inline constexpr std::size_t kNavDataBufferBytes = 262144;

// The navaids (fixes) within `range_nm` of a position, nearest first (equal
// distances keep file order), at most `max_count`. A latitude and longitude
// box around the position spares most rows the distance test; it wraps at
// 180 degrees and widens towards the poles, so it never drops a record in
// range. A row is first judged on the raw text by its code and the leading
// digits of its latitude and longitude (by fixed columns in the layout of
// the published files); only rows in the box are split and parsed.
//  - load_*: streams the file once through a buffer of kNavDataBufferBytes;
//    the file's read error is the result.
//  - parse_*: the same on text in memory.
Result<std::vector<Navaid>> load_navaids_near(const std::filesystem::path& path, double lat, double lon,
                                              float range_nm, std::size_t max_count);
Result<std::vector<Fix>> load_fixes_near(const std::filesystem::path& path, double lat, double lon, float range_nm,
                                         std::size_t max_count);
std::vector<Navaid> parse_navaids_near(std::string_view text, double lat, double lon, float range_nm,
                                       std::size_t max_count);
std::vector<Fix> parse_fixes_near(std::string_view text, double lat, double lon, float range_nm,
                                  std::size_t max_count);

}  // namespace corvane
