/*
 * Pins down the fixed data the program starts with: the data output channels with their settings,
 * the quick flight defaults, and the airports with the selector's starting choice. The tests call
 * a builder function or default-construct a struct, then read the returned value without changing
 * it. Rules that hold for a whole table are checked row by row, and a few spot rows are compared
 * with literal values. The selector's indexes are checked by looking them up in their tables, so
 * reordering a table can break a test even when no row changed.
 */
#include "corvane/config/builtin_tables.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(BuiltinTables, SettingsAndDataOutputChannels) {
    const SettingsState s = data_output_channels();
    // Ten channels, named, in ascending channel order.
    ASSERT_EQ(s.channels.size(), 10u);
    // The strict comparison rejects duplicate channel numbers as well as wrong order. The first
    // row has no predecessor, hence the guard on i.
    for (std::size_t i = 0; i < s.channels.size(); ++i) {
        EXPECT_FALSE(s.channels[i].description.empty()) << i;
        if (i > 0) {
            EXPECT_LT(s.channels[i - 1].channel_number, s.channels[i].channel_number) << i;
        }
    }
    // Spot rows: the first, one sent over the network, the last.
    const auto flags = [](const DataOutputChannel& c) {
        // The array order is cockpit, disk, graph, network, so {true, true, false, true} below
        // means everything except the graph.
        return std::array<bool, 4>{c.show_in_cockpit, c.write_to_disk, c.data_graph, c.network_udp};
    };
    EXPECT_EQ(s.channels.front().description, "Frame rate");
    EXPECT_EQ(s.channels.front().channel_number, 0u);
    EXPECT_EQ(flags(s.channels.front()), (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(s.channels[3].description, "Pitch, roll, & headings");
    EXPECT_EQ(s.channels[3].channel_number, 17u);
    EXPECT_EQ(flags(s.channels[3]), (std::array<bool, 4>{true, true, false, true}));
    EXPECT_EQ(s.channels.back().description, "Atmosphere: weather & wind");
    EXPECT_EQ(s.channels.back().channel_number, 132u);
    EXPECT_EQ(flags(s.channels.back()), (std::array<bool, 4>{false, false, false, false}));

    EXPECT_TRUE(s.data_output_search.empty());
    EXPECT_EQ(s.lateral_fov_deg, 68.0f);
    EXPECT_EQ(s.master_volume, 0.85f);
    EXPECT_TRUE(s.draw_scenery_shadows);
    EXPECT_TRUE(s.draw_parked_aircraft);
    EXPECT_EQ(s.settings_tab, 2);
    EXPECT_EQ(s.visual_effects, 4);
    EXPECT_EQ(s.texture_quality, 4);
    EXPECT_EQ(s.antialiasing, 2);
    EXPECT_EQ(s.world_objects, 3);
    EXPECT_EQ(s.reflection_detail, 2);
}

TEST(BuiltinTables, QuickFlightDefaults) {
    const QuickFlightSetup q;
    EXPECT_EQ(q.airport_code, "KSEA");
    EXPECT_EQ(q.aircraft_name, "Cessna 172SP Skyhawk");
    EXPECT_EQ(q.weather_preset, 1u);
    EXPECT_EQ(q.time_preset, 1u);
}

// The runway end at the other end of the same strip: heading + 18 (mod 36),
// L and R swapped.
std::string reciprocal_end(const std::string& end) {
    // Expects two leading digits; std::stoi throws if the text does not start with a number.
    const int heading = std::stoi(end.substr(0, 2));
    // Adding 17 before the modulo and 1 after it keeps the result in 1..36, never 0: 16 gives 34,
    // 34 gives 16, 18 gives 36 and 36 gives 18. The two-digit padding matters because the result
    // is compared as text.
    std::string out = fmt::format("{:02}", (heading + 17) % 36 + 1);
    // A suffix other than L or R is kept, and a plain designator gets none: "16L" becomes "34R",
    // "16" becomes "34".
    if (end.size() > 2) out += end[2] == 'L' ? 'R' : end[2] == 'R' ? 'L' : end[2];
    return out;
}

TEST(BuiltinTables, Airports) {
    const AirportSelectState s = builtin_airports();
    // Six airports, each a distinct ICAO of four capitals, with runways whose
    // both ends are listed.
    ASSERT_EQ(s.airports.size(), 6u);
    std::set<std::string> icaos;
    for (const BuiltinAirport& a : s.airports) {
        // Adds the airport code to failures in this loop, since the checks below do not print it
        // themselves.
        SCOPED_TRACE(a.icao);
        // insert reports false in second when the code is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(icaos.insert(a.icao).second);
        ASSERT_EQ(a.icao.size(), 4u);
        EXPECT_TRUE(std::all_of(a.icao.begin(), a.icao.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
        EXPECT_FALSE(a.name.empty());
        ASSERT_FALSE(a.runway_ends.empty());
        EXPECT_EQ(a.runway_ends.size() % 2, 0u);
        for (const std::string& end : a.runway_ends) {
            EXPECT_NE(std::find(a.runway_ends.begin(), a.runway_ends.end(), reciprocal_end(end)),
                      a.runway_ends.end())
                << end;
        }
    }
    // Spot rows: the first, one with plain designators, the last.
    EXPECT_EQ(s.airports.front().icao, "KSEA");
    EXPECT_EQ(s.airports.front().name, "Seattle Tacoma Intl");
    EXPECT_EQ(s.airports.front().elevation_ft, 433.0f);
    EXPECT_EQ(s.airports[3].icao, "KRNT");
    EXPECT_EQ(s.airports[3].runway_ends, (std::vector<std::string>{"16", "34"}));
    EXPECT_EQ(s.airports.back().icao, "CYVR");
    EXPECT_EQ(s.airports.back().name, "Vancouver Intl");
    EXPECT_EQ(s.airports.back().elevation_ft, 14.0f);

    // The selector starts on KSEA, runway end 16L, 3 nm final.
    EXPECT_TRUE(s.search_text.empty());
    EXPECT_EQ(s.selected_airport, 0u);
    // selected_runway indexes the selected airport's own runway_ends, so its meaning depends on
    // selected_airport and on the order of that list.
    EXPECT_EQ(s.airports[s.selected_airport].runway_ends[s.selected_runway], "16L");
    EXPECT_EQ(kStartPositionNames[s.start_position], "3 nm Final Approach (ILS)");
}

}  // namespace
}  // namespace corvane
