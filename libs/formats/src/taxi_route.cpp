// Taxi network queries of AptAirport: nearest node and A* routing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <queue>
#include <unordered_map>

#include "corvane/formats/apt_dat.hpp"

namespace corvane {

namespace {

constexpr double kMetresPerDegree = 111320.0;
constexpr float kRunwayCostFactor = 1.35f;
// An entry whose cost exceeds the node's best by more than this is stale.
constexpr float kStaleSlackM = 0.1f;

double degrees_to_radians(double deg) { return deg * std::numbers::pi / 180.0; }

// cos(latitude), never below 0.1 (NaN counts as below).
double east_scale(double lat_deg) {
    const double k = std::cos(degrees_to_radians(lat_deg));
    return k >= 0.1 ? k : 0.1;
}

// Key that orders floats like IEEE 754 totalOrder when compared as signed
// integers (negative values reversed, NaNs at the ends).
std::int32_t total_order_key(float f) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

struct Move {
    std::int32_t to = 0;
    float cost_m = 0.0f;
    const std::string* name = nullptr;  // the edge's name, owned by the airport
};

struct TaxiOpenEntry {
    float f = 0.0f;  // cost so far plus the straight-line estimate to the goal
    float g = 0.0f;  // cost so far
    std::int32_t id = 0;
};

// Orders the heap so that the smallest f comes out first.
struct LaterEntry {
    bool operator()(const TaxiOpenEntry& a, const TaxiOpenEntry& b) const {
        return total_order_key(a.f) > total_order_key(b.f);
    }
};

struct Predecessor {
    std::int32_t id = 0;
    const std::string* name = nullptr;
};

}  // namespace

float taxi_ground_distance_m(double lat_a, double lon_a, double lat_b, double lon_b) {
    const double east = (lon_b - lon_a) * kMetresPerDegree * east_scale(lat_a);
    const double north = (lat_b - lat_a) * kMetresPerDegree;
    return static_cast<float>(std::sqrt(east * east + north * north));
}

std::optional<std::int32_t> AptAirport::nearest_taxi_node(double lat, double lon) const {
    if (taxi_nodes.empty()) return std::nullopt;
    if (taxi_nodes.size() == 1) return taxi_nodes.front().id;
    const double k = east_scale(lat);
    const AptTaxiNode* best = nullptr;
    double best_d2 = 0.0;
    for (const AptTaxiNode& n : taxi_nodes) {
        const double dlat = n.lat - lat;
        const double dlon = (n.lon - lon) * k;
        const double d2 = dlat * dlat + dlon * dlon;
        if (!best || d2 < best_d2) {
            best = &n;
            best_d2 = d2;
        }
    }
    return best->id;
}

std::optional<TaxiRoute> AptAirport::taxi_route(std::int32_t start_id, std::int32_t goal_id) const {
    // Node index: the later of two nodes with one id wins.
    std::unordered_map<std::int32_t, const AptTaxiNode*> nodes;
    nodes.reserve(taxi_nodes.size());
    for (const AptTaxiNode& n : taxi_nodes) nodes[n.id] = &n;
    const auto start_it = nodes.find(start_id);
    const auto goal_it = nodes.find(goal_id);
    if (start_it == nodes.end() || goal_it == nodes.end()) return std::nullopt;
    const AptTaxiNode& goal = *goal_it->second;

    // Adjacency in edge order; a two-way edge adds the reverse move with the
    // same cost, so the cosine of both directions comes from `from`.
    std::unordered_map<std::int32_t, std::vector<Move>> adjacency;
    for (const AptTaxiEdge& e : taxi_edges) {
        const auto from = nodes.find(e.from);
        const auto to = nodes.find(e.to);
        if (from == nodes.end() || to == nodes.end()) continue;
        float cost = taxi_ground_distance_m(from->second->lat, from->second->lon, to->second->lat, to->second->lon);
        if (e.runway) cost *= kRunwayCostFactor;
        adjacency[e.from].push_back({e.to, cost, &e.name});
        if (!e.one_way) adjacency[e.to].push_back({e.from, cost, &e.name});
    }

    const auto estimate = [&](const AptTaxiNode& n) { return taxi_ground_distance_m(n.lat, n.lon, goal.lat, goal.lon); };

    std::unordered_map<std::int32_t, float> best;
    std::unordered_map<std::int32_t, Predecessor> pred;
    std::priority_queue<TaxiOpenEntry, std::vector<TaxiOpenEntry>, LaterEntry> open;
    best[start_id] = 0.0f;
    open.push({estimate(*start_it->second), 0.0f, start_id});

    while (!open.empty()) {
        const TaxiOpenEntry cur = open.top();
        open.pop();
        if (cur.id == goal_id) {
            TaxiRoute route;
            route.length_m = cur.g;
            route.node_ids.push_back(goal_id);
            std::vector<const std::string*> names;
            // Predecessor links only ever point to nodes of strictly lower
            // cost, so the walk ends at the start; the bound is a safety net.
            std::int32_t at = goal_id;
            for (std::size_t steps = 0; steps <= nodes.size(); ++steps) {
                const auto p = pred.find(at);
                if (p == pred.end()) break;
                route.node_ids.push_back(p->second.id);
                if (!p->second.name->empty()) names.push_back(p->second.name);
                at = p->second.id;
            }
            std::reverse(route.node_ids.begin(), route.node_ids.end());
            std::reverse(names.begin(), names.end());
            for (const std::string* n : names)
                if (route.names.empty() || route.names.back() != *n) route.names.push_back(*n);
            route.points.reserve(route.node_ids.size());
            for (std::int32_t id : route.node_ids) {
                const AptTaxiNode& n = *nodes.at(id);
                route.points.push_back({n.lat, n.lon});
            }
            return route;
        }
        const auto b = best.find(cur.id);
        if ((b != best.end() && cur.g > b->second + kStaleSlackM) || adjacency.empty()) continue;
        const auto moves = adjacency.find(cur.id);
        if (moves == adjacency.end()) continue;
        for (const Move& m : moves->second) {
            const float tentative = cur.g + m.cost_m;
            const auto nb = best.find(m.to);
            const float known = nb == best.end() ? std::numeric_limits<float>::infinity() : nb->second;
            if (!(tentative < known)) continue;
            best[m.to] = tentative;
            pred[m.to] = {cur.id, m.name};
            open.push({tentative + estimate(*nodes.at(m.to)), tentative, m.to});
        }
    }
    return std::nullopt;
}

}  // namespace corvane
