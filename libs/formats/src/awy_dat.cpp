/*
 * Builds a graph of named fixes joined by airway edges from rows of text and finds a route through
 * it with an A* search. Each row goes through add_row, which drops it unless both ends lie in an
 * AirwayBox and otherwise interns two fixes and links them in both directions. search_airway_route
 * then takes the fixes nearest to the origin and the destination as start and goal, and walks
 * predecessor links back into a list of legs. A fix is known by its index, which fixes and edges
 * share. find_airway_route does all this from a file.
 */
#include "corvane/formats/awy_dat.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {

constexpr double kEarthDiameterNm = 2.0 * kEarthRadiusNm;  // 6880.13
// Floor for an edge's length: even two fixes at one spot cost something, so g grows strictly along
// each link.
constexpr double kMinEdgeNm = 0.5;
constexpr double kStaleEpsilon = 1e-6;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// The first ten words of a line; false when it has fewer.
bool first_ten_words(std::string_view line, std::array<std::string_view, 10>& out) {
    Words words(line);
    for (std::string_view& w : out)
        if (!words.next(w)) return false;
    return true;
}

struct AirwayOpenEntry {
    double f;
    double g;
    std::uint32_t fix;
    std::uint32_t legs;
};

// Orders the heap so that the smallest f is on top.
struct LargerF {
    bool operator()(const AirwayOpenEntry& a, const AirwayOpenEntry& b) const { return a.f > b.f; }
};

// Linear scan over the fixes. With no fixes, or a position that is not a number, it returns 0, so
// the caller rules out both first.
std::uint32_t nearest_fix(const AirwayGraph& graph, double lat, double lon) {
    std::uint32_t best = 0;
    double best_d = std::numeric_limits<double>::infinity();
    for (std::uint32_t i = 0; i < graph.fixes.size(); ++i) {
        const double d = airway_distance_nm(lat, lon, graph.fixes[i].latitude, graph.fixes[i].longitude);
        if (d < best_d) {  // strict: on equal distances the earlier fix stays
            best_d = d;
            best = i;
        }
    }
    return best;
}

}  // namespace

// Haversine formula on a sphere, degrees in, nautical miles out. One degree of latitude gives
// 6880.13 * asin(sin(0.5°)), about 60.04. The squared sine makes a longitude difference of 359°
// count like 1°, so the date line needs no special case.
double airway_distance_nm(double lat_a, double lon_a, double lat_b, double lon_b) {
    const double phi_a = lat_a * kRadiansPerDegreeF64;
    const double phi_b = lat_b * kRadiansPerDegreeF64;
    const double s_lat = std::sin((phi_b - phi_a) / 2.0);
    const double s_lon = std::sin((lon_b - lon_a) * kRadiansPerDegreeF64 / 2.0);
    const double h = s_lat * s_lat + std::cos(phi_a) * std::cos(phi_b) * s_lon * s_lon;
    // Rounding can push h of nearly antipodal points a hair above 1.
    return kEarthDiameterNm * std::asin(std::sqrt(std::min(h, 1.0)));
}

AirwayBox AirwayBox::around(double origin_lat, double origin_lon, double dest_lat, double dest_lon) {
    AirwayBox b;
    b.lat_min = std::min(origin_lat, dest_lat) - 2.5;
    b.lat_max = std::max(origin_lat, dest_lat) + 2.5;
    b.lon_min = std::min(origin_lon, dest_lon) - 3.5;
    b.lon_max = std::max(origin_lon, dest_lon) + 3.5;
    return b;
}

// Names are not unique, so a known name matches only a fix within kAirwaySameFixNm of the given
// position, and the nearest of these wins. Without such a match a further fix joins the list under
// the same name.
std::uint32_t AirwayGraph::intern_fix(std::string_view name, double latitude, double longitude) {
    auto it = index_.find(name);
    if (it != index_.end()) {
        std::uint32_t best = kNone;
        double best_d = kAirwaySameFixNm;
        for (const std::uint32_t i : it->second) {
            const double d = airway_distance_nm(latitude, longitude, fixes[i].latitude, fixes[i].longitude);
            if (d <= best_d && (best == kNone || d < best_d)) {
                best_d = d;
                best = i;
            }
        }
        if (best != kNone) return best;
    } else {
        it = index_.emplace(std::string(name), std::vector<std::uint32_t>{}).first;
    }
    const auto i = static_cast<std::uint32_t>(fixes.size());
    fixes.push_back(AirwayFix{std::string(name), latitude, longitude});
    // Keeps edges as long as fixes, because add_row and the search use one index for both.
    edges.emplace_back();
    it->second.push_back(i);
    return i;
}

bool AirwayGraph::add_row(std::string_view line, const AirwayBox& box) {
    std::array<std::string_view, 10> w;
    if (!first_ten_words(line, w)) return false;
    // Most rows of a world file lie outside the box: test each end as soon as it is read.
    const auto lat_a = parse_f64(w[1]), lon_a = parse_f64(w[2]);
    if (!lat_a || !lon_a || !box.contains(*lat_a, *lon_a)) return false;
    const auto lat_b = parse_f64(w[4]), lon_b = parse_f64(w[5]);
    if (!lat_b || !lon_b || !box.contains(*lat_b, *lon_b)) return false;

    // Interned only after both ends passed, so a rejected row leaves no lone fix behind.
    const std::uint32_t a = intern_fix(w[0], *lat_a, *lon_a);
    const std::uint32_t b = intern_fix(w[3], *lat_b, *lon_b);
    // The length comes from the positions of this row, which for a fix seen
    // before may differ from the position the graph keeps.
    const double len = std::fmax(airway_distance_nm(*lat_a, *lon_a, *lat_b, *lon_b), kMinEdgeNm);
    edges[a].push_back(AirwayEdge{b, len, std::string(w[9])});
    edges[b].push_back(AirwayEdge{a, len, std::string(w[9])});
    return true;
}

AirwayGraph parse_awy_dat(std::string_view text, const AirwayBox& box) {
    AirwayGraph graph;
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    std::string decoded;
    while (lines.next(line)) {
        // A line with invalid UTF-8 is replaced by its decoded copy; decoded lives outside the
        // loop because line then points into it.
        if (!is_valid_utf8(line)) {
            decoded = utf8_lossy(line);
            line = decoded;
        }
        graph.add_row(line, box);
    }
    return graph;
}

std::vector<AirwayRouteLeg> search_airway_route(const AirwayGraph& graph, double origin_lat, double origin_lon,
                                                double dest_lat, double dest_lon, std::size_t max_legs) {
    if (graph.fixes.empty()) return {};
    // A position that is not a finite number has no nearest fix.
    if (!std::isfinite(origin_lat) || !std::isfinite(origin_lon) || !std::isfinite(dest_lat) ||
        !std::isfinite(dest_lon))
        return {};

    const std::size_t n = graph.fixes.size();
    const std::uint32_t start = nearest_fix(graph, origin_lat, origin_lon);
    const std::uint32_t goal = nearest_fix(graph, dest_lat, dest_lon);
    const std::size_t limit = std::max<std::size_t>(max_legs, 2);
    const AirwayFix& goal_fix = graph.fixes[goal];
    auto to_goal = [&](std::uint32_t i) {
        return airway_distance_nm(graph.fixes[i].latitude, graph.fixes[i].longitude, goal_fix.latitude,
                                  goal_fix.longitude);
    };

    // How a fix was best reached so far. The pointer refers to a string inside graph.edges, which
    // stays unchanged during the search.
    struct Link {
        std::uint32_t from = kNone;
        const std::string* airway = nullptr;
    };
    std::vector<double> g(n, std::numeric_limits<double>::infinity());
    std::vector<Link> pred(n);
    std::vector<AirwayOpenEntry> open;
    open.reserve(n);
    g[start] = 0.0;
    open.push_back(AirwayOpenEntry{to_goal(start), 0.0, start, 0});

    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), LargerF{});
        const AirwayOpenEntry e = open.back();
        open.pop_back();
        // Tested when popped, not when pushed, so a shorter path to the goal can still replace an
        // earlier one. It comes before the leg limit, so a goal reached with exactly limit legs
        // counts.
        if (e.fix == goal) break;
        // The heap has no way to lower an entry, so a better path is pushed as a new one and the
        // outdated one is skipped here.
        if (e.legs >= limit || e.g > g[e.fix] + kStaleEpsilon) continue;
        for (const AirwayEdge& edge : graph.edges[e.fix]) {
            const double tentative = e.g + edge.length_nm;
            if (tentative < g[edge.target]) {
                g[edge.target] = tentative;
                pred[edge.target] = Link{e.fix, &edge.airway};
                open.push_back(AirwayOpenEntry{tentative + to_goal(edge.target), tentative, edge.target, e.legs + 1});
                std::push_heap(open.begin(), open.end(), LargerF{});
            }
        }
    }

    // No link into the goal means it was not reached. With start and goal the same fix the route
    // is that one fix.
    if (goal != start && pred[goal].from == kNone) return {};
    std::vector<AirwayRouteLeg> route;
    // Every link leads to a fix of strictly smaller g, so the walk ends at the
    // start; the count bound only guards against a broken graph.
    for (std::uint32_t at = goal; at != start && route.size() < n; at = pred[at].from) {
        const AirwayFix& f = graph.fixes[at];
        route.push_back(AirwayRouteLeg{f.name, *pred[at].airway, f.latitude, f.longitude});
    }
    const AirwayFix& s = graph.fixes[start];
    route.push_back(AirwayRouteLeg{s.name, "DCT", s.latitude, s.longitude});
    std::reverse(route.begin(), route.end());
    return route;
}

Result<std::vector<AirwayRouteLeg>> find_airway_route(const std::filesystem::path& awy_file, double origin_lat,
                                                      double origin_lon, double dest_lat, double dest_lon,
                                                      std::size_t max_legs) {
    auto reader = FileLineReader::open(awy_file, 8 * 1024);
    if (!reader) return tl::unexpected(reader.error());
    const AirwayBox box = AirwayBox::around(origin_lat, origin_lon, dest_lat, dest_lon);
    AirwayGraph graph;
    std::string_view line;
    std::string decoded;
    while (reader->next(line)) {
        if (!is_valid_utf8(line)) {
            decoded = utf8_lossy(line);
            line = decoded;
        }
        graph.add_row(line, box);
    }
    // The loop also ends on a read error; without this test a route would come from a partly
    // filled graph.
    if (reader->error()) return tl::unexpected(*reader->error());
    return search_airway_route(graph, origin_lat, origin_lon, dest_lat, dest_lon, max_legs);
}

}  // namespace corvane
