#pragma once
// Airport reader (apt.dat) and taxi network routing.
//
// apt.dat holds every airport of the world, one row per line, each row led by
// its numeric code. One call takes one airport out of it:
//
//   1 433 1 0 KSEA Corvane Seattle Intl         airport header: elevation (ft),
//                                               two ignored words, ICAO, name
//   100 45 2 0 0.25 1 2 1 16L 47.46 -122.31 ... runway (20+ words)
//   110 1 0.25 90 Apron                         pavement (surface code)
//   111 47.45 -122.30                           node   112 lat lon clat clon  bezier
//   113 47.45 -122.30                           closing node (114: closing bezier)
//   120 Taxiway A centre line                   linear feature
//   111 47.45 -122.30 1                         first node: line type
//   115 47.45 -122.30                           end node (116: end bezier)
//   15 47.45 -122.30 250.0 Gate A1              start location (old form)
//   1300 47.45 -122.30 250.0 gate jets Gate A2  start location
//   18 47.45 -122.30 1 BCN                      beacon (type)
//   19 47.45 -122.30 1 WS                       windsock (lit flag)
//   20 47.45 -122.30 70.0 0 2 {@Y}A             sign (two ignored words, text)
//   1201 47.45 -122.30 both 3 A1                taxi node (usage, id, name)
//   1202 3 4 twoway taxiway A                   taxi edge (from, to, direction, kind, name)
//
// Seaplane bases (16) and heliports (17) have headers of the same form and
// count as airports (the result says which kind it read): the scan stops at
// the next header of any of the three after the requested one. Lines are
// trimmed of Unicode white space at both ends. Bezier control points are
// not kept, a curve is reduced to its nodes; after a pavement's outer ring
// closes, its hole rings are ignored. Other rows (130 boundaries, 1000s, 1100s
// ...) are skipped, and so is every malformed row. Text that is not UTF-8
// (older files carry Latin-1 names) is decoded lossily.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/formats/error.hpp"

namespace corvane {

// A position in degrees.
struct AptPoint {
    double lat = 0.0;
    double lon = 0.0;
};

struct AptRunway {
    std::string ident_1;  // designator of the first end, as written ("16L")
    std::string ident_2;
    double lat_1 = 0.0, lon_1 = 0.0;  // threshold of end 1, degrees
    double lat_2 = 0.0, lon_2 = 0.0;
    float width_m = 0.0f;
    std::int32_t surface = 1;  // apt.dat surface code: 1 asphalt, 2 concrete, 3 grass ...
};

struct AptPavement {
    std::vector<AptPoint> points;  // the outer ring, at least 3 nodes
    std::int32_t surface = 1;
};

struct AptLinearFeature {
    std::vector<AptPoint> points;  // at least 2 nodes
    std::int32_t line_type = 1;    // from the first node, 1 when it has none
};

struct AptStartLocation {
    std::string name;
    double lat = 0.0, lon = 0.0;
    float heading_deg = 0.0f;  // true
};

struct AptBeacon {
    double lat = 0.0, lon = 0.0;
    std::int32_t kind = 1;
};

struct AptWindsock {
    double lat = 0.0, lon = 0.0;
    bool lit = false;
};

struct AptSign {
    std::string text;  // as written, markup such as "{@Y}" included
    double lat = 0.0, lon = 0.0;
    float heading_deg = 0.0f;
};

struct AptTaxiNode {
    std::string usage;  // "both", "init", "end", "dest" ... as written
    std::string name;   // may be empty
    double lat = 0.0, lon = 0.0;
    std::int32_t id = 0;
};

struct AptTaxiEdge {
    std::string name;  // may be empty
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool one_way = false;  // usable only from `from` to `to`
    bool runway = false;   // the edge runs along a runway
};

// A route over the taxi network, start to goal.
struct TaxiRoute {
    std::vector<std::int32_t> node_ids;  // start and goal included
    std::vector<AptPoint> points;        // one per node id
    std::vector<std::string> names;      // edge names in travel order, no empty ones, no direct repeats
    float length_m = 0.0f;               // cost: runway edges count 1.35 times their length
};

// What a header announces, by its row code.
enum class AptAirportKind : std::uint8_t {
    Land = 1,           // "1": an airport
    SeaplaneBase = 16,  // "16"
    Heliport = 17,      // "17"
};

// One airport. Every list keeps the order of the rows in the file.
struct AptAirport {
    std::string icao;  // as written in the header
    AptAirportKind kind = AptAirportKind::Land;
    std::string name;  // may be empty
    float elevation_ft = 0.0f;
    std::vector<AptRunway> runways;
    std::vector<AptPavement> pavements;
    std::vector<AptStartLocation> start_locations;  // rows 15 and 1300 mixed
    std::vector<AptLinearFeature> linear_features;
    std::vector<AptBeacon> beacons;
    std::vector<AptWindsock> windsocks;
    std::vector<AptSign> signs;
    std::vector<AptTaxiNode> taxi_nodes;
    std::vector<AptTaxiEdge> taxi_edges;

    // Taxi network queries. Both build their working data on every call and
    // keep nothing.
    //  - nearest_taxi_node: the id of the node nearest to a position (degrees);
    //    on a tie the node listed first. Nothing without taxi nodes.
    //  - taxi_route: the cheapest route (A*) between two node ids. Nothing when
    //    either id is not a node or no route connects them.
    std::optional<std::int32_t> nearest_taxi_node(double lat, double lon) const;
    std::optional<TaxiRoute> taxi_route(std::int32_t start_id, std::int32_t goal_id) const;
};

// The read buffer of load_apt_dat.
inline constexpr std::size_t kAptDatBufferBytes = 262144;

// Scans apt.dat text, or the file at `path` (read anew on every call through
// a buffer of `buffer_bytes`), for the airport `icao`, compared ignoring
// ASCII case. Errors:
//  - Io, "failed to read apt.dat: {}" with the line reader's text, when the
//    file cannot be opened or read;
//  - NotFound, "airport '{}' not found in apt.dat" with the ICAO upper-cased.
Result<AptAirport> parse_apt_dat(std::string_view text, std::string_view icao);
Result<AptAirport> load_apt_dat(const std::filesystem::path& path, std::string_view icao,
                                std::size_t buffer_bytes = kAptDatBufferBytes);

// Ground distance in metres from A to B (degrees) on the flat-earth
// approximation the taxi routing uses: east scaled by cos(latitude of A),
// never by less than 0.1.
float taxi_ground_distance_m(double lat_a, double lon_a, double lat_b, double lon_b);

}  // namespace corvane
