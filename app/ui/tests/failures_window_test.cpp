// "Equipment Failures" driven through the UI pass and whole frames: the
// tabs, the mode cycle, the flags failed items set and clear, the repair,
// armed failures firing with the window closed, hostile tables and typing.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/failure_effects.hpp"
#include "trainer_ui_app.hpp"

namespace corvane {
namespace {

using test::TrainerUi;

constexpr std::string_view kWindow = "Equipment Failures";

struct Failures : TrainerUi {
    Failures() : TrainerUi(&App::show_failures) {}

    FailureItem& item(std::string_view id) {
        for (FailureItem& i : app.failures.items)
            if (i.id == id) return i;
        ADD_FAILURE() << "no failure " << id;
        return app.failures.items.front();
    }
    // Shows the item's tab, then clicks its mode button `n` times; the last
    // pass draws the new mode.
    void click(std::string_view id, int n = 1) {
        ui.click(kFailureGroupNames[item(id).group], kWindow);
        ui.pass();
        for (int i = 0; i < n; ++i) {
            ui.click(fmt::format("{}##{}", failure_mode_text(item(id)), id), kWindow);
            ui.pass();
        }
    }
    // The ids of the failures listed in the last pass, in order.
    std::vector<std::string> listed() const {
        std::vector<std::string> ids;
        for (const UiProbeItem& p : ui.probe().items()) {
            const auto at = p.id_label.find("##");
            if (p.window == kWindow && at != std::string::npos) ids.push_back(p.id_label.substr(at + 2));
        }
        return ids;
    }
};

TEST(FailuresWindow, EachTabListsItsGroup) {
    using Ids = std::vector<std::string>;
    const Ids tabs[] = {
        {"eng_1_fail", "eng_1_fire", "eng_2_fail", "bird_strike"},
        {"vac_pump", "pitot_block", "static_block", "g430_fail"},
        {"elec_bus", "gear_jam", "flap_jam", "hyd_leak"},
        {"microburst", "airframe_ice", "tire_blow"},
    };
    Failures t;
    EXPECT_EQ(t.listed(), tabs[0]);
    for (std::size_t tab = 0; tab < std::size(tabs); ++tab) {
        t.ui.click(kFailureGroupNames[tab], kWindow);
        EXPECT_EQ(t.app.failures.selected_tab, tab);
        t.ui.pass();
        EXPECT_EQ(t.listed(), tabs[tab]) << kFailureGroupNames[tab];
        EXPECT_EQ(t.ui.probe().find(kFailureGroupNames[tab], kWindow)->on, true);
    }
}

TEST(FailuresWindow, FourClicksCycleBackToWorking) {
    struct Step {
        FailureMode mode;
        float trigger;
        const char* button;
    };
    const Step steps[] = {
        {FailureMode::Failed, 0.0f, "INOP / Failed##static_block"},
        {FailureMode::AtSpeed, 85.0f, "Fail at 85 kt##static_block"},
        {FailureMode::AtTime, 30.0f, "Fail at 30 s##static_block"},
        {FailureMode::Working, 0.0f, "Always Working##static_block"},
    };
    Failures t;
    for (const Step& s : steps) {
        t.click("static_block");
        EXPECT_EQ(t.item("static_block").mode, s.mode);
        EXPECT_EQ(t.item("static_block").trigger, s.trigger);
        EXPECT_NE(t.ui.probe().find(s.button, kWindow), nullptr) << s.button;
    }
}

TEST(FailuresWindow, FailedItemsSetTheirFlagsAndClearThemOnLeavingFailed) {
    struct Flags {
        bool all_engines, engine_1, engine_2, electrical, pitot, flaps;
        bool operator==(const Flags&) const = default;
    };
    const auto flags_of = [](const FlightModel& m) {
        return Flags{m.all_engines_failed, m.engine_failed[0], m.engine_failed[1],
                     m.electrical_failed,  m.pitot_failed,     m.flaps_jammed};
    };
    struct Case {
        const char* id;
        Flags flags;
        bool engine_1_stops;
    };
    const Case cases[] = {
        {"eng_1_fail", {true, true, false, false, false, false}, true},
        {"eng_1_fire", {false, true, false, false, false, false}, true},
        {"eng_2_fail", {false, false, true, false, false, false}, false},
        {"elec_bus", {false, false, false, true, false, false}, false},
        {"pitot_block", {false, false, false, false, true, false}, false},
        {"flap_jam", {false, false, false, false, false, true}, false},
        {"bird_strike", {}, false},
        {"g430_fail", {}, false},
        {"tire_blow", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Failures t;
        const FlightModel& fm = t.app.flight_model;
        t.click(c.id);
        EXPECT_EQ(flags_of(fm), c.flags);
        t.frames(2);
        EXPECT_EQ(flags_of(fm), c.flags);
        EXPECT_EQ(fm.engines[0].running, !c.engine_1_stops);
        t.click(c.id);  // armed at 85 kt: its flags clear
        EXPECT_EQ(flags_of(fm), Flags{});
    }
}

TEST(FailuresWindow, FlagsStayWhileAnotherFailureOrTheModelHoldsThem) {
    Failures t;
    FlightModel& fm = t.app.flight_model;
    t.click("eng_1_fail");
    t.click("eng_1_fire");
    t.click("eng_1_fail");  // out of Failed: the fire still holds engine 1
    EXPECT_FALSE(fm.all_engines_failed);
    EXPECT_TRUE(fm.engine_failed[0]);
    // Flaps jammed by an overspeed stay jammed under the open window.
    fm.flaps_jammed = true;
    t.frames(3);
    EXPECT_TRUE(fm.flaps_jammed);
    EXPECT_EQ(t.item("flap_jam").mode, FailureMode::Working);
}

TEST(FailuresWindow, FixAllRepairsEveryItemAndTheWholeFailureBlock) {
    Failures t;
    FlightModel& fm = t.app.flight_model;
    t.click("eng_2_fail", 2);    // armed at 85 kt
    t.click("vac_pump", 3);      // armed at 30 s
    t.click("eng_1_fire");
    t.click("elec_bus");
    fm.left_engine_failed = true;
    fm.engine_failed[5] = true;
    fm.engine_fire[3] = true;
    fm.engine_failure_latched[7] = true;
    fm.flaps_jammed = true;
    fm.packs_on = false;
    fm.brake_temp_c = 300.0f;
    ASSERT_EQ(count_failed_items(t.app.failures.items), 2u);

    t.ui.click("Fix All Systems", kWindow);
    for (const FailureItem& i : t.app.failures.items) EXPECT_EQ(i.mode, FailureMode::Working) << i.id;
    EXPECT_EQ(t.item("eng_2_fail").trigger, 85.0f);
    EXPECT_EQ(t.item("vac_pump").trigger, 30.0f);
    EXPECT_EQ(count_failed_items(t.app.failures.items), 0u);
    EXPECT_FALSE(fm.all_engines_failed || fm.left_engine_failed || fm.electrical_failed || fm.pitot_failed ||
                 fm.flaps_jammed);
    for (std::size_t e = 0; e < 8; ++e)
        EXPECT_FALSE(fm.engine_failed[e] || fm.engine_fire[e] || fm.engine_failure_latched[e]) << e;
    EXPECT_TRUE(fm.packs_on);
    EXPECT_EQ(fm.brake_temp_c, std::max(fm.oat_c, 15.0f));
    // Repaired for good: nothing fires from the old arming.
    t.frames(2);
    EXPECT_EQ(count_failed_items(t.app.failures.items), 0u);
}

// Armed failures fire with the window closed: at a speed as the aircraft
// passes it, at a time that many seconds of simulation after arming.
TEST(FailuresWindow, ArmedFailuresFireWithTheWindowClosed) {
    Failures t;
    FlightModel& fm = t.app.flight_model;
    t.click("elec_bus", 2);  // at 85 kt
    t.click("gear_jam", 3);  // at 30 s
    const double armed_at_s = t.item("gear_jam").armed_at_s.value();
    t.app.show_failures = false;

    // The speed: pushed from 40 m/s (about 78 kt) up a little every frame.
    t.airborne(40.0f);
    bool passed_85 = false;
    for (float v = 40.0f; v < 48.0f; v += 0.25f) {
        fm.velocity = Vec3{0.0f, 0.0f, -v};
        t.frames(1);
        passed_85 = passed_85 || fm.ias_kt >= 85.0f;
        EXPECT_EQ(is_failed(t.app.failures.items, "elec_bus"), passed_85) << fm.ias_kt << " kt";
    }
    EXPECT_TRUE(passed_85);
    EXPECT_TRUE(fm.electrical_failed);

    // The time: every frame until 31 s after the arming.
    while (fm.sim_time < armed_at_s + 31.0) {
        t.frames(1, std::chrono::milliseconds(50));
        EXPECT_EQ(is_failed(t.app.failures.items, "gear_jam"), fm.sim_time - armed_at_s >= 30.0)
            << fm.sim_time - armed_at_s << " s";
    }
    EXPECT_TRUE(is_failed(t.app.failures.items, "gear_jam"));
}

TEST(FailuresWindow, EmptyTableStrayGroupAndHostileMtbf) {
    Failures t;
    FailureTable& table = t.app.failures;
    // An item of group 9 is on no tab, yet counts and is repaired.
    table.items.push_back(FailureItem{FailureMode::Failed, 0.0f, "stray", "Stray Group Item", 9, std::nullopt});
    for (const std::string_view tab : kFailureGroupNames) {
        t.ui.click(tab, kWindow);
        for (const std::string& id : t.listed()) EXPECT_NE(id, "stray");
    }
    EXPECT_EQ(count_failed_items(table.items), 1u);
    t.ui.click("Fix All Systems", kWindow);
    EXPECT_EQ(count_failed_items(table.items), 0u);

    for (const std::string typed : {"nan", "inf", "1e39", "-1"}) {
        SCOPED_TRACE(typed);
        table.mtbf_hours = 1000.0f;
        t.ui.type_into("MTBF (hrs)", typed);
        EXPECT_EQ(table.mtbf_hours, typed == "-1" ? 10.0f : 1000.0f);
    }

    table.items.clear();
    t.ui.passes(2);
    EXPECT_TRUE(t.listed().empty());
    t.ui.click("Systems", kWindow);
    t.ui.click("Fix All Systems", kWindow);
    t.frames(2);
    EXPECT_TRUE(t.ui.probe().has_window(kWindow));
}

}  // namespace
}  // namespace corvane
