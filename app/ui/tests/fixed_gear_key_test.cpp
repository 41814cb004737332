// The gear key on the demo tree's aircraft, as the pilot sees it in the
// flight strip and the HUD's status line: the trainer's gear is fixed, the
// 737's retracts.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/app/presentation.hpp"
#include "corvane/app/window_events.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

bool strip_shows(const test::UiDriver& ui, std::string_view text) {
    const std::vector<std::string> drawn = ui.probe().texts();
    return std::any_of(drawn.begin(), drawn.end(),
                       [&](const std::string& t) { return t.find(text) != std::string::npos; });
}

TEST(FixedGearKey, TheTrainerSaysItsGearIsFixedAndThe737RaisesIts) {
    struct Case {
        const char* aircraft;  // in the demo tree's Aircraft folder; empty: the trainer it starts with
        bool retracts;
    };
    const Case cases[] = {
        {"", false},
        {"Heavy Metal/B737-800X/b738.acf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aircraft);
        App app = test::demo_ui_test_app();
        if (*c.aircraft) switch_aircraft(app, std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft" / c.aircraft);
        ASSERT_EQ(app.flight_model.gear_retractable, c.retracts);
        test::hide_all_ui(app);
        app.show_flight_strip = true;
        app.status_text = "";
        test::UiDriver ui(app);
        ui.passes(2);
        ASSERT_TRUE(strip_shows(ui, "GEAR DN"));

        EventLoopControl loop;
        handle_window_event(app, loop, WindowEvent::key_event(kKeyG, true));
        handle_window_event(app, loop, WindowEvent::key_event(kKeyG, false));
        ui.passes(2);
        EXPECT_EQ(app.controls.gear_down, !c.retracts);
        EXPECT_TRUE(strip_shows(ui, c.retracts ? "GEAR UP" : "GEAR DN"));
        EXPECT_EQ(app.status_text.str(), c.retracts ? "" : "Landing Gear: fixed on this aircraft (stays down)");
    }
}

}  // namespace
}  // namespace corvane
