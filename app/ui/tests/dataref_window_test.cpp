// "DataRef Inspector (4,095 ZPHM DataRefs)" through the UI pass: the
// filter over its ten rows and the values they show.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/dataref_window.hpp"
#include "one_window_app.hpp"

namespace corvane {
namespace {

constexpr std::string_view kInspector = "DataRef Inspector (4,095 ZPHM DataRefs)";

// The names the inspector lists in the last pass.
std::vector<std::string> listed_names(const test::UiDriver& ui) {
    std::vector<std::string> names;
    for (const std::string& text : ui.probe().texts())
        if (text.starts_with("sim/")) names.push_back(text);
    return names;
}

TEST(DatarefInspectorWindow, TheFilterNarrowsTheTenRows) {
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
    app.dataref_filter.clear();
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("##dataref_filter");
    ui.type("SPEED");
    ui.pass();
    EXPECT_EQ(app.dataref_filter, "SPEED");
    EXPECT_EQ(listed_names(ui), std::vector<std::string>{"sim/flightmodel/position/indicated_airspeed"});
    EXPECT_NE(ui.probe().find_text("=   87.250"), nullptr);

    const UiPass pass = [&] {
        UiPass p;
        p.flight = take_flight_snapshot(fm);
        p.alt_msl_ft = altitude_msl_ft(app.scene.field_elevation_m, p.flight);
        return p;
    }();
    const auto rows = dataref_inspector_rows(pass);
    EXPECT_FLOAT_EQ(rows[1].value, 150.0f);  // field elevation + height, m
    EXPECT_EQ(dataref_value_text(rows[2].value), "=    3.142");
    EXPECT_EQ(dataref_value_text(rows[9].value), "= -12345.678");  // wider than eight: in full
    EXPECT_EQ(dataref_value_text(0.0f), "=    0.000");
}

}  // namespace
}  // namespace corvane
