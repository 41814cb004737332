/*
 * Checks the built-in failure table and the helpers that arm, count and query its items by id. The
 * table test fixes ids, grouping and start state, which the later tests rely on when they look
 * items up by id or index. An item counts as failed only in the Failed mode; an item armed for a
 * speed is still working.
 */
#include "corvane/config/failures.hpp"

#include <array>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Failures, BuiltInTable) {
    const FailureTable t = default_failures();
    // Fifteen failures, grouped by tab in tab order (every tab has some),
    // each with its own id, all working and disarmed.
    ASSERT_EQ(t.items.size(), 15u);
    std::set<std::string> ids;
    std::array<int, 4> per_group{};
    int last_group = 0;
    for (const FailureItem& item : t.items) {
        SCOPED_TRACE(item.id);
        // insert reports false in second when the id is already in the set, so a duplicate id
        // fails here.
        EXPECT_TRUE(ids.insert(item.id).second);
        EXPECT_FALSE(item.description.empty());
        // These two are ASSERTs because group indexes per_group below: a value outside 0..3 must
        // stop the test before the write. Comparing with last_group also proves the tab order.
        ASSERT_GE(item.group, last_group);
        ASSERT_LE(item.group, 3);
        last_group = item.group;
        ++per_group[static_cast<std::size_t>(item.group)];
        EXPECT_EQ(item.mode, FailureMode::Working);
        EXPECT_EQ(item.trigger, 0.0f);
        EXPECT_FALSE(is_failed(t.items, item.id));
    }
    // The inner parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(per_group, (std::array<int, 4>{4, 4, 4, 3}));

    // Spot rows: the first, one in the middle and the last.
    EXPECT_EQ(t.items.front().id, "eng_1_fail");
    EXPECT_EQ(t.items.front().description, "Engine 1 Failure (Total Loss)");
    EXPECT_EQ(t.items[7].id, "g430_fail");
    EXPECT_EQ(t.items[7].description, "GPS / Garmin 430-530 Failure");
    EXPECT_EQ(t.items[7].group, 1);
    EXPECT_EQ(t.items.back().id, "tire_blow");
    EXPECT_EQ(t.items.back().description, "Main Landing Gear Tire Blowout");

    EXPECT_EQ(t.selected_tab, 0u);
    EXPECT_EQ(t.mtbf_hours, 1000.0f);
    EXPECT_FALSE(t.random_failures);
    EXPECT_EQ(count_failed_items(t.items), 0u);
}

// The trigger is rounded to a whole number, so 89.6 reads 90 s. Working ignores it: 55 leaves no
// trace in the text.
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
    // This overload takes mode and trigger from the item itself; index 2 is eng_2_fail.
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
