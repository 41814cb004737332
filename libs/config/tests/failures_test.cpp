#include "corvane/config/failures.hpp"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Failures, BuiltInTable) {
    const FailureTable t = default_failures();
    struct Row {
        const char* id;
        const char* description;
        int group;
    };
    const Row rows[] = {
        {"eng_1_fail", "Engine 1 Failure (Total Loss)", 0},
        {"eng_1_fire", "Engine 1 Fire / Overheat", 0},
        {"eng_2_fail", "Engine 2 Failure (Asymmetric)", 0},
        {"bird_strike", "Bird Strike (Intake / Windshield)", 0},
        {"vac_pump", "Vacuum Pump Failure (AI / DG)", 1},
        {"pitot_block", "Pitot Tube Blockage / Icing", 1},
        {"static_block", "Static Port Blockage", 1},
        {"g430_fail", "GPS / Garmin 430-530 Failure", 1},
        {"elec_bus", "Electrical Bus 1 / Alternator", 2},
        {"gear_jam", "Landing Gear Actuator Jam", 2},
        {"flap_jam", "Flap Actuator Asymmetric Jam", 2},
        {"hyd_leak", "Hydraulic System Pressure Loss", 2},
        {"microburst", "Microburst / Windshear Event", 3},
        {"airframe_ice", "Severe Airframe / Wing Icing", 3},
        {"tire_blow", "Main Landing Gear Tire Blowout", 3},
    };
    ASSERT_EQ(t.items.size(), std::size(rows));
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        EXPECT_EQ(t.items[i].id, rows[i].id);
        EXPECT_EQ(t.items[i].description, rows[i].description);
        EXPECT_EQ(t.items[i].group, rows[i].group);
        EXPECT_EQ(t.items[i].mode, FailureMode::Working);
        EXPECT_EQ(t.items[i].trigger, 0.0f);
        EXPECT_FALSE(is_failed(t.items, rows[i].id));
    }
    EXPECT_EQ(t.selected_tab, 0u);
    EXPECT_EQ(t.mtbf_hours, 1000.0f);
    EXPECT_FALSE(t.random_failures);
    EXPECT_EQ(count_failed_items(t.items), 0u);
}

TEST(Failures, ModeTexts) {
    struct Case {
        FailureMode mode;
        float trigger;
        const char* text;
    };
    const Case cases[] = {
        {FailureMode::Working, 55.0f, "Always Working"},
        {FailureMode::Failed, 0.0f, "INOP / Failed"},
        {FailureMode::AtSpeed, 120.0f, "Fail at 120 kt"},
        {FailureMode::AtTime, 89.6f, "Fail at 90 s"},
        {FailureMode::AtTime, 0.0f, "Fail at 0 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(failure_mode_text(c.mode, c.trigger), c.text);
}

TEST(Failures, SetCountAndQuery) {
    FailureTable t = default_failures();
    set_failure_mode(t.items, "eng_2_fail", FailureMode::AtSpeed, 120.0f);
    EXPECT_EQ(failure_mode_text(t.items[2]), "Fail at 120 kt");
    EXPECT_FALSE(is_failed(t.items, "eng_2_fail"));  // armed is not failed
    EXPECT_EQ(count_failed_items(t.items), 0u);

    set_failure_mode(t.items, "vac_pump", FailureMode::Failed, 0.0f);
    set_failure_mode(t.items, "tire_blow", FailureMode::Failed, 0.0f);
    EXPECT_TRUE(is_failed(t.items, "vac_pump"));
    EXPECT_EQ(count_failed_items(t.items), 2u);

    // Unknown ids (letter case counts) change nothing and are never failed.
    const std::vector<FailureItem> before = t.items;
    set_failure_mode(t.items, "VAC_PUMP", FailureMode::Working, 0.0f);
    set_failure_mode(t.items, "no_such_item", FailureMode::Failed, 0.0f);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(t.items[i].mode, before[i].mode);
        EXPECT_EQ(t.items[i].trigger, before[i].trigger);
    }
    EXPECT_FALSE(is_failed(t.items, "VAC_PUMP"));
    EXPECT_FALSE(is_failed(t.items, "no_such_item"));
}

}  // namespace
}  // namespace corvane
