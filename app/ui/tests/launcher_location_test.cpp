// The launcher's location section: the start buttons there are (always
// the runway and air starts, at most 16 gates), the runway and gate starts,
// and the ICAO field with its quick airports.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/launcher.hpp"
#include "launcher_test_support.hpp"

namespace corvane {
namespace {

// These tests read a click's effect in different places: the probe's items show which buttons are
// drawn, the flight model and controls show a runway or gate start, and the returned UiRequests
// show an airport change. A start moves the aircraft at once, while an airport is only asked for.
// The scene's runways and gates are filled in before the passes, because the buttons are drawn
// from them.
constexpr const char* kAirStarts[] = {"Active RWY", "Final ILS (3 NM)", "Cruise 5,000 ft"};

// The start buttons of the last pass, in order.
std::vector<std::string> start_buttons(const UiProbe& probe) {
    std::vector<std::string> shown;
    for (const UiProbeItem& item : probe.items()) {
        // The fixed starts are known by their whole label. A gate's label is whatever name the
        // scene gives it, so gates are told by the "##gate_" part of their id instead.
        const bool air = std::find(std::begin(kAirStarts), std::end(kAirStarts), item.label) != std::end(kAirStarts);
        if (air || item.id_label.find("##gate_") != std::string::npos) shown.push_back(item.label);
    }
    return shown;
}

TEST(LauncherLocation, TheRunwayAndAirStartsAlwaysShowThenTheFirstSixteenGates) {
    struct Case {
        int gates;
        int buttons_for_gates;
    };
    // No gates, fewer than the limit and more than the limit: with 20 gates the buttons end at
    // "Gate 16".
    for (const Case c : {Case{0, 0}, Case{5, 5}, Case{20, 16}}) {
        SCOPED_TRACE(c.gates);
        test::ScratchDir dir;
        App app = test::launcher_test_app(dir.path);
        app.scene.start_locations = test::test_gates(c.gates);
        test::UiDriver ui(app);
        ui.passes(2);
        // The vectors are compared in order as well as in content: the three fixed starts first,
        // then the gates as the scene lists them. 5 gates make 8 entries, 20 gates make 19.
        std::vector<std::string> want(std::begin(kAirStarts), std::end(kAirStarts));
        for (int i = 1; i <= c.buttons_for_gates; ++i) want.push_back(fmt::format("Gate {:02}", i));
        EXPECT_EQ(start_buttons(ui.probe()), want);
    }
}

TEST(LauncherLocation, ActiveRunwayPlacesThirtyFiveMetresAlongRunwayOneWithTheBrakeReleased) {
    struct Case {
        Vec3 end_1;
        float heading_rad;
        float x, z;  // expected
        float heading_deg;
    };
    // With x east and z south, going north lowers z: 200 - 35 = 165, and x stays 100. Going east
    // raises x instead: 0 + 35 = 35, and z stays 0.
    const Case cases[] = {
        {Vec3{100.0f, 0.0f, 200.0f}, 0.0f, 100.0f, 165.0f, 0.0f},                    // north
        {Vec3{0.0f, 0.0f, 0.0f}, 0.5f * std::numbers::pi_v<float>, 35.0f, 0.0f, 90.0f},  // east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading_deg);
        test::ScratchDir dir;
        App app = test::launcher_test_app(dir.path);
        // The second runway starts at the origin on 1 rad, which fits neither case's expected
        // place. A start that picked it instead of the first would fail.
        app.scene.runways = {test::test_runway(c.end_1, c.heading_rad), test::test_runway(Vec3{}, 1.0f)};
        app.controls.throttle = 0.3f;
        test::UiDriver ui(app);
        ui.passes(2);
        // The second press has to give the same place again, whatever the aircraft's position was.
        // The brake is set again too, so each press has to release it anew.
        for (int press = 0; press < 2; ++press) {
            app.flight_model.position = Vec3{-500.0f, 80.0f, 900.0f};  // moved away in between
            app.controls.parking_brake = 0.5f;
            ui.click("Active RWY");
            const FlightModel& fm = app.flight_model;
            EXPECT_NEAR(fm.position.x, c.x, 1e-3f);
            // A cosine of 90 degrees in float can leave a tiny remainder instead of 0, hence a
            // tolerance and not an exact comparison.
            EXPECT_NEAR(fm.position.z, c.z, 1e-3f);
            EXPECT_NEAR(fm.heading_deg, c.heading_deg, 1e-3f);
            EXPECT_TRUE(fm.on_ground);
            EXPECT_EQ(app.controls.parking_brake, 0.0f);
        }
        EXPECT_FLOAT_EQ(app.controls.throttle, 0.3f);
        EXPECT_EQ(app.status_text, "Spawned on Active Runway (Ready for Takeoff)");
        EXPECT_TRUE(app.show_launcher);
    }
}

TEST(LauncherLocation, AGateButtonPlacesTheAircraftAtTheGateAndKeepsTheBrake) {
    test::ScratchDir dir;
    App app = test::launcher_test_app(dir.path);
    app.scene.start_locations = test::test_gates(4);
    // A half-set brake would show a release to 0 as well as a change to fully set, so reading 0.5
    // back means it wasn't touched.
    app.controls.parking_brake = 0.5f;
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Gate 03");
    const FlightModel& fm = app.flight_model;
    // "Gate 03" is the third of test_gates, so x is 50 * 3 = 150. Its heading of 1 rad is about
    // 57.3 degrees.
    EXPECT_FLOAT_EQ(fm.position.x, 150.0f);
    EXPECT_FLOAT_EQ(fm.position.z, -60.0f);
    EXPECT_NEAR(fm.heading_deg, 1.0f * 180.0f / std::numbers::pi_v<float>, 1e-3f);
    EXPECT_EQ(app.controls.parking_brake, 0.5f);
    EXPECT_EQ(app.status_text, "Spawned at Gate 03");
    EXPECT_TRUE(app.show_launcher);
}

TEST(LauncherLocation, LoadIcaoAsksForTheFieldAsTypedAtMostSixteenBytes) {
    struct Case {
        const char* typed;
        const char* asked;
    };
    // The last case types 20 letters; the field keeps the first 16, which end at P.
    const Case cases[] = {
        {"kbfi ", "kbfi "},  // neither trimmed nor upper-cased
        {"", ""},            // the frame reports what it can't find
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::ScratchDir dir;
        App app = test::launcher_test_app(dir.path);
        // Emptied first, so that the field holds nothing but what is typed below.
        app.airport_icao.clear();
        test::UiDriver ui(app);
        ui.passes(2);
        ui.click("##launcher_icao");
        ui.type(c.typed);
        ui.pass();
        const UiRequests r = ui.click("Load ICAO");
        // An empty field still makes a request, one that holds an empty string; that differs from
        // no request at all. The assertion also guards the dereference on the next line.
        ASSERT_TRUE(r.airport_icao.has_value());
        EXPECT_EQ(*r.airport_icao, c.asked);
        EXPECT_EQ(app.airport_icao, c.asked);
        EXPECT_EQ(app.scene.icao, "KSEA");  // the move is the frame's
    }
}

// The field is left to the move: it shows the code once the airport is
// loaded (the frame's move_to_airport), never one that failed.
TEST(LauncherLocation, AQuickAirportAsksForItAndLeavesTheFieldToTheMove) {
    for (const char* code : {"KSEA", "KJFK", "KSFO", "LOWI"}) {
        SCOPED_TRACE(code);
        test::ScratchDir dir;
        App app = test::launcher_test_app(dir.path);
        // This code belongs to none of the four buttons, so a button that wrote its own code into
        // the field would be caught.
        app.airport_icao = "CRVN";
        test::UiDriver ui(app);
        ui.passes(2);
        const UiRequests r = ui.click(code);
        EXPECT_EQ(app.airport_icao, "CRVN");
        EXPECT_EQ(r.airport_icao, std::optional<std::string>(code));
    }
}

}  // namespace
}  // namespace corvane
