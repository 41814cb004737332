// "Aircraft Systems (Electrical / APU / Fuel)" driven through the UI pass
// and whole frames: the selector rows, the presets, the engine rows.
#include <gtest/gtest.h>

#include "trainer_ui_app.hpp"

namespace corvane {
namespace {

using test::TrainerUi;

// Matched with == against the window recorded for each probe item, so it must equal the drawn
// title exactly, or count() returns 0.
constexpr std::string_view kSystemsWindow = "Aircraft Systems (Electrical / APU / Fuel)";

struct AircraftSystems : TrainerUi {
    AircraftSystems() : TrainerUi(&App::show_aircraft_systems) {}
    std::size_t count(std::string_view label) const {
        std::size_t n = 0;
        for (const UiProbeItem& p : ui.probe().items()) n += p.window == kSystemsWindow && p.label == label ? 1 : 0;
        return n;
    }
};

// One app runs through the whole table, so each click starts from the value the row before it
// left. The repeated RIGHT shows that choosing the selected entry again keeps 3 rather than
// toggling it off.
TEST(AircraftSystemsWindow, SelectorRowsStoreTheirValue) {
    struct Case {
        const char* label;
        // A pointer to member, so one loop can check both selectors through flight_model.*c.value.
        std::uint8_t FlightModel::*value;
        std::uint8_t stored;
    };
    // The stored number is not the label's: autobrake "3" stores 4 because OFF is 0 and RTO is 1,
    // and fuel RIGHT stores 3. The part after ## tells the two OFF entries apart.
    const Case cases[] = {
        {"LEFT##fuel", &FlightModel::tank_selector, 1},   {"RIGHT##fuel", &FlightModel::tank_selector, 3},
        {"RIGHT##fuel", &FlightModel::tank_selector, 3},  // again: unchanged
        {"OFF##fuel", &FlightModel::tank_selector, 0},    {"RTO##autobrake", &FlightModel::autobrake, 1},
        {"3##autobrake", &FlightModel::autobrake, 4},     {"MAX##autobrake", &FlightModel::autobrake, 5},
        {"OFF##autobrake", &FlightModel::autobrake, 0},
    };
    AircraftSystems t;
    for (const Case& c : cases) {
        t.ui.click(c.label, kSystemsWindow);
        EXPECT_EQ(t.app.flight_model.*c.value, c.stored) << c.label;
        // The click changes the value; another pass draws the row from it, so that the probe sees
        // the new highlight.
        t.ui.pass();
        EXPECT_EQ(t.ui.probe().find(c.label, kSystemsWindow)->on, true) << c.label;
    }
}

TEST(AircraftSystemsWindow, ColdAndDarkAloftThenAutoStart) {
    AircraftSystems t;
    FlightModel& fm = t.app.flight_model;
    t.airborne(50.0f, 3000.0f);
    t.frames(1);
    // Guards the EGT check below: at exactly 0 °C, an EGT merely reset to zero would pass as well.
    ASSERT_LT(fm.oat_c, 0.0f);  // 3 km up, colder than the field

    t.ui.click("Cold & Dark", kSystemsWindow);
    // No frame runs between the click and these checks, so the values come from the button itself
    // and not from an engine cooling or spinning down.
    EXPECT_EQ(fm.core_egt_c, fm.oat_c);
    EXPECT_EQ(fm.n1_avg_pct, 0.0f);
    EXPECT_EQ(fm.core_n2_pct, 0.0f);
    EXPECT_FALSE(fm.battery_on || fm.generator_on || fm.apu_running || fm.starter || fm.engine_running);
    EXPECT_EQ(t.app.controls.throttle, 0.0f);
    EXPECT_EQ(t.app.controls.mixture, 0.0f);
    EXPECT_EQ(t.app.status_text, "Aircraft set to Cold & Dark");
    t.ui.pass();
    EXPECT_EQ(t.ui.probe().find("Master Battery", kSystemsWindow)->on, false);
    // The bus voltage is read only after a frame, unlike the switches, which are checked straight
    // after the click.
    t.frames(1);
    EXPECT_EQ(fm.bus_volts, 0.0f);

    // Cold & Dark left the throttle at 0. A value that is neither 0 nor 1 shows that Auto-Start
    // leaves the lever alone while it moves the mixture from 0 to 1.
    t.app.controls.throttle = 0.3f;
    t.ui.click("Auto-Start", kSystemsWindow);
    EXPECT_TRUE(fm.battery_on && fm.generator_on && fm.apu_running && fm.starter && fm.engine_running);
    EXPECT_EQ(t.app.controls.mixture, 1.0f);
    EXPECT_EQ(t.app.controls.throttle, 0.3f);
    EXPECT_EQ(t.app.status_text, "Engines Started & Ready");
    t.ui.pass();
    EXPECT_EQ(t.ui.probe().find("Engine Starter Crank", kSystemsWindow)->on, true);
    t.frames(1);
    EXPECT_GT(fm.bus_volts, 18.0f);
}

// The trainer's only engine failed in flight: no alternator, the bus on
// the battery, and the window says the engine has stopped.
TEST(FailedEngineBus, TheTrainersOnlyEngineFailedLeavesTheBusOnTheBattery) {
    AircraftSystems t;
    FlightModel& fm = t.app.flight_model;
    // The readouts of the window's bus line, each its own text.
    const auto readouts = [&] {
        // Draws again first, so the texts show the state after the latest frames or click.
        t.ui.pass();
        std::string line;
        for (const std::string& text : t.ui.probe().texts(kSystemsWindow))
            if (text.starts_with("Bus:") || text.starts_with(" | ")) line += text;
        return line;
    };
    t.airborne();
    t.frames(2);
    EXPECT_EQ(fm.bus_volts, 28.0f);
    EXPECT_TRUE(readouts().starts_with("Bus: 28.0 V")) << readouts();
    EXPECT_NE(readouts().find("| RUNNING"), std::string::npos) << readouts();

    t.ui.click("Fail", kSystemsWindow);
    ASSERT_TRUE(fm.engine_failed[0]);
    // The click sets only the failure flag checked above; the stopped engine and the lower bus
    // voltage are looked for once frames have run.
    t.frames(2);
    EXPECT_FALSE(fm.engines[0].running);
    EXPECT_EQ(fm.bus_volts, 24.0f);
    EXPECT_TRUE(readouts().starts_with("Bus: 24.0 V")) << readouts();
    EXPECT_NE(readouts().find("| STOPPED"), std::string::npos) << readouts();
}

TEST(AircraftSystemsWindow, NineEnginesFailOnTheFirstEightFeatherOnAll) {
    AircraftSystems t;
    FlightModel& fm = t.app.flight_model;
    fm.engines.resize(9);
    t.ui.passes(2);
    // Nine engines give Fail boxes for indices 0 to 7 only, while each of the nine gets a Feather
    // box.
    EXPECT_EQ(t.count("Fail"), 8u);
    EXPECT_EQ(t.count("Feather"), 9u);
    // Each row's box is its own engine's.
    const auto nth = [&](std::string_view label, std::size_t n) -> const UiProbeItem* {
        // n-- is reached only when window and label both match, so it counts matching boxes alone:
        // n = 7 passes over seven and returns the eighth.
        for (const UiProbeItem& p : t.ui.probe().items())
            if (p.window == kSystemsWindow && p.label == label && n-- == 0) return &p;
        return nullptr;
    };
    // The rows share their labels, so the box is clicked by position. Index 7 is the last engine
    // with a Fail box, and index 8 has Feather only.
    t.ui.click_at(nth("Fail", 7)->centre());
    t.ui.click_at(nth("Feather", 8)->centre());
    EXPECT_TRUE(fm.engine_failed[7]);
    EXPECT_TRUE(fm.engines[8].feathered);
    // Exactly one flag set means the click reached no other engine's failure.
    EXPECT_EQ(std::count(fm.engine_failed.begin(), fm.engine_failed.end(), true), 1);
    EXPECT_FALSE(fm.engines[7].feathered);

    fm.engines.clear();
    t.ui.passes(2);
    EXPECT_EQ(t.count("Feather"), 0u);
}

}  // namespace
}  // namespace corvane
