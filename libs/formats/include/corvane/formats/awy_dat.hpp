#pragma once
// Airway segments (earth_awy.dat, text) and the route search over them.
//
//   I
//   640 Version - data cycle ...                 header: fewer than ten words, skipped
//   ALPHA  47.10 -122.20  BRAVO  47.30 -122.00  1  30 180  V400
//   ^fix 1 ^lat   ^lon    ^fix 2 ^lat   ^lon    (7th-9th unused) ^airway
//   99                                           end line: skipped
//
// Only segments with both ends inside a box around the origin and the
// destination enter the graph: latitudes 2.5 degrees and longitudes 3.5
// degrees beyond the two positions, bounds inclusive, no wrap at 180 degrees.
// A fix is known by its name and its position: a row naming a fix within
// 1 nm of a fix of that name already in the graph attaches to it (whose
// position stays), anything further away is another fix (world files reuse
// short names for beacons far apart). Each segment adds an edge each way,
// as long as the row's two positions are apart, at least 0.5 nm.
//
// `find_airway_route` scans the whole file on every call and keeps nothing;
// the search runs A* from the fix nearest the origin to the fix nearest the
// destination, with the great-circle distance to the goal as heuristic and
// at most `max_legs` legs (at least 2).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/formats/string_map.hpp"

#include "corvane/formats/error.hpp"

namespace corvane {

// One fix of the route, in flight order.
struct AirwayRouteLeg {
    std::string fix;
    std::string airway;  // the airway by which this fix is reached; "DCT" for the first
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
};

// The inclusive latitude / longitude box (degrees) that segments must lie in.
struct AirwayBox {
    double lat_min = 0.0, lat_max = 0.0, lon_min = 0.0, lon_max = 0.0;

    static AirwayBox around(double origin_lat, double origin_lon, double dest_lat, double dest_lon);
    bool contains(double lat, double lon) const {
        return lat >= lat_min && lat <= lat_max && lon >= lon_min && lon <= lon_max;
    }
};

struct AirwayFix {
    std::string name;
    double latitude = 0.0;   // degrees
    double longitude = 0.0;  // degrees
};

struct AirwayEdge {
    std::uint32_t target = 0;  // index into AirwayGraph::fixes
    double length_nm = 0.0;
    std::string airway;
};

// The graph of the segments inside one box; lives for one search.
struct AirwayGraph {
    std::vector<AirwayFix> fixes;                 // in order of first mention
    std::vector<std::vector<AirwayEdge>> edges;   // per fix, in order added

    // The index of the fix of that name nearest to this position within
    // kAirwaySameFixNm (the earlier one on a tie), adding a fix with this
    // position when there is none.
    std::uint32_t intern_fix(std::string_view name, double latitude, double longitude);
    // Adds one segment row; false when the row is malformed or outside the box.
    bool add_row(std::string_view line, const AirwayBox& box);

private:
    StringMap<std::vector<std::uint32_t>> index_;  // name -> its fixes, in order added
};

// Rows naming one fix name at positions this close are one fix.
inline constexpr double kAirwaySameFixNm = 1.0;

// Great-circle distance in nautical miles (haversine, earth radius 3440.065 nm).
double airway_distance_nm(double lat_a, double lon_a, double lat_b, double lon_b);

// The graph of the segments of `text` inside `box` (LF line breaks, a CR
// before LF dropped; invalid UTF-8 in a line becomes U+FFFD).
AirwayGraph parse_awy_dat(std::string_view text, const AirwayBox& box);

// A* over the graph; empty when there is no fix or no route within the limit.
std::vector<AirwayRouteLeg> search_airway_route(const AirwayGraph& graph, double origin_lat, double origin_lon,
                                                double dest_lat, double dest_lon, std::size_t max_legs);

// Reads the airway file through an 8 KiB buffer and searches it. Fails only
// when the file cannot be opened or read.
Result<std::vector<AirwayRouteLeg>> find_airway_route(const std::filesystem::path& awy_file, double origin_lat,
                                                      double origin_lon, double dest_lat, double dest_lon,
                                                      std::size_t max_legs);

}  // namespace corvane
