#include "corvane/config/builtin_tables.hpp"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(BuiltinTables, SettingsAndDataOutputChannels) {
    const SettingsState s = data_output_channels();
    struct Row {
        const char* description;
        std::uint16_t channel;
        bool cockpit, disk, graph, network;
    };
    const Row rows[] = {
        {"Frame rate", 0, true, false, true, false},
        {"Speeds (Vind, Vtrue, Vgnd)", 3, true, true, false, false},
        {"Mach, VVI, G-load", 4, true, false, false, false},
        {"Pitch, roll, & headings", 17, true, true, false, true},
        {"Latitude, longitude, & altitude", 20, true, true, false, true},
        {"Loc, vel, dist traveled", 21, false, false, false, false},
        {"Engine N1 / RPM", 37, true, false, true, false},
        {"Fuel flow & EGT", 45, false, false, false, false},
        {"Fuel weights & CG", 62, false, false, false, false},
        {"Atmosphere: weather & wind", 132, false, false, false, false},
    };
    ASSERT_EQ(s.channels.size(), std::size(rows));
    for (std::size_t i = 0; i < s.channels.size(); ++i) {
        const DataOutputChannel& c = s.channels[i];
        EXPECT_EQ(c.description, rows[i].description);
        EXPECT_EQ(c.channel_number, rows[i].channel);
        EXPECT_EQ(c.show_in_cockpit, rows[i].cockpit) << i;
        EXPECT_EQ(c.write_to_disk, rows[i].disk) << i;
        EXPECT_EQ(c.data_graph, rows[i].graph) << i;
        EXPECT_EQ(c.network_udp, rows[i].network) << i;
    }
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

TEST(BuiltinTables, Airports) {
    const AirportSelectState s = builtin_airports();
    struct Row {
        const char* icao;
        const char* name;
        std::vector<std::string> ends;
        float elevation_ft;
    };
    const Row rows[] = {
        {"KSEA", "Seattle Tacoma Intl", {"16L", "16C", "16R", "34L", "34C", "34R"}, 433.0f},
        {"KBFI", "Boeing Field / King County Intl", {"14R", "32L", "14L", "32R"}, 21.0f},
        {"KPAE", "Snohomish County / Paine Field", {"16R", "34L", "16L", "34R"}, 606.0f},
        {"KRNT", "Renton Municipal", {"16", "34"}, 32.0f},
        {"KPDX", "Portland Intl", {"10R", "28L", "10L", "28R"}, 31.0f},
        {"CYVR", "Vancouver Intl", {"08L", "26R", "08R", "26L"}, 14.0f},
    };
    ASSERT_EQ(s.airports.size(), std::size(rows));
    for (std::size_t i = 0; i < s.airports.size(); ++i) {
        EXPECT_EQ(s.airports[i].icao, rows[i].icao);
        EXPECT_EQ(s.airports[i].name, rows[i].name);
        EXPECT_EQ(s.airports[i].runway_ends, rows[i].ends);
        EXPECT_EQ(s.airports[i].elevation_ft, rows[i].elevation_ft);
    }
    // The selector starts on KSEA, runway end 16L, 3 nm final.
    EXPECT_TRUE(s.search_text.empty());
    EXPECT_EQ(s.selected_airport, 0u);
    EXPECT_EQ(s.airports[s.selected_airport].runway_ends[s.selected_runway], "16L");
    EXPECT_EQ(kStartPositionNames[s.start_position], "3 nm Final Approach (ILS)");
}

}  // namespace
}  // namespace corvane
