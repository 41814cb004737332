/*
 * Drives one G430 unit through handle_g430_unit_command and checks the state it leaves behind. A
 * command name carries a unit prefix and a key; the key then acts according to the current page,
 * so the same page key may change pages, walk the waypoint list or cycle procedures. The unit
 * keeps only indexes, and the list of idents is passed in with each call, so an index may be out
 * of range for the list at hand. The return value tells whether the name was recognised, not
 * whether anything changed.
 */
#include "corvane/config/g430_unit.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

const std::vector<std::string> kNoIdents;

// Builds the full command name from a short key, with the prefix that fits the unit number, so a
// test that uses it cannot fail through a mismatched prefix.
bool run(G430Unit& u, const std::string& key, const std::vector<std::string>& idents = kNoIdents, int unit = 1) {
    const std::string prefix = unit == 2 ? "sim/GPS/g430n2_" : "sim/GPS/g430n1_";
    return handle_g430_unit_command(u, unit, prefix + key, idents);
}

TEST(G430Unit, StartValues) {
    const G430Unit a = G430Unit::unit1();
    EXPECT_EQ(a.com_active, 11990);
    EXPECT_EQ(a.com_standby, 12170);
    EXPECT_EQ(a.nav_active, 11030);
    EXPECT_EQ(a.nav_standby, 11680);
    EXPECT_EQ(a.page, 1);
    EXPECT_EQ(a.prev_page, 1);
    const G430Unit b = G430Unit::unit2();
    EXPECT_EQ(b.com_active, 12040);
    EXPECT_EQ(b.com_standby, 12800);
    EXPECT_EQ(b.nav_active, 11340);
    EXPECT_EQ(b.nav_standby, 11720);
    EXPECT_EQ(b.page, 2);
    EXPECT_EQ(b.prev_page, 2);
    // Everything outside the frequencies and pages starts alike in both units.
    for (const G430Unit& u : {a, b}) {
        EXPECT_FALSE(u.direct_to.has_value());
        EXPECT_EQ(u.list_index, 0u);
        EXPECT_EQ(u.proc_index, 0u);
        EXPECT_EQ(u.range_nm, 10.0f);
        EXPECT_FALSE(u.tune_nav);
        EXPECT_TRUE(u.cdi_gps);
        EXPECT_FALSE(u.obs);
        EXPECT_FALSE(u.cursor);
    }
}

TEST(G430Unit, UnitPrefixSelectsTheUnit) {
    G430Unit u = G430Unit::unit1();
    // A name for the other unit is refused and must leave the state untouched; cdi_gps is watched
    // because the cdi key toggles it.
    EXPECT_FALSE(handle_g430_unit_command(u, 1, "sim/GPS/g430n2_cdi", kNoIdents));
    EXPECT_TRUE(u.cdi_gps);
    EXPECT_FALSE(handle_g430_unit_command(u, 2, "sim/GPS/g430n1_cdi", kNoIdents));
    EXPECT_TRUE(u.cdi_gps);
    EXPECT_TRUE(handle_g430_unit_command(u, 2, "sim/GPS/g430n2_cdi", kNoIdents));
    EXPECT_FALSE(u.cdi_gps);
    // Any number other than 2 means unit 1.
    EXPECT_TRUE(handle_g430_unit_command(u, 7, "sim/GPS/g430n1_cdi", kNoIdents));
    EXPECT_TRUE(u.cdi_gps);

    // Names must match in full: a missing key, other letter case, a trailing blank or a unit 3
    // prefix is refused.
    for (const char* name : {"", "sim/GPS/g430n", "sim/GPS/g430n1_", "sim/GPS/g430n1_CDI", "sim/GPS/g430n1_cdi ",
                             "sim/GPS/g430n3_cdi", "sim/radios/com1_standy_flip"}) {
        G430Unit v = G430Unit::unit1();
        EXPECT_FALSE(handle_g430_unit_command(v, 1, name, kNoIdents)) << name;
        EXPECT_TRUE(v.cdi_gps) << name;
    }
}

TEST(G430Unit, PageKeys) {
    struct Case {
        const char* key;
        std::uint8_t page, prev;          // before
        std::uint8_t want_page, want_prev;
    };
    // Page up and down wrap over pages 0 to 3, also from the pages above: up from 6 is (6 + 1) % 4
    // = 3 and down from 7 is (7 + 3) % 4 = 2. Neither touches the previous page. clr goes to page
    // 1 from pages 0 and 2, and from 6 and 7 it returns to the previous page. Pages 4 and 5 are
    // left out of the up and down rows because those keys work on lists there.
    const Case cases[] = {
        {"msg", 1, 1, 7, 1},
        {"msg", 7, 3, 7, 3},  // already there: previous page stays
        {"proc", 2, 1, 5, 2},
        {"vnav", 5, 2, 6, 5},
        {"fpl", 1, 1, 2, 1},
        {"fpl", 2, 1, 2, 2},  // fpl always overwrites the previous page
        {"direct", 3, 1, 4, 3},
        {"direct", 4, 3, 4, 3},  // direct on page 4 keeps the previous page
        {"clr", 2, 7, 1, 7},
        {"clr", 0, 1, 1, 1},
        {"clr", 6, 5, 3, 5},  // back to the previous page, at most 3
        {"clr", 7, 2, 2, 2},
        {"page_up", 3, 1, 0, 1},
        {"chapter_up", 6, 1, 3, 1},
        {"page_up", 7, 1, 0, 1},
        {"page_dn", 0, 1, 3, 1},
        {"chapter_dn", 2, 1, 1, 1},
        {"page_dn", 6, 1, 1, 1},
        {"page_dn", 7, 1, 2, 1},
    };
    for (const Case& c : cases) {
        G430Unit u = G430Unit::unit1();
        u.page = c.page;
        u.prev_page = c.prev;
        EXPECT_TRUE(run(u, c.key)) << c.key;
        EXPECT_EQ(u.page, c.want_page) << c.key << " on page " << int{c.page};
        EXPECT_EQ(u.prev_page, c.want_prev) << c.key << " on page " << int{c.page};
    }

    G430Unit u = G430Unit::unit1();
    // The second press records page 2 as its own previous page, so the way back to page 1 is lost.
    EXPECT_TRUE(run(u, "fpl"));
    EXPECT_TRUE(run(u, "fpl"));
    EXPECT_EQ(u.page, 2);
    EXPECT_EQ(u.prev_page, 2);

    // direct switches the cursor on, and clr switches it off again as it leaves the page.
    EXPECT_TRUE(run(u, "direct"));
    EXPECT_TRUE(u.cursor);
    EXPECT_TRUE(run(u, "clr"));
    EXPECT_FALSE(u.cursor);
}

TEST(G430Unit, DirectToPage) {
    const std::vector<std::string> idents = {"KSEA", "SEA"};

    G430Unit u = G430Unit::unit1();
    EXPECT_TRUE(run(u, "direct"));
    // With no idents to choose from, the target falls back to KPAE instead of indexing an empty
    // list.
    EXPECT_TRUE(run(u, "ent"));  // empty list
    EXPECT_EQ(u.direct_to, "KPAE");
    EXPECT_EQ(u.page, 1);
    EXPECT_FALSE(u.cursor);

    u.page = 4;
    u.list_index = 5;
    EXPECT_TRUE(run(u, "ent", idents));
    EXPECT_EQ(u.direct_to, "SEA");  // 5 mod 2

    // "ent" elsewhere leaves the target alone but still counts as handled.
    u.page = 2;
    EXPECT_TRUE(run(u, "ent", std::vector<std::string>{"PAE"}));
    EXPECT_EQ(u.direct_to, "SEA");
    EXPECT_EQ(u.page, 2);
    // On the procedure page ent closes the page: it goes to page 2 and drops the cursor.
    u.page = 5;
    u.cursor = true;
    EXPECT_TRUE(run(u, "ent"));
    EXPECT_EQ(u.page, 2);
    EXPECT_FALSE(u.cursor);

    // The list keys walk the ident list on page 4 and stay on the page.
    u = G430Unit::unit1();
    u.page = 4;
    // An empty list must not lead to a modulo by zero; the index stays 0.
    EXPECT_TRUE(run(u, "page_dn"));
    EXPECT_EQ(u.list_index, 0u);
    EXPECT_EQ(u.page, 4);
    const std::vector<std::string> four = {"KSEA", "SEA", "PAE", "KPAE"};
    // Stepping back from 0 wraps to the last entry, 3; the next two steps forward give 0 and then
    // 1.
    EXPECT_TRUE(run(u, "page_dn", four));
    EXPECT_EQ(u.list_index, 3u);
    EXPECT_TRUE(run(u, "chapter_up", four));
    EXPECT_EQ(u.list_index, 0u);
    EXPECT_TRUE(run(u, "page_up", four));
    EXPECT_EQ(u.list_index, 1u);
    u.list_index = ~std::size_t{0};  // no overflow at the type's limit
    EXPECT_TRUE(run(u, "page_up", four));
    EXPECT_LT(u.list_index, 4u);
}

// Up runs 0, 1, 2 and back to 0, and down from 0 wraps to 2. The page does not change.
TEST(G430Unit, ProcedurePageCyclesThree) {
    G430Unit u = G430Unit::unit1();
    u.page = 5;
    EXPECT_TRUE(run(u, "page_up"));
    EXPECT_TRUE(run(u, "page_up"));
    EXPECT_EQ(u.proc_index, 2u);
    EXPECT_TRUE(run(u, "chapter_up"));
    EXPECT_EQ(u.proc_index, 0u);
    EXPECT_TRUE(run(u, "page_dn"));
    EXPECT_EQ(u.proc_index, 2u);
    EXPECT_EQ(u.page, 5);
}

TEST(G430Unit, KnobTunesTheSelectedRadio) {
    G430Unit u = G430Unit::unit1();
    // A fine step is 5 and a coarse step 100, and only the standby value of the selected radio
    // moves: 12170 goes to 12175, then to 12075.
    EXPECT_TRUE(run(u, "fine_up"));
    EXPECT_EQ(u.com_standby, 12175);
    EXPECT_TRUE(run(u, "coarse_down"));
    EXPECT_EQ(u.com_standby, 12075);
    EXPECT_EQ(u.nav_standby, 11680);

    EXPECT_TRUE(run(u, "nav_com_tog"));
    EXPECT_TRUE(u.tune_nav);
    // Set close to the limit so that one step reaches it. Tuning stops at the ends instead of
    // wrapping: 11795 stays put, and 10850 - 100 would be 10750 but ends at 10800.
    u.nav_standby = 11790;
    EXPECT_TRUE(run(u, "fine_up"));
    EXPECT_EQ(u.nav_standby, 11795);
    EXPECT_TRUE(run(u, "fine_up"));
    EXPECT_EQ(u.nav_standby, 11795);
    u.nav_standby = 10850;
    EXPECT_TRUE(run(u, "coarse_down"));
    EXPECT_EQ(u.nav_standby, 10800);
    EXPECT_TRUE(run(u, "fine_down"));
    EXPECT_EQ(u.nav_standby, 10800);
    EXPECT_EQ(u.com_standby, 12075);

    EXPECT_TRUE(run(u, "nav_com_tog"));
    // A coarse step would reach 13790, so the value stops at 13697, which is not on the 5 grid.
    u.com_standby = 13690;
    EXPECT_TRUE(run(u, "coarse_up"));
    EXPECT_EQ(u.com_standby, 13697);

    // The flip keys swap active and standby of their own radio; nav_ff works although the knob is
    // set to com at this point.
    EXPECT_TRUE(run(u, "com_ff"));
    EXPECT_EQ(u.com_active, 13697);
    EXPECT_EQ(u.com_standby, 11990);
    EXPECT_TRUE(run(u, "nav_ff"));
    EXPECT_EQ(u.nav_active, 10800);
    EXPECT_EQ(u.nav_standby, 11030);
}

TEST(G430Unit, ZoomAndFlags) {
    struct Case {
        const char* key;
        float from, to;
    };
    // Zooming moves to the next range on a fixed scale. A start value between two steps is
    // allowed: 3 goes in to 2. At 100 zooming out has no further effect.
    const Case cases[] = {{"zoom_out", 80.0f, 100.0f}, {"zoom_out", 100.0f, 100.0f}, {"zoom_in", 3.0f, 2.0f},
                          {"zoom_in", 10.0f, 5.0f},    {"zoom_out", 40.0f, 80.0f}};
    for (const Case& c : cases) {
        G430Unit u = G430Unit::unit2();
        u.range_nm = c.from;
        EXPECT_TRUE(run(u, c.key, kNoIdents, 2));
        EXPECT_EQ(u.range_nm, c.to) << c.key << " from " << c.from;
    }
    G430Unit u = G430Unit::unit1();
    EXPECT_TRUE(run(u, "obs"));
    EXPECT_TRUE(u.obs);
    EXPECT_TRUE(run(u, "menu"));
    EXPECT_TRUE(u.cursor);
    EXPECT_TRUE(run(u, "cursor"));
    EXPECT_FALSE(u.cursor);
}

}  // namespace
}  // namespace corvane
