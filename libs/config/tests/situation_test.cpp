#include "corvane/config/situation.hpp"

#include <gtest/gtest.h>

#include "corvane/testing/scratch_dir.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {


void expect_defaults(const Situation& s) {
    EXPECT_EQ(s.airport_icao, "KSEA");
    EXPECT_EQ(s.pos_x, 0.0f);
    EXPECT_EQ(s.pos_y, 0.0f);
    EXPECT_EQ(s.pos_z, 0.0f);
    EXPECT_EQ(s.quat_x, 0.0f);
    EXPECT_EQ(s.quat_y, 0.0f);
    EXPECT_EQ(s.quat_z, 0.0f);
    EXPECT_EQ(s.quat_w, 1.0f);
    EXPECT_EQ(s.vel_x, 0.0f);
    EXPECT_EQ(s.vel_y, 0.0f);
    EXPECT_EQ(s.vel_z, 0.0f);
    EXPECT_EQ(s.fuel_kg, 100.0f);
    EXPECT_EQ(s.time_of_day_hours, 10.5f);
    EXPECT_EQ(s.wind_speed_mps, 3.0f);
    EXPECT_EQ(s.wind_from_deg, 210.0f);
    EXPECT_TRUE(s.gear_down);
    EXPECT_EQ(s.flaps, 0.0f);
    EXPECT_FALSE(s.on_ground.has_value());
}

TEST(Situation, WritesTheGoldenText) {
    Situation s;
    s.airport_icao = "KBFI";
    s.pos_x = 12.5f;
    s.pos_y = -3.25f;
    s.pos_z = -1500.0f;
    s.quat_x = 0.1f;
    s.quat_y = -0.7071068f;
    s.quat_z = 0.0f;
    s.quat_w = 0.7f;
    s.vel_x = 1.0f;
    s.vel_y = -2.5f;
    s.vel_z = -51.4449f;
    s.fuel_kg = 143.276f;
    s.time_of_day_hours = 17.5f;
    s.wind_speed_mps = 6.0f;
    s.wind_from_deg = 275.25f;
    s.gear_down = false;
    s.flaps = 0.3333f;
    EXPECT_EQ(s.to_text(),
              "# Corvane Flight Situation Snapshot (.sit)\n"
              "airport_icao = \"KBFI\"\n"
              "pos_x = 12.500\n"
              "pos_y = -3.250\n"
              "pos_z = -1500.000\n"
              "quat_x = 0.100000\n"
              "quat_y = -0.707107\n"
              "quat_z = 0.000000\n"
              "quat_w = 0.700000\n"
              "vel_x = 1.000\n"
              "vel_y = -2.500\n"
              "vel_z = -51.445\n"
              "fuel_kg = 143.28\n"
              "time_of_day_hours = 17.50\n"
              "wind_speed_mps = 6.00\n"
              "wind_from_deg = 275.2\n"
              "gear_down = false\n"
              "flaps = 0.333\n");
}

// Whether the aircraft stood on the ground: a last line written only when
// known, so a file of the old eighteen lines reads as not saying.
TEST(Situation, OnGroundLineIsOptional) {
    Situation s;
    const std::string eighteen = s.to_text();
    for (const bool ground : {true, false}) {
        s.on_ground = ground;
        EXPECT_EQ(s.to_text(), eighteen + (ground ? "on_ground = true\n" : "on_ground = false\n"));
        const auto back = Situation::parse(s.to_text());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->on_ground, ground);
    }
    const auto old = Situation::parse(eighteen);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->on_ground.has_value());
    const auto odd = Situation::parse("on_ground = yes\n");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->on_ground, false);
}

Situation parsed(std::string_view text) {
    auto s = Situation::parse(text);
    EXPECT_TRUE(s) << s.error().text;
    return s ? *s : Situation{};
}

TEST(Situation, ParseDefaultsAndOddValues) {
    expect_defaults(parsed("# Corvane Flight Situation Snapshot (.sit)\n"));
    expect_defaults(parsed(""));
    expect_defaults(parsed("[situation]\nfuel_kg = lots\nunknown = 5\nPOS_X = 9\n"));

    const Situation a = parsed("gear_down = yes\nflaps = 1\nfuel_kg = 0\nquat_w = 0\n");
    EXPECT_FALSE(a.gear_down);
    EXPECT_EQ(a.flaps, 1.0f);
    EXPECT_EQ(a.fuel_kg, 0.0f);
    EXPECT_EQ(a.quat_w, 0.0f);    // the zero quaternion is taken as written
    EXPECT_EQ(a.quat_x, 0.0f);

    const Situation b = parsed(
        "  airport_icao  =  \"KPAE\"  \r\n"
        "pos_x = 1\npos_x = 2\n"  // the later line wins
        "gear_down = \"true\"\n"
        "# pos_y = 4\n"
        "pos_z=-7.5");
    EXPECT_EQ(b.airport_icao, "KPAE");
    EXPECT_EQ(b.pos_x, 2.0f);
    EXPECT_EQ(b.pos_y, 0.0f);
    EXPECT_EQ(b.pos_z, -7.5f);
    EXPECT_TRUE(b.gear_down);
}

// Hostile snapshots: one number outside what an aircraft's state can be
// refuses the whole file, naming the line and the key; the ends of each
// range are still taken. Position, speed, fuel and wind end where the flight
// model's own bounds do.
TEST(HostileFiles, SituationOutOfRangeIsRefusedWhole) {
    struct Case {
        const char* text;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"pos_y = 3.4e38\n", "line 1: pos_y 3.4e+38 is outside -1e+07..1e+07"},
        {"# c\npos_x = 1\npos_z = -1.0001e7\n", "line 3: pos_z -1.0001e+07 is outside -1e+07..1e+07"},
        {"vel_x = 3000.5\n", "line 1: vel_x 3000.5 is outside -3000..3000"},
        // Just past a limit: the digits that put it past, not the limit.
        {"# c\n\n\npos_y = 10000001\n", "line 4: pos_y 10000001 is outside -1e+07..1e+07"},
        {"pos_x = -10000001\n", "line 1: pos_x -10000001 is outside -1e+07..1e+07"},
        {"vel_x = 3000.0002\n", "line 1: vel_x 3000.0002 is outside -3000..3000"},
        {"vel_y = -3000.0002\n", "line 1: vel_y -3000.0002 is outside -3000..3000"},
        {"time_of_day_hours = 24.000002\n", "line 1: time_of_day_hours 24.000002 is outside 0..24"},
        {"wind_from_deg = -360.00003\n", "line 1: wind_from_deg -360.00003 is outside -360..360"},
        {"vel_z = -inf\n", "line 1: vel_z -inf is outside -3000..3000"},
        {"quat_w = nan\n", "line 1: quat_w nan is outside -16..16"},
        {"quat_y = 1e30\n", "line 1: quat_y 1e+30 is outside -16..16"},
        {"fuel_kg = -20\n", "line 1: fuel_kg -20 is outside 0..1e+06"},
        {"fuel_kg = 1.5e6\n", "line 1: fuel_kg 1.5e+06 is outside 0..1e+06"},
        {"time_of_day_hours = 1e30\n", "line 1: time_of_day_hours 1e+30 is outside 0..24"},
        {"time_of_day_hours = 24.01\n", "line 1: time_of_day_hours 24.01 is outside 0..24"},
        {"wind_speed_mps = -1\n", "line 1: wind_speed_mps -1 is outside 0..45"},
        {"wind_speed_mps = 45.5\n", "line 1: wind_speed_mps 45.5 is outside 0..45"},
        {"wind_from_deg = 720\n", "line 1: wind_from_deg 720 is outside -360..360"},
        {"flaps = 5\n", "line 1: flaps 5 is outside 0..1"},
        {"flaps = 1e34\n", "line 1: flaps 1e+34 is outside 0..1"},
        // A bad value is refused even when a later line would replace it.
        {"flaps = 2\nflaps = 0.5\n", "line 1: flaps 2 is outside 0..1"},
        // The ends of the ranges, and a word that is no number (skipped).
        {"pos_y = -10000000\npos_y = 10000000.000\ntime_of_day_hours = 24\nflaps = 0\nwind_from_deg = -360\n"
         "fuel_kg = 1000000\nvel_y = -3000\nwind_speed_mps = 45\nflaps = lots\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto s = Situation::parse(c.text);
        if (*c.error == '\0') {
            EXPECT_TRUE(s) << s.error().text;
        } else {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.error().text, c.error);
        }
    }
}

TEST(Situation, SaveAndLoadRoundTrip) {
    test::ScratchDir t;
    const fs::path path = t.path / "corvane" / "corvane.sit";
    Situation s;
    s.airport_icao = "CYVR";
    s.pos_x = 123.4567f;
    s.pos_y = 8.0004f;
    s.quat_y = 0.38268343f;
    s.quat_w = 0.92387953f;
    s.vel_z = -40.12345f;
    s.fuel_kg = 88.888f;
    s.wind_from_deg = 12.34f;
    s.flaps = 0.6666f;
    ASSERT_TRUE(s.save(path));  // creates the folder
    EXPECT_EQ(t.read("corvane/corvane.sit"), s.to_text());

    const auto back = Situation::load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->airport_icao, "CYVR");
    // Every float comes back rounded to the decimals of its line.
    EXPECT_EQ(back->pos_x, 123.457f);
    EXPECT_EQ(back->pos_y, 8.0f);
    EXPECT_EQ(back->quat_y, 0.382683f);
    EXPECT_EQ(back->quat_w, 0.923880f);
    EXPECT_EQ(back->vel_z, -40.123f);
    EXPECT_EQ(back->fuel_kg, 88.89f);
    EXPECT_EQ(back->wind_from_deg, 12.3f);
    EXPECT_EQ(back->flaps, 0.667f);
    EXPECT_EQ(back->gear_down, true);
    EXPECT_EQ(back->to_text(), s.to_text());
}

TEST(Situation, LoadErrorsAndSafeSaves) {
    test::ScratchDir t;
    EXPECT_FALSE(Situation::load(t.path / "missing.sit"));
    EXPECT_FALSE(Situation::load(t.path));
    t.write("bad.sit", "airport_icao = \"K\xff\"\n");
    EXPECT_FALSE(Situation::load(t.path / "bad.sit"));

    // A line break in the airport text cannot add lines of its own.
    Situation s;
    s.airport_icao = "KSEA\nfuel_kg = 1";
    const fs::path path = t.path / "a.sit";
    ASSERT_TRUE(s.save(path));
    const auto back = Situation::load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->airport_icao, "KSEAfuel_kg = 1");
    EXPECT_EQ(back->fuel_kg, 100.0f);

    // A failed save is reported and leaves the old file whole.
    fs::create_directories(t.path / "dir.sit" / "x");
    EXPECT_FALSE(s.save(t.path / "dir.sit"));
    EXPECT_EQ(t.read("a.sit"), s.to_text());
}

}  // namespace
}  // namespace corvane
