// "Weather & Atmosphere (1:1 ZP11)" through the UI pass: the profile's
// labels, the winds and METAR lines from the window's own values, the
// presets, and where the profile puts an altitude.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/weather.hpp"
#include "one_window_app.hpp"

namespace corvane {
namespace {

// These tests set an app's weather values, run UI passes and compare the texts the probe recorded
// for the weather window with exact strings. Most go through shown_texts, which builds a new app
// for its values, so no case sees another's state. The preset tests keep their own app and driver,
// because they click a button and then read the app as well as the texts. Two helper functions,
// for the profile height and the freezing level, are also called directly at their limits.
constexpr std::string_view kWeatherTitle = "Weather & Atmosphere (1:1 ZP11)";

// The window's texts after two passes over `values`.
std::vector<std::string> shown_texts(const WeatherValues& values) {
    App app = test::one_window_app(kWeatherTitle);
    app.weather_values = values;
    test::UiDriver ui(app);
    ui.passes(2);
    return ui.probe().texts(kWeatherTitle);
}

// Matches a whole text, not a part of one, so a changed unit, sign or rounding fails the check.
bool holds(const std::vector<std::string>& texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(WeatherWindow, TheDefaultsReadAsTheStandardDay) {
    // This app only supplies the default values; shown_texts draws them in an app of its own.
    App app = test::one_window_app(kWeatherTitle);
    const std::vector<std::string> texts = shown_texts(app.weather_values);
    for (const char* text : {"FL100 (-5°C)", "FL200 (-25°C)", "FL300 (-44°C)", "SCT045 Cumulus", "BKN140 Altocumulus",
                             "FEW280 Cirrus", "0°C FRZ 7576 ft", "Preset:", "1013.2 hPa",
                             "Winds: SFC 210/08KT | FL100 240/22KT | FL300 265/58KT | RWY: DRY",
                             "METAR KSEA 1653Z 21008KT 15.0SM SCT045 BKN140 15/08 A2992"})
        EXPECT_TRUE(holds(texts, text)) << text << "\n" << testing::PrintToString(texts);
}

TEST(WeatherWindow, TemperatureMovesTheLevelsTheFreezingLineAndTheMetar) {
    struct Case {
        float sea_level_c;
        const char* fl100;
        const char* freezing;
        const char* metar_end;
    };
    // FL100 reads 20 degrees below sea level, so 40 gives +20. The freezing line rises 1000 ft for
    // each 1.98 °C above zero: 40 / 1.98 * 1000 is 20202 ft, and at 0 °C or below it stays at 0
    // ft.
    const Case cases[] = {
        {0.0f, "FL100 (-20°C)", "0°C FRZ 0 ft", " 0/08 A2992"},
        {-5.0f, "FL100 (-25°C)", "0°C FRZ 0 ft", " -5/08 A2992"},
        {40.0f, "FL100 (+20°C)", "0°C FRZ 20202 ft", " 40/08 A2992"},
        {-15.0f, "FL100 (-35°C)", "0°C FRZ 0 ft", " -15/08 A2992"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sea_level_c);
        const std::vector<std::string> texts = shown_texts({15.0f, 0.0f, 29.92f, c.sea_level_c});
        EXPECT_TRUE(holds(texts, c.fl100)) << testing::PrintToString(texts);
        EXPECT_TRUE(holds(texts, c.freezing)) << testing::PrintToString(texts);
        // The METAR is the window's last text. The space that opens each expected ending keeps
        // "0/08" from also matching "40/08".
        EXPECT_TRUE(texts.back().ends_with(c.metar_end)) << texts.back();
    }
    // 0 °C and colder sit on the bottom edge; the top edge is 40000 ft.
    EXPECT_EQ(weather_profile_y(weather_freezing_level_ft(-5.0f), 300.0f, 165.0f), 300.0f);
    // The bottom edge is y = 300 and the profile is 165 high, so the top is 300 - 165 = 135.
    // Higher altitudes stay there, and NaN falls to the bottom.
    EXPECT_EQ(weather_profile_y(40000.0f, 300.0f, 165.0f), 135.0f);
    EXPECT_EQ(weather_profile_y(52000.0f, 300.0f, 165.0f), 135.0f);
    EXPECT_EQ(weather_profile_y(NAN, 300.0f, 165.0f), 300.0f);
    // By the same rate 90 °C would give about 45455 ft; the result is capped at 38000.
    EXPECT_EQ(weather_freezing_level_ft(90.0f), 38000.0f);
    EXPECT_EQ(weather_freezing_level_ft(NAN), 0.0f);
}

TEST(WeatherWindow, PrecipitationGivesTheRunwayCondition) {
    struct Case {
        float precipitation;
        const char* condition;
    };
    // Each limit belongs to the drier condition: 0.15 is still DRY and 0.6 still DAMP.
    const Case cases[] = {{0.0f, "DRY"},  {0.15f, "DRY"},  {0.1501f, "DAMP"}, {0.45f, "DAMP"},
                          {0.6f, "DAMP"}, {0.6001f, "WET (Standing Water)"},  {0.9f, "WET (Standing Water)"}};
    for (const Case& c : cases) {
        const std::vector<std::string> texts = shown_texts({15.0f, c.precipitation, 29.92f, 15.0f});
        EXPECT_TRUE(holds(texts, std::string("Winds: SFC 210/08KT | FL100 240/22KT | FL300 265/58KT | RWY: ") +
                                     c.condition))
            << c.precipitation;
    }
}

TEST(WeatherWindow, PresetsSetTheirValuesAndOnlyCavokTheTemperature) {
    struct Case {
        const char* button;
        WeatherValues after;  // from visibility 7, precipitation 0.3, QNH 30.5, 31 °C
        const char* metar;
    };
    const Case cases[] = {
        {"Scattered", {12.0f, 0.0f, 29.98f, 31.0f}, "METAR KSEA 1653Z 21008KT 12.0SM SCT045 BKN140 31/08 A2998"},
        {"Low IFR", {2.0f, 0.45f, 29.62f, 31.0f}, "METAR KSEA 1653Z 21008KT 2.0SM SCT045 BKN140 31/08 A2962"},
        {"Thunderstorm", {3.5f, 0.9f, 29.38f, 31.0f}, "METAR KSEA 1653Z 21008KT 3.5SM SCT045 BKN140 31/08 A2938"},
        {"CAVOK", {25.0f, 0.0f, 29.92f, 15.0f}, "METAR KSEA 1653Z 21008KT 25.0SM SCT045 BKN140 15/08 A2992"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        App app = test::one_window_app(kWeatherTitle);
        // Each starting value differs from what the presets set, so a field a preset failed to
        // write would show.
        app.weather_values = {7.0f, 0.3f, 30.5f, 31.0f};
        test::UiDriver ui(app);
        ui.passes(2);
        ui.click(c.button, kWeatherTitle);
        EXPECT_EQ(app.weather_values, c.after);
        // The lines below the controls show the new values in the pass of the click.
        EXPECT_EQ(ui.probe().texts(kWeatherTitle).back(), c.metar);
    }
}

TEST(WeatherWindow, TheFlightModelsWeatherIsNotTouched) {
    App app = test::one_window_app(kWeatherTitle);
    // A copy, not a reference, so that a change made by the click can't alter what it is compared
    // with.
    const WeatherState before = app.flight_model.weather;
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Thunderstorm", kWeatherTitle);
    EXPECT_EQ(app.flight_model.weather.visibility_m, before.visibility_m);
    EXPECT_EQ(app.flight_model.weather.precipitation, before.precipitation);
    EXPECT_EQ(app.flight_model.weather.turbulence, before.turbulence);
}

}  // namespace
}  // namespace corvane
