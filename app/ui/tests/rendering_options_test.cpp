// "Rendering Options": its three switches and the FMS direct-to row, which
// looks a fix or navaid up by identifier and appends it to the route.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/ui/dialogs.hpp"
#include "dialog_test_support.hpp"

namespace corvane {
namespace {

// A fix and a navaid that share "PAE" (at different places) and a navaid
// of its own.
const std::vector<Fix> kFixes{{"PAE", 47.90, -122.28}, {"ALKIA", 47.52, -122.33}};
const std::vector<Navaid> kNavaids{{"PAE", "PAINE", 47.92, -122.28}, {"SEA", "SEATTLE", 47.44, -122.33}};

TEST(RenderingOptions, AddFixFindsWholeIdentifiersFixesFirst) {
    struct Case {
        const char* text;
        std::optional<double> latitude;  // of the waypoint; none: no waypoint
        const char* ident;
    };
    const Case cases[] = {
        {"PAE", 47.90, "PAE"},        // the fix beats the navaid
        {" pae\t", 47.90, "PAE"},     // blanks and case do not count
        {"sea", 47.44, "SEA"},        // a navaid when no fix has it
        {"alkia", 47.52, "ALKIA"},
        {"PA", std::nullopt, ""},     // part of an identifier
        {"PAEX", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto w = direct_to_waypoint(c.text, kFixes, kNavaids);
        ASSERT_EQ(w.has_value(), c.latitude.has_value());
        if (!w) continue;
        EXPECT_EQ(w->ident, c.ident);
        EXPECT_EQ(w->latitude, *c.latitude);
        EXPECT_EQ(w->altitude_ft, 3500.0f);
    }
    // An empty identifier is found by an empty field only.
    const std::vector<Fix> blank{{"", 1.0, 2.0}};
    EXPECT_EQ(direct_to_waypoint("  ", blank, {})->longitude, 2.0);
    EXPECT_EQ(direct_to_needle(" pae "), "PAE");
}

TEST(RenderingOptions, AddFixAppendsAfterTheRouteAndKeepsTheActiveWaypoint) {
    App app = test::app_with_windows({&App::show_rendering});
    app.fixes = kFixes;
    app.navaids = kNavaids;
    app.fms_route.active = 1;
    ASSERT_EQ(app.add_fix_ident, "PAE");
    const std::vector<RouteWaypoint> start = app.fms_route.waypoints();
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Add Fix");
    const auto pae = [&] {
        return std::count_if(app.fms_route.waypoints().begin(), app.fms_route.waypoints().end(),
                             [](const RouteWaypoint& w) { return w.ident == "PAE"; });
    };
    EXPECT_EQ(pae(), 2);  // the start route's PAE at 5000 ft and the new one
    ui.click("Add Fix");  // the field keeps its text: PAE again
    ASSERT_EQ(app.fms_route.waypoints().size(), start.size() + 2);
    for (std::size_t i = start.size(); i < app.fms_route.waypoints().size(); ++i) {
        EXPECT_EQ(app.fms_route.waypoints()[i].ident, "PAE");
        EXPECT_EQ(app.fms_route.waypoints()[i].latitude, 47.90);
        EXPECT_EQ(app.fms_route.waypoints()[i].altitude_ft, 3500.0f);
    }
    EXPECT_EQ(app.fms_route.active, 1u);
    EXPECT_EQ(app.add_fix_ident, "PAE");
}

// Mend: an identifier found nowhere used to change nothing silently.
TEST(RenderingOptions, AnUnknownIdentifierChangesNothingAndSaysSo) {
    App app = test::app_with_windows({&App::show_rendering});
    app.airport_icao = "KSEA";
    app.fixes = kFixes;
    app.navaids.clear();
    app.add_fix_ident = " sea ";
    const std::size_t before = app.fms_route.waypoints().size();
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Add Fix");
    EXPECT_EQ(app.fms_route.waypoints().size(), before);
    EXPECT_EQ(app.status_text, "Direct-To: no fix or navaid SEA near KSEA");
}

TEST(RenderingOptions, TheSwitchesAreTheAppsFlags) {
    App app = test::app_with_windows({&App::show_rendering});
    test::UiDriver ui(app);
    ui.passes(2);
    const std::pair<const char*, bool*> switches[] = {
        {"4096x4096 Poisson-Disk Shadows", &app.shadows_enabled},
        {"Live 3D AI Traffic (6 Aircraft)", &app.traffic.enabled},
        {"Zephra Mouse-Yoke Crosshair Box", &app.show_yoke_box},
    };
    for (const auto& [label, flag] : switches) {
        const bool before = *flag;
        ui.click(label);
        EXPECT_EQ(*flag, !before) << label;
    }
}

}  // namespace
}  // namespace corvane
