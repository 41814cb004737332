// The browsers, settings, QuickFlight, Zephra 10 and rendering windows on
// odd state: searches of 1,000 characters, no airports, indices and
// presets of 2^64 − 1, no fixes or navaids. Clean under the sanitizers,
// every button pressed, is the test.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "corvane/ui/dialogs.hpp"
#include "dialog_test_support.hpp"

namespace corvane {
namespace {

// Opens seven dialogs at once on state that is out of range, not a number or not valid UTF-8, then
// clicks and types through them. The bad state is set before the first pass, so the first drawing
// already meets it. A second round empties the airport list and types into two search fields. The
// last checks pin what the lookup helpers return for such indices. The largest size_t is a sharp
// index: adding 1 wraps it to 0, so a bounds test written as index + 1 < size would let it
// through.
constexpr std::size_t kHuge = std::numeric_limits<std::size_t>::max();

TEST(DialogsHostile, OddStateInEveryDialog) {
    App app = test::app_with_windows({&App::show_airport_browser, &App::show_aircraft_browser, &App::show_settings,
                                      &App::show_quickflight, &App::show_rendering_classic, &App::show_data_io,
                                      &App::show_rendering});
    const std::string long_text(1000, 'x');
    const std::string long_utf8 = [] {
        std::string s;
        // Each round adds a three-byte space, a two-byte letter and one byte that is never valid
        // UTF-8: 6 bytes, 1,500 in all.
        for (int i = 0; i < 250; ++i) s += "\u3000é\xff";
        return s;
    }();
    app.airport_browser.search_text = long_utf8;
    app.airport_browser.selected_airport = kHuge;
    app.airport_browser.selected_runway = kHuge;
    app.airport_browser.start_position = 255;
    app.aircraft_browser_category = kHuge;
    app.aircraft_index = kHuge;
    app.aircraft_list = {{"\xff (Other)", "Other", "/\xff/\xfe.acf"}};
    app.settings.settings_tab = 255;
    app.settings.data_output_search = long_utf8;
    app.settings.visual_effects = app.settings.reflection_detail = 255;
    // Every ordered comparison with NaN is false, so a range check by < and > alone doesn't catch
    // it.
    app.settings.lateral_fov_deg = std::numeric_limits<float>::quiet_NaN();
    app.settings.master_volume = std::numeric_limits<float>::infinity();
    app.quickflight.weather_preset = kHuge;
    app.quickflight.time_preset = kHuge;
    app.quickflight.aircraft_name = long_text;
    app.quickflight.airport_code = long_utf8;
    app.fixes.clear();
    app.navaids.clear();
    app.add_fix_ident = long_text;
    // Starts the route empty, so the check after "Add Fix" proves that the unknown ident added
    // nothing.
    app.fms_route.clear();

    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Add Fix");
    EXPECT_TRUE(app.fms_route.waypoints().empty());
    for (const char* label : {"Stormy", "Night", "Heavy Metal", "RWY 16L", "   Done   "}) {
        // An earlier click can close a window, so a label that is no longer drawn is skipped.
        if (ui.probe().find(label)) ui.click(label);
        ui.pass();
    }

    // No airports at all, a search of 1,000 characters typed.
    app.airport_browser.airports.clear();
    // "Done" may have closed Settings, so both windows are opened again before typing.
    app.show_airport_browser = app.show_settings = true;
    app.settings.settings_tab = kSettingsDataOutputTab;
    ui.passes(2);
    ui.click("##airport_search");
    ui.type(long_text);
    ui.click("##data_output_search", "Settings");
    ui.type(long_text);
    ui.passes(2);
    EXPECT_EQ(shown_airport(app.airport_browser), std::nullopt);
    EXPECT_EQ(aircraft_category_name(kHuge), "Gliders");
    EXPECT_EQ(settings_tab_name(255), "Keyboard");
    EXPECT_EQ(start_position_name(255), "10 nm Final Approach (ILS)");
}

}  // namespace
}  // namespace corvane
