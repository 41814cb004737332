#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/awy_dat.hpp"
#include "corvane/testing/scratch_dir.hpp"

using namespace corvane;

namespace {

std::string row(const char* a, double lat_a, double lon_a, const char* b, double lat_b, double lon_b,
                const char* airway) {
    return fmt::format("{} {:.6f} {:.6f} {} {:.6f} {:.6f} 1 30 180 {}\n", a, lat_a, lon_a, b, lat_b, lon_b, airway);
}

// A single line of `count` + 1 fixes F00, F01, ... along 47 N, 0.05 degrees
// apart, each segment on airway "A<n>".
std::string chain(int count) {
    std::string text = "I\n640 Version - test\n\n";
    for (int i = 0; i < count; ++i) {
        const std::string a = fmt::format("F{:02d}", i), b = fmt::format("F{:02d}", i + 1);
        text += row(a.c_str(), 47.0, -122.0 + 0.05 * i, b.c_str(), 47.0, -122.0 + 0.05 * (i + 1),
                    fmt::format("A{}", i).c_str());
    }
    return text + "99\n";
}

std::vector<AirwayRouteLeg> route_in(const std::string& text, double olat, double olon, double dlat, double dlon,
                                     std::size_t max_legs = 24) {
    const AirwayGraph g = parse_awy_dat(text, AirwayBox::around(olat, olon, dlat, dlon));
    return search_airway_route(g, olat, olon, dlat, dlon, max_legs);
}

std::vector<std::string> fixes_of(const std::vector<AirwayRouteLeg>& legs) {
    std::vector<std::string> out;
    for (const auto& l : legs) out.push_back(l.fix);
    return out;
}
std::vector<std::string> airways_of(const std::vector<AirwayRouteLeg>& legs) {
    std::vector<std::string> out;
    for (const auto& l : legs) out.push_back(l.airway);
    return out;
}

}  // namespace

TEST(AwyDat, Distance) {
    EXPECT_NEAR(airway_distance_nm(47.0, -122.0, 48.0, -122.0), 60.04, 0.01);  // one degree of latitude
    EXPECT_DOUBLE_EQ(airway_distance_nm(47.0, -122.0, 47.0, -122.0), 0.0);
    EXPECT_NEAR(airway_distance_nm(0.0, 0.0, 0.0, 180.0), 6880.13 * std::asin(1.0), 1e-6);
    EXPECT_FALSE(std::isnan(airway_distance_nm(10.0, 20.0, -10.0, -160.0)));  // antipodal
}

TEST(AwyDat, RowsAndBox) {
    struct Case {
        const char* name;
        std::string line;
        bool added;
    };
    const AirwayBox box = AirwayBox::around(47.0, -122.0, 47.5, -121.5);
    const std::vector<Case> cases = {
        {"plain row", "AAAAA 47.0 -122.0 BBBBB 47.2 -121.8 1 30 180 V1", true},
        {"words after the tenth ignored", "AAAAA 47.0 -122.0 BBBBB 47.2 -121.8 1 30 180 V1 extra", true},
        {"nine words", "AAAAA 47.0 -122.0 BBBBB 47.2 -121.8 1 30 180", false},
        {"coordinate not a number", "AAAAA 47.0 x BBBBB 47.2 -121.8 1 30 180 V1", false},
        {"nan coordinate", "AAAAA nan -122.0 BBBBB 47.2 -121.8 1 30 180 V1", false},
        {"one end 2.6 south", "AAAAA 44.4 -122.0 BBBBB 47.2 -121.8 1 30 180 V1", false},
        {"on the south bound", "AAAAA 44.5 -122.0 BBBBB 47.2 -121.8 1 30 180 V1", true},
        {"on the east bound", "AAAAA 47.0 -118.0 BBBBB 47.2 -121.8 1 30 180 V1", true},
        {"beyond the west bound", "AAAAA 47.0 -125.6 BBBBB 47.2 -121.8 1 30 180 V1", false},
        {"header", "640 Version - data cycle 2401, build 1, metadata AwyXP1100.", false},
        {"end line", "99", false},
    };
    for (const auto& c : cases) {
        AirwayGraph g;
        EXPECT_EQ(g.add_row(c.line, box), c.added) << c.name;
        EXPECT_EQ(g.fixes.size(), c.added ? 2u : 0u) << c.name;
    }
}

TEST(AwyDat, GraphFixesByNameAndPositionParallelEdgesAndMinimumLength) {
    // A name met again within 1 nm is the same fix and keeps its first
    // position; 49 nm away it is another fix of the same name.
    const std::string text = row("AAAAA", 47.0, -122.0, "BBBBB", 47.0 + 0.1 / 60.0, -122.0, "V1") +
                             row("AAAAA", 47.0 + 0.5 / 60.0, -122.0, "BBBBB", 47.0 + 0.1 / 60.0, -122.0, "V2") +
                             row("BBBBB", 47.0, -122.0, "CCCCC", 47.0, -121.5, "J9") +
                             row("AAAAA", 47.5, -121.0, "CCCCC", 47.0, -121.5, "J10");
    const AirwayGraph g = parse_awy_dat(text, AirwayBox::around(47.0, -122.0, 47.0, -121.5));
    ASSERT_EQ(g.fixes.size(), 4u);
    EXPECT_DOUBLE_EQ(g.fixes[0].latitude, 47.0);
    EXPECT_DOUBLE_EQ(g.fixes[0].longitude, -122.0);  // not moved by the second row
    EXPECT_NEAR(g.fixes[1].latitude, 47.0 + 0.1 / 60.0, 1e-6);
    EXPECT_EQ(g.fixes[3].name, "AAAAA");
    EXPECT_DOUBLE_EQ(g.fixes[3].latitude, 47.5);
    ASSERT_EQ(g.edges[0].size(), 2u);  // both rows between A and B are kept
    EXPECT_DOUBLE_EQ(g.edges[0][0].length_nm, 0.5);
    EXPECT_EQ(g.edges[0][0].airway, "V1");
    EXPECT_EQ(g.edges[0][1].airway, "V2");
    ASSERT_EQ(g.edges[1].size(), 3u);
    EXPECT_EQ(g.edges[1][0].target, 0u);
    EXPECT_EQ(g.edges[1][2].target, 2u);
    ASSERT_EQ(g.edges[2].size(), 2u);
    EXPECT_EQ(g.edges[2][0].airway, "J9");
    EXPECT_EQ(g.edges[2][1].target, 3u);
    ASSERT_EQ(g.edges[3].size(), 1u);
    EXPECT_EQ(g.edges[3][0].airway, "J10");
}

TEST(AwyDat, SameNameFarApartIsNoShortcut) {
    // Two beacons named ABC 160 nm apart, one by each end. Known by name
    // alone they were one node, and the route jumped from one to the other
    // in two short legs; the real way goes over MID.
    const std::string text = row("START", 47.0, -122.0, "ABC", 47.0, -121.9, "V1") +
                             row("ABC", 47.0, -118.1, "GOAL", 47.0, -118.0, "V2") +
                             row("START", 47.0, -122.0, "MID", 47.5, -120.0, "V3") +
                             row("MID", 47.5, -120.0, "GOAL", 47.0, -118.0, "V4");
    const auto legs = route_in(text, 47.0, -122.0, 47.0, -118.0);
    EXPECT_EQ(fixes_of(legs), (std::vector<std::string>{"START", "MID", "GOAL"}));
    EXPECT_EQ(airways_of(legs), (std::vector<std::string>{"DCT", "V3", "V4"}));
    // Without the way over MID the two beacons do not connect.
    const std::string cut = row("START", 47.0, -122.0, "ABC", 47.0, -121.9, "V1") +
                            row("ABC", 47.0, -118.1, "GOAL", 47.0, -118.0, "V2");
    EXPECT_TRUE(route_in(cut, 47.0, -122.0, 47.0, -118.0).empty());
}

TEST(AwyDat, RouteBeginsWithTheDirectLegAndNamesAirways) {
    // Two ways from WEST to EAST: over NORTH (V10, V11) or the longer way over SOUTH (V20, V21).
    const std::string text = row("WEST", 47.0, -122.5, "NORTH", 47.3, -122.0, "V10") +
                             row("NORTH", 47.3, -122.0, "EAST", 47.0, -121.5, "V11") +
                             row("WEST", 47.0, -122.5, "SOUTH", 46.0, -122.0, "V20") +
                             row("SOUTH", 46.0, -122.0, "EAST", 47.0, -121.5, "V21");
    const auto legs = route_in(text, 47.01, -122.51, 46.99, -121.49);
    EXPECT_EQ(fixes_of(legs), (std::vector<std::string>{"WEST", "NORTH", "EAST"}));
    EXPECT_EQ(airways_of(legs), (std::vector<std::string>{"DCT", "V10", "V11"}));
    ASSERT_EQ(legs.size(), 3u);
    EXPECT_DOUBLE_EQ(legs[1].latitude, 47.3);
    EXPECT_DOUBLE_EQ(legs[1].longitude, -122.0);

    // The reverse direction names the same segments.
    const auto back = route_in(text, 47.0, -121.5, 47.0, -122.5);
    EXPECT_EQ(fixes_of(back), (std::vector<std::string>{"EAST", "NORTH", "WEST"}));
    EXPECT_EQ(airways_of(back), (std::vector<std::string>{"DCT", "V11", "V10"}));
}

TEST(AwyDat, SingleFixUnreachableAndEmpty) {
    const std::string text = row("AAAAA", 47.0, -122.0, "BBBBB", 47.5, -122.0, "V1") +
                             row("CCCCC", 47.0, -121.0, "DDDDD", 47.5, -121.0, "V2");
    // Origin and destination nearest the same fix.
    const auto same = route_in(text, 47.01, -122.0, 46.99, -122.0);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].fix, "AAAAA");
    EXPECT_EQ(same[0].airway, "DCT");
    // No connection between the two airways.
    EXPECT_TRUE(route_in(text, 47.0, -122.0, 47.5, -121.0).empty());
    // Nothing in the box.
    EXPECT_TRUE(route_in(text, 10.0, 10.0, 10.5, 10.5).empty());
    EXPECT_TRUE(route_in("", 47.0, -122.0, 47.5, -121.0).empty());
    // A position that is not a number finds no route.
    const AirwayGraph g = parse_awy_dat(text, AirwayBox::around(47.0, -122.0, 47.5, -121.0));
    EXPECT_TRUE(search_airway_route(g, NAN, -122.0, 47.5, -121.0, 24).empty());
}

TEST(AwyDat, EqualDistancesPickTheFirstFix) {
    // TWIN1 and TWIN2 lie at the same point; the origin is nearest both.
    const std::string text = row("TWIN1", 47.0, -122.0, "FAR", 47.5, -122.0, "V1") +
                             row("TWIN2", 47.0, -122.0, "FAR", 47.5, -122.0, "V2");
    const auto legs = route_in(text, 46.9, -122.0, 47.5, -122.0);
    EXPECT_EQ(fixes_of(legs), (std::vector<std::string>{"TWIN1", "FAR"}));
    EXPECT_EQ(airways_of(legs), (std::vector<std::string>{"DCT", "V1"}));
}

TEST(AwyDat, LegLimit) {
    struct Case {
        int chain_legs;
        std::size_t max_legs;
        std::size_t route_fixes;  // 0: no route
    };
    const std::vector<Case> cases = {
        {25, 24, 0}, {24, 24, 25}, {25, 25, 26}, {2, 1, 3}, {3, 1, 0}, {2, 0, 3}, {3, 2, 0}, {3, 3, 4},
    };
    for (const auto& c : cases) {
        const double dest_lon = -122.0 + 0.05 * c.chain_legs;
        const auto legs = route_in(chain(c.chain_legs), 47.0, -122.0, 47.0, dest_lon, c.max_legs);
        EXPECT_EQ(legs.size(), c.route_fixes) << c.chain_legs << " legs, limit " << c.max_legs;
        if (!legs.empty()) {
            EXPECT_EQ(legs.front().fix, "F00");
            EXPECT_EQ(legs.back().airway, fmt::format("A{}", c.chain_legs - 1));
        }
    }
}

TEST(AwyDat, FindRouteReadsTheFile) {
    test::ScratchDir dir;
    EXPECT_FALSE(find_airway_route(dir.path / "earth_awy.dat", 47.0, -122.0, 47.0, -121.0, 24));

    std::string text = chain(4);
    text += "BAD\xff 47.1 -121.8 F04 47.0 -121.8 1 30 180 V\xfe\n";  // invalid UTF-8 in the names
    const auto file = dir.write("earth_awy.dat", text);
    const auto legs = find_airway_route(file, 47.0, -122.0, 47.0, -121.8, 24);
    ASSERT_TRUE(legs);
    EXPECT_EQ(fixes_of(*legs), (std::vector<std::string>{"F00", "F01", "F02", "F03", "F04"}));

    const auto odd = find_airway_route(file, 47.0, -121.8, 47.1, -121.8, 24);
    ASSERT_TRUE(odd);
    EXPECT_EQ(fixes_of(*odd), (std::vector<std::string>{"F04", "BAD\xEF\xBF\xBD"}));
    EXPECT_EQ(airways_of(*odd), (std::vector<std::string>{"DCT", "V\xEF\xBF\xBD"}));
}

TEST(AwyDat, DemoAirwaysConnectAroundTheAirport) {
    const std::filesystem::path file = std::filesystem::path(CORVANE_DEMO_DIR) / "Resources/default data/earth_awy.dat";
    // From just north of the demo field to the south-east corner of the area.
    const auto legs = find_airway_route(file, 47.6, -122.35, 47.05, -121.6, 24);
    ASSERT_TRUE(legs) << legs.error().text;
    ASSERT_GE(legs->size(), 3u);
    EXPECT_EQ(legs->front().airway, "DCT");
    for (const auto& l : *legs) {
        EXPECT_GE(l.latitude, 47.0);
        EXPECT_LE(l.latitude, 48.0);
        EXPECT_GE(l.longitude, -123.0);
        EXPECT_LE(l.longitude, -121.5);
    }
}
