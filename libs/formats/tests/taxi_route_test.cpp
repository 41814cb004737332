#include <cmath>
#include <numbers>
#include <utility>

#include <gtest/gtest.h>

#include "corvane/formats/apt_dat.hpp"

using namespace corvane;

namespace {

// Nodes on a grid near 47° N; `dx`, `dy` in units of about 100 m.
AptTaxiNode node(std::int32_t id, double dy, double dx) {
    return AptTaxiNode{"both", "", 47.0 + dy * 0.0009, -122.0 + dx * 0.0013, id};
}

AptTaxiEdge edge(std::int32_t from, std::int32_t to, const char* name = "", bool one_way = false,
                 bool runway = false) {
    return AptTaxiEdge{name, from, to, one_way, runway};
}

float dist(const AptAirport& ap, std::int32_t a, std::int32_t b) {
    const AptTaxiNode* na = nullptr;
    const AptTaxiNode* nb = nullptr;
    for (const auto& n : ap.taxi_nodes) {
        if (n.id == a) na = &n;
        if (n.id == b) nb = &n;
    }
    return taxi_ground_distance_m(na->lat, na->lon, nb->lat, nb->lon);
}

}  // namespace

TEST(TaxiRoute, StartEqualsGoal) {
    AptAirport ap;
    ap.taxi_nodes = {node(1, 0, 0), node(2, 0, 1)};
    ap.taxi_edges = {edge(1, 2, "A")};
    const auto r = ap.taxi_route(2, 2);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->node_ids, std::vector<std::int32_t>{2});
    ASSERT_EQ(r->points.size(), 1u);
    EXPECT_DOUBLE_EQ(r->points[0].lon, ap.taxi_nodes[1].lon);
    EXPECT_TRUE(r->names.empty());
    EXPECT_EQ(r->length_m, 0.0f);
}

TEST(TaxiRoute, NoRoute) {
    AptAirport ap;
    // Two parts: 1-2 and 3-4; node 5 only reached through an edge to a
    // missing node, which is ignored entirely.
    ap.taxi_nodes = {node(1, 0, 0), node(2, 0, 1), node(3, 5, 0), node(4, 5, 1), node(5, 9, 9)};
    ap.taxi_edges = {edge(1, 2), edge(3, 4), edge(2, 99), edge(99, 5)};
    EXPECT_FALSE(ap.taxi_route(1, 4).has_value());
    EXPECT_FALSE(ap.taxi_route(1, 5).has_value());
    EXPECT_FALSE(ap.taxi_route(1, 99).has_value());
    EXPECT_FALSE(ap.taxi_route(99, 1).has_value());
    EXPECT_FALSE(AptAirport{}.taxi_route(1, 1).has_value());
    // No edges at all: only the trivial route.
    AptAirport lone;
    lone.taxi_nodes = {node(1, 0, 0), node(2, 0, 1)};
    EXPECT_FALSE(lone.taxi_route(1, 2).has_value());
    EXPECT_TRUE(lone.taxi_route(1, 1).has_value());
}

TEST(TaxiRoute, OneWayEdges) {
    // 1 -> 2 direct one way; the way back goes round through 3.
    AptAirport ap;
    ap.taxi_nodes = {node(1, 0, 0), node(2, 0, 2), node(3, 1, 1)};
    ap.taxi_edges = {edge(1, 2, "X", true), edge(2, 3, "Y"), edge(3, 1, "Z")};
    const auto fwd = ap.taxi_route(1, 2);
    ASSERT_TRUE(fwd.has_value());
    EXPECT_EQ(fwd->node_ids, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(fwd->names, std::vector<std::string>{"X"});
    const auto back = ap.taxi_route(2, 1);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->node_ids, (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(back->names, (std::vector<std::string>{"Y", "Z"}));
    EXPECT_FLOAT_EQ(back->length_m, dist(ap, 2, 3) + dist(ap, 3, 1));

    // Without the way round, nothing.
    ap.taxi_edges.pop_back();
    EXPECT_FALSE(ap.taxi_route(2, 1).has_value());
}

TEST(TaxiRoute, RunwayEdgesCostMore) {
    // Two ways of equal straight length from 1 to 4: over 2 along a runway,
    // over 3 along taxiways. The taxiways win.
    AptAirport ap;
    ap.taxi_nodes = {node(1, 0, 0), node(2, 1, 1), node(3, -1, 1), node(4, 0, 2)};
    ap.taxi_edges = {edge(1, 2, "RWY", false, true), edge(2, 4, "RWY", false, true), edge(1, 3, "B"),
                     edge(3, 4, "C")};
    const auto r = ap.taxi_route(1, 4);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->node_ids, (std::vector<std::int32_t>{1, 3, 4}));
    EXPECT_EQ(r->names, (std::vector<std::string>{"B", "C"}));

    // With the taxiways gone the runway is taken, at 1.35 times its length.
    ap.taxi_edges.resize(2);
    const auto rwy = ap.taxi_route(1, 4);
    ASSERT_TRUE(rwy.has_value());
    EXPECT_EQ(rwy->node_ids, (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(rwy->names, std::vector<std::string>{"RWY"});
    EXPECT_FLOAT_EQ(rwy->length_m, dist(ap, 1, 2) * 1.35f + dist(ap, 2, 4) * 1.35f);
    // A runway one and a half times shorter than the detour still loses.
    AptAirport close;
    close.taxi_nodes = {node(1, 0, 0), node(2, 0, 3), node(3, 1.2, 1.5)};
    close.taxi_edges = {edge(1, 2, "R", false, true), edge(1, 3, "T"), edge(3, 2, "T")};
    ASSERT_LT(dist(close, 1, 3) + dist(close, 3, 2), dist(close, 1, 2) * 1.35f);
    EXPECT_EQ(close.taxi_route(1, 2)->node_ids, (std::vector<std::int32_t>{1, 3, 2}));
}

TEST(TaxiRoute, EdgeNames) {
    struct Case {
        const char* what;
        std::vector<const char*> edge_names;  // along the chain 1-2-3-4-5
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"repeats merged", {"A", "A", "B", "B"}, {"A", "B"}},
        {"returning name kept", {"A", "B", "A", "A"}, {"A", "B", "A"}},
        {"empty names skipped", {"", "A", "", "A"}, {"A"}},
        {"no names", {"", "", "", ""}, {}},
        {"byte comparison", {"a", "A", "A ", "A"}, {"a", "A", "A ", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AptAirport ap;
        for (int i = 1; i <= 5; ++i) ap.taxi_nodes.push_back(node(i, 0, i));
        for (int i = 0; i < 4; ++i) ap.taxi_edges.push_back(edge(i + 1, i + 2, c.edge_names[i]));
        const auto r = ap.taxi_route(1, 5);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->names, c.names);
        EXPECT_EQ(r->node_ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
        ASSERT_EQ(r->points.size(), 5u);
        EXPECT_DOUBLE_EQ(r->points[3].lon, ap.taxi_nodes[3].lon);
    }
}

TEST(TaxiRoute, ShortestOfSeveralWays) {
    // A ladder: the route follows the straight rail, not the rungs.
    AptAirport ap;
    for (int i = 0; i < 6; ++i) {
        ap.taxi_nodes.push_back(node(10 + i, 0, i));
        ap.taxi_nodes.push_back(node(20 + i, 1, i));
        ap.taxi_edges.push_back(edge(10 + i, 20 + i, "rung"));
        if (i > 0) {
            ap.taxi_edges.push_back(edge(10 + i - 1, 10 + i, "low"));
            ap.taxi_edges.push_back(edge(20 + i - 1, 20 + i, "high"));
        }
    }
    const auto r = ap.taxi_route(20, 15);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->node_ids.size(), 7u);
    EXPECT_NEAR(r->length_m, dist(ap, 20, 10) + dist(ap, 10, 15), 0.01f);
}

TEST(TaxiRoute, DuplicateIdsLaterNodeWins) {
    AptAirport ap;
    ap.taxi_nodes = {node(1, 0, 0), node(2, 0, 1), node(2, 0, 3)};
    ap.taxi_edges = {edge(1, 2, "A")};
    const auto r = ap.taxi_route(1, 2);
    ASSERT_TRUE(r.has_value());
    EXPECT_DOUBLE_EQ(r->points[1].lon, ap.taxi_nodes[2].lon);
    EXPECT_FLOAT_EQ(r->length_m, taxi_ground_distance_m(ap.taxi_nodes[0].lat, ap.taxi_nodes[0].lon,
                                                        ap.taxi_nodes[2].lat, ap.taxi_nodes[2].lon));
}

TEST(TaxiRoute, GroundDistance) {
    // One degree of latitude is 111320 m; east is scaled by cos(latitude of
    // the first point), but never by less than 0.1 near the poles.
    EXPECT_FLOAT_EQ(taxi_ground_distance_m(0, 0, 1, 0), 111320.0f);
    EXPECT_FLOAT_EQ(taxi_ground_distance_m(60, 0, 60, 1), static_cast<float>(111320.0 * std::cos(std::numbers::pi / 3)));
    EXPECT_FLOAT_EQ(taxi_ground_distance_m(89.9, 10, 89.9, 11), 11132.0f);
    EXPECT_FLOAT_EQ(taxi_ground_distance_m(-89.9, 10, -89.9, 9), 11132.0f);
    // The cosine comes from the first point only.
    EXPECT_NE(taxi_ground_distance_m(0, 0, 60, 1), taxi_ground_distance_m(60, 1, 0, 0));
}

TEST(TaxiRoute, NearestNode) {
    AptAirport ap;
    EXPECT_FALSE(ap.nearest_taxi_node(47, -122).has_value());
    ap.taxi_nodes = {node(7, 0, 0)};
    EXPECT_EQ(ap.nearest_taxi_node(-10, 100), 7);
    ap.taxi_nodes = {node(3, 0, 2), node(1, 0, 0), node(2, 0, 1)};
    EXPECT_EQ(ap.nearest_taxi_node(47.0, -122.0 + 0.0013 * 0.9), 2);
    EXPECT_EQ(ap.nearest_taxi_node(47.0, -122.0 - 1.0), 1);
    // Exactly between two nodes: the one listed first.
    ap.taxi_nodes = {AptTaxiNode{"both", "", 0.0, 1.0, 5}, AptTaxiNode{"both", "", 0.0, 0.0, 4}};
    EXPECT_EQ(ap.nearest_taxi_node(0.0, 0.5), 5);
    std::swap(ap.taxi_nodes[0], ap.taxi_nodes[1]);
    EXPECT_EQ(ap.nearest_taxi_node(0.0, 0.5), 4);
    // Longitude counts less at high latitude: at 80° a degree east is closer
    // than half a degree north.
    ap.taxi_nodes = {AptTaxiNode{"both", "", 80.5, 0.0, 1}, AptTaxiNode{"both", "", 80.0, 1.0, 2}};
    EXPECT_EQ(ap.nearest_taxi_node(80.0, 0.0), 2);
}
