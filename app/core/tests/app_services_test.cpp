/*
 * Checks two pure conversions on hand-built tables, with no app or demo tree: whether a set of
 * sound conditions holds for given dataref values, and how navaids become plug-in nav aid records.
 * The condition checks read current values from a map and earlier ones from a second map, so a
 * change can be tested without running frames. The navaid checks rely on output keeping the
 * input's order and length, since results are compared by index.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "corvane/app/plugin_nav_aids.hpp"
#include "corvane/app/sound_triggers.hpp"
#include "corvane/formats/dataref_map.hpp"

using namespace corvane;

namespace {

// With both flags left false the threshold is compared with the current value; either flag
// compares it with the change since the previous value.
DatarefCondition cond(std::string name, ConditionOp op, float v, bool delta = false, bool abs_delta = false) {
    DatarefCondition c;
    c.dataref = std::move(name);
    c.op = op;
    c.threshold = v;
    c.delta = delta;
    c.abs_delta = abs_delta;
    return c;
}

}  // namespace

TEST(SoundTriggers, ConditionsHold) {
    DatarefMap m;
    m.set("flap", 0.25f);
    // Off 0.5 by 0.00005, so the Equal and NotEqual rows below pin a tolerance: exact float
    // comparison would flip both.
    m.set("half", 0.49995f);
    m.set("x", 3.0f);
    m.set("n[0]", std::nanf(""));
    PreviousValues prev;
    prev.emplace("x", 5.0f);
    struct Case {
        DatarefCondition c;
        bool want;
    };
    const Case cases[] = {
        {cond("flap", ConditionOp::Greater, 0.2f), true},
        {cond("flap", ConditionOp::Greater, 0.25f), false},
        {cond("flap", ConditionOp::AtLeast, 0.25f), true},
        {cond("flap", ConditionOp::AtMost, 0.25f), true},
        {cond("half", ConditionOp::Equal, 0.5f), true},
        {cond("half", ConditionOp::NotEqual, 0.5f), false},
        {cond("flap", ConditionOp::Greater, 0.0f, true), false},   // no previous value: change 0
        {cond("flap", ConditionOp::Equal, 0.0f, true), true},
        {cond("x", ConditionOp::Equal, 2.0f, false, true), true},  // |3 - 5|
        {cond("x", ConditionOp::Equal, -2.0f, true), true},        // 3 - 5
        {cond("x", ConditionOp::Equal, 2.0f, true, true), true},   // absolute wins when both are set
        {cond("never/written", ConditionOp::Less, 1.0f), true},
        {cond("n[0]", ConditionOp::NotEqual, 0.0f), false},        // NaN fails every comparison
        {cond("flap", ConditionOp::NotEqual, std::nanf("")), false},
    };
    for (const auto& c : cases) {
        const DatarefCondition one[] = {c.c};
        EXPECT_EQ(conditions_hold(one, m, prev), c.want) << c.c.dataref << " " << static_cast<int>(c.c.op);
    }
    // An empty condition list does not hold, unlike the usual "all of nothing is true".
    EXPECT_FALSE(conditions_hold({}, m, prev));
    // Conditions combine with AND: 0.25 fails the first and passes the second, so the pair fails.
    const DatarefCondition two[] = {cond("flap", ConditionOp::Less, 0.0f), cond("flap", ConditionOp::Greater, 0.0f)};
    EXPECT_FALSE(conditions_hold(two, m, prev));
    const DatarefCondition both[] = {cond("flap", ConditionOp::Greater, 0.0f), cond("x", ConditionOp::Less, 4.0f)};
    EXPECT_TRUE(conditions_hold(both, m, prev));
}

TEST(PluginNavAids, ConversionTable) {
    auto navaid = [](NavaidKind k, float freq, float elev_ft = 0.0f, double lat = 0.0) {
        Navaid n;
        n.ident = "ID";
        n.name = "NAME";
        n.kind = k;
        n.frequency = freq;
        n.elevation_ft = elev_ft;
        n.lat = lat;
        return n;
    };
    // The last two rows have frequencies that cannot be converted to an integer directly: NaN, and
    // 3e7, which times 100 is 3e9 and exceeds the 32-bit maximum of 2147483647.
    const std::vector<Navaid> in = {
        navaid(NavaidKind::Vor, 116.80f, 433.0f, 47.4498889),
        navaid(NavaidKind::Localizer, 110.30f),
        navaid(NavaidKind::Ndb, 362.0f),
        navaid(NavaidKind::Glideslope, 110.30f),
        navaid(NavaidKind::Dme, std::nanf("")),
        navaid(NavaidKind::Dme, 3e7f),
    };
    const auto out = to_plugin_nav_aids(in);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(out[0].nav_type, 4);
    EXPECT_EQ(out[0].frequency, 11680);
    // 433 ft * 0.3048 = 131.9784 m.
    EXPECT_FLOAT_EQ(out[0].elevation_m, 131.9784f);
    // The double latitude is narrowed to float, so the expected value is a float literal.
    EXPECT_EQ(out[0].latitude, 47.449889f);
    EXPECT_EQ(out[0].ident, "ID");
    EXPECT_EQ(out[0].name, "NAME");
    EXPECT_EQ(out[1].nav_type, 8);
    EXPECT_EQ(out[1].frequency, 11030);
    EXPECT_EQ(out[2].nav_type, 2);
    // NDB frequencies get the same factor of 100 as VOR ones: 362 becomes 36200.
    EXPECT_EQ(out[2].frequency, 36200);
    EXPECT_EQ(out[3].nav_type, 16);
    EXPECT_EQ(out[4].nav_type, 1024);
    // NaN becomes 0, while the too large value below saturates instead of wrapping.
    EXPECT_EQ(out[4].frequency, 0);
    EXPECT_EQ(out[5].frequency, std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(to_plugin_nav_aids({}).empty());
}
