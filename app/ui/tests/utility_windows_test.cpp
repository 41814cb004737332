// The airfoil polar inspector, the dataref inspector, the plug-in admin and
// the keyboard reference through the UI pass: what each shows from the App.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/config/display_formulas.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/utility_windows.hpp"
#include "one_window_app.hpp"

namespace corvane {
namespace {

// Each title serves twice, to pick the window the App shows and to look up its texts in the probe,
// so it has to match the window's own title to the letter.
constexpr std::string_view kAirfoil = "Airfoil Polar & Blade-Element Inspector (NACA 2412)";
constexpr std::string_view kInspector = "DataRef Inspector (4,095 ZPHM DataRefs)";
constexpr std::string_view kPluginAdmin = "Plugin Admin (ZPHM 2.10)";
constexpr std::string_view kKeyboard = "Keyboard & Controls Reference (1:1 Zephra)";

// ---------------------------------------------------------------------------

TEST(AirfoilWindow, ThePreviewPolar) {
    const std::vector<PolarPoint> samples = polar_preview_points(kAirfoilPolarCount);
    // Stops the test here if the count is wrong, since front() and the dereferenced minimum below
    // need a sample to exist.
    ASSERT_EQ(samples.size(), 61u);
    EXPECT_FLOAT_EQ(samples.front().alpha_deg, -12.0f);
    EXPECT_NEAR(samples.front().cl, -1.02f, 1e-5f);
    const auto least_drag = std::min_element(samples.begin(), samples.end(),
                                             [](const PolarPoint& a, const PolarPoint& b) { return a.cd < b.cd; });
    // An exact match, not a near one: a sample has to fall on 1.5° itself, so a change to the
    // range or the number of samples can break this even if the curve stays the same.
    EXPECT_FLOAT_EQ(least_drag->alpha_deg, 1.5f);
    EXPECT_FLOAT_EQ(least_drag->cd, 0.008f);
}

TEST(AirfoilWindow, TheMarkerFollowsTheAngleOfAttackWithinItsRange) {
    struct Case {
        float aoa_deg;
        const char* legend;
    };
    // The legend shows the angle rounded to one decimal and held between -10° and +17°: 4.26 gives
    // +4.3, 25 gives +17.0 and -30 gives -10.0. That range is narrower than the curve, whose first
    // sample lies at -12°. NaN is shown as +0.0, so it never reaches the text.
    const Case cases[] = {
        {0.0f, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +0.0°"},
        {4.26f, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +4.3°"},
        {25.0f, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +17.0°"},
        {-30.0f, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = -10.0°"},
        {NAN, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +0.0°"},
    };
    for (const Case& c : cases) {
        App app = test::one_window_app(kAirfoil);
        app.flight_model.aoa_deg = c.aoa_deg;
        test::UiDriver ui(app);
        ui.passes(2);
        const std::vector<std::string> texts = ui.probe().texts(kAirfoil);
        const std::vector<std::string> expected = {
            c.legend, "Real-time 6-DOF Blade-Element Theory (10 wing stations × 2 wings, NACA 2412.afl)"};
        // Compares the whole list in order, so an added, missing or moved line of text fails as
        // well as a wrong angle.
        EXPECT_EQ(texts, expected) << c.aoa_deg;
    }
}

// ---------------------------------------------------------------------------

// The names the inspector lists in the last pass.
std::vector<std::string> listed_names(const test::UiDriver& ui) {
    std::vector<std::string> names;
    // Told apart by prefix alone, in the order the probe gives them and with duplicates kept. The
    // content of the filter box is not among these texts: with the default filter
    // "sim/flightmodel" it would otherwise count as an eleventh name.
    for (const std::string& text : ui.probe().texts())
        if (text.starts_with("sim/")) names.push_back(text);
    return names;
}

TEST(DatarefInspectorWindow, TheFilterNarrowsTheTenRows) {
    // In the order of the rows, because the cases pick from it by index and the results are
    // compared in order.
    const std::vector<std::string> all = {
        "sim/flightmodel/position/indicated_airspeed", "sim/flightmodel/position/elevation",
        "sim/flightmodel/position/theta",              "sim/flightmodel/position/phi",
        "sim/flightmodel/position/psi",                "sim/flightmodel/position/machno",
        "sim/flightmodel/forces/g_nrml",               "sim/flightmodel/engine/ENGN_N1_[0]",
        "sim/flightmodel2/wing/wing_flex_deg",         "sim/flightmodel2/misc/skin_temp_c",
    };
    struct Case {
        const char* filter;
        std::vector<std::string> shown;
    };
    // The filter is a plain substring match that ignores case and blanks at either end: "THETA"
    // and " theta " both find row 2, and "n1_[0]" finds "ENGN_N1_[0]" with its brackets taken
    // literally. A filter of blanks counts as empty and lists everything. "sim/flightmodel" also
    // covers the two "sim/flightmodel2" rows, while "flightmodel2" leaves just those.
    const Case cases[] = {
        {"sim/flightmodel", all},  // the default
        {"", all},
        {"   ", all},
        {"THETA", {all[2]}},
        {" theta ", {all[2]}},
        {"n1_[0]", {all[7]}},
        {"flightmodel2", {all[8], all[9]}},
        {"*", {}},  // no patterns: only the character itself
        {".", {}},
        {"sim/flightmodel3", {}},
    };
    for (const Case& c : cases) {
        App app = test::one_window_app(kInspector);
        app.dataref_filter = c.filter;
        test::UiDriver ui(app);
        ui.passes(2);
        EXPECT_EQ(listed_names(ui), c.shown) << '"' << c.filter << '"';
    }
}

TEST(DatarefInspectorWindow, TypedFilterAndTheValuesOfTheRows) {
    App app = test::one_window_app(kInspector);
    app.scene.field_elevation_m = 130.0f;
    FlightModel& fm = app.flight_model;
    fm.position = Vec3{0.0f, 20.0f, 0.0f};
    fm.velocity = Vec3{50.0f, 0.0f, 0.0f};  // 97.2 kt of motion ...
    fm.ias_kt = 87.25f;                    // ... but the indicated airspeed is what the row says
    fm.pitch_deg = 3.14159f;
    fm.skin_temp_c = -12345.678f;
    // The default filter is not empty, so without this the typed letters would join
    // "sim/flightmodel" instead of standing alone.
    app.dataref_filter.clear();
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("##dataref_filter");
    ui.type("SPEED");
    // The names are read from the last pass, so one more is run to draw the rows with the filter
    // as typed.
    ui.pass();
    EXPECT_EQ(app.dataref_filter, "SPEED");
    EXPECT_EQ(listed_names(ui), std::vector<std::string>{"sim/flightmodel/position/indicated_airspeed"});
    // Three decimals, padded on the left to eight characters: "87.250" has six, so two blanks
    // follow the "= ".
    EXPECT_NE(ui.probe().find_text("=   87.250"), nullptr);

    // Computes the rows directly, past the window, where the filter "SPEED" now hides all but one
    // of them. Just the flight snapshot and the altitude are filled in; the other members keep
    // their defaults.
    const UiPass pass = [&] {
        UiPass p;
        p.flight = take_flight_snapshot(fm);
        p.alt_msl_ft = altitude_msl_ft(app.scene.field_elevation_m, p.flight);
        return p;
    }();
    const auto rows = dataref_inspector_rows(pass);
    // The indexes follow the row order of the test above: 1 is elevation, 2 is theta and 9 is skin
    // temperature. Here 130 m + 20 m = 150 m.
    EXPECT_FLOAT_EQ(rows[1].value, 150.0f);  // field elevation + height, m
    EXPECT_EQ(dataref_value_text(rows[2].value), "=    3.142");
    EXPECT_EQ(dataref_value_text(rows[9].value), "= -12345.678");  // wider than eight: in full
    EXPECT_EQ(dataref_value_text(0.0f), "=    0.000");
}

// ---------------------------------------------------------------------------

PluginInfo plugin(std::string name, PluginStatus status, std::string platform) {
    // Members not set here keep their defaults. The window builds its line from these three as
    // "name — status [platform] (not loaded)".
    PluginInfo info;
    info.display_name = std::move(name);
    info.status = status;
    info.platform = std::move(platform);
    return info;
}

TEST(PluginAdminWindow, CountsAndOneLinePerPlugin) {
    App app = test::one_window_app(kPluginAdmin);
    test::UiDriver ui(app);
    ui.passes(2);
    // With nothing loaded the three headings still appear, each with its zeros.
    EXPECT_EQ(ui.probe().texts(kPluginAdmin),
              (std::vector<std::string>{"Official Zephra 10 Registry: 0 DataRefs, 0 Commands",
                                        "Embedded ZephLua Engine: 0 scripts, 0 DataRefs, 0 Commands",
                                        "Discovered .zph Plugins (0):"}));

    // The same App is filled after it was drawn empty, so this also checks that the window follows
    // the App from pass to pass and keeps no counts of its own.
    app.plugin_dataref_names = {"sim/a", "sim/b", "sim/c"};
    app.plugin_command_names = {"sim/cmd"};
    app.scripts.scripts.resize(2);
    // Shown as given: the two scripts are default-made and declare nothing, yet the line reads 5
    // DataRefs.
    app.scripts.declared_dataref_count = 5;
    app.scripts.commands["corvane/x"] = ZephLuaCommand{};
    app.plugins = {plugin("win_x64/a.zph", PluginStatus::Compatible, "windows-pe"),
                   plugin("mac_arm64/b.zph", PluginStatus::ArchMismatch, "aarch64"),
                   plugin("lin_x64/c.zph", PluginStatus::Unsupported, "Linux ELF")};
    ui.passes(2);
    EXPECT_EQ(ui.probe().texts(kPluginAdmin),
              (std::vector<std::string>{"Official Zephra 10 Registry: 3 DataRefs, 1 Commands",
                                        "Embedded ZephLua Engine: 2 scripts, 5 DataRefs, 1 Commands",
                                        "Discovered .zph Plugins (3):",
                                        "win_x64/a.zph — Compatible [windows-pe] (not loaded)",
                                        "mac_arm64/b.zph — Arch mismatch [aarch64] (not loaded)",
                                        "lin_x64/c.zph — Unsupported [Linux ELF] (not loaded)"}));
}

TEST(PluginAdminWindow, ALongListScrollsInsideAWindowThatStaysOnScreen) {
    struct Case {
        std::size_t plugins;
        bool all_drawn;
    };
    // 24 plug-ins must all be drawn. From 25 on, just an upper limit on the drawn lines is
    // checked, which for 5,000 proves that the list is clipped and not drawn in full.
    for (const Case c : {Case{24, true}, Case{25, false}, Case{5000, false}}) {
        SCOPED_TRACE(c.plugins);
        App app = test::one_window_app(kPluginAdmin);
        for (std::size_t i = 0; i < c.plugins; ++i)
            app.plugins.push_back(plugin(fmt::format("p{:04}/x.zph", i), PluginStatus::Compatible, "windows-pe"));
        test::UiDriver ui(app);
        ui.passes(3);
        std::size_t lines = 0;
        // Counts plug-in lines by their ending, which the headings lack.
        for (const std::string& text : ui.probe().texts()) lines += text.ends_with("(not loaded)") ? 1 : 0;
        if (c.all_drawn)
            EXPECT_EQ(lines, c.plugins);
        else
            EXPECT_LE(lines, kPluginAdminListedLines + 2);  // the lines in view, and the clipper's measure
        // The first plug-in is in view, so a long list starts at its top.
        EXPECT_NE(ui.probe().find_text("p0000/x.zph — Compatible [windows-pe] (not loaded)"), nullptr);
        const UiProbeItem* window = ui.probe().find(kPluginAdmin);
        ASSERT_NE(window, nullptr);
        // The window's lower edge has to stay above y = 800 for the long lists too, so the list
        // scrolls and the window doesn't grow with it.
        EXPECT_LT(window->max.y, 800.0f);
    }
}

// ---------------------------------------------------------------------------

TEST(KeyboardWindow, FourteenRowsInOrderWithTheirDoubledSpaces) {
    App app = test::one_window_app(kKeyboard);
    test::UiDriver ui(app);
    ui.passes(2);
    const std::vector<std::string> texts = ui.probe().texts();
    // 14 rows of two texts each, key then action: row i gives texts 2i and 2i + 1. Both sizes are
    // asserted first because the loop indexes by them.
    ASSERT_EQ(texts.size(), 28u);
    const auto rows = keyboard_reference_rows();
    ASSERT_EQ(rows.size(), 14u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(texts[2 * i], rows[i].key);
        EXPECT_EQ(texts[2 * i + 1], rows[i].action);
        // Key and action share a row: the action starts right of the key.
        const UiProbeItem* key = ui.probe().find_text(std::string(rows[i].key));
        const UiProbeItem* action = ui.probe().find_text(std::string(rows[i].action));
        ASSERT_TRUE(key && action);
        EXPECT_EQ(key->min.y, action->min.y) << rows[i].key;
        // At least 18 between the end of the key and the start of the action, with half a unit
        // allowed for rounding.
        EXPECT_GE(action->min.x - key->max.x, 18.0f - 0.5f) << rows[i].key;
    }
    // The loop compares the window with the same table it is drawn from, so a changed wording
    // would pass there. These literals pin it down, double blanks included; texts[13] is 2 × 6 +
    // 1, the action of the seventh row.
    EXPECT_EQ(texts.front(), "F1 / F2  (or Ctrl / Shift)");
    EXPECT_EQ(texts[13], "Brakes Toggle  /  Left & Right Toe Brakes");
    EXPECT_EQ(texts.back(), "Moving Map / Toggle 3D Yoke / Replay");
}

}  // namespace
}  // namespace corvane
