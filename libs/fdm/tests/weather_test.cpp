// METAR tokens and the weather presets.
#include "corvane/fdm/weather.hpp"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

struct MetarCase {
    const char* metar;
    float wind_from_deg, wind_speed_mps, visibility_m, precipitation, turbulence;
};

}  // namespace

TEST(Metar, TokenRulesAndPresets) {
    const MetarCase cases[] = {
        {"KSEA 021200Z 18006KT 10SM CAVOK", 180.0f, 6 * 0.514444f, 30000.0f, 0.0f, 0.15f},
        {"KSEA 021253Z 21014G22KT 3SM -RA OVC012", 210.0f, 14 * 0.514444f, 3 * 1609.34f, 0.4f, 8.0f / 18.0f},
        {"LOWI 021320Z VRB04KT 0800 +SN VV003", 210.0f, 4 * 0.514444f, 800.0f, 0.95f, 0.75f},
        // A gust below the wind: the floor 0.15.
        {"27020G10KT", 270.0f, 20 * 0.514444f, 20000.0f, 0.0f, 0.15f},
        // 100 kt is held at 45 m/s; direction 370 wraps to 10.
        {"370100KT", 10.0f, 45.0f, 20000.0f, 0.0f, 0.5f},
        // Rain cancelled by a later clear sky; rain after it counts.
        {"RA CLR", 210.0f, 3.0f, 30000.0f, 0.0f, 0.0f},
        {"SKC RA", 210.0f, 3.0f, 30000.0f, 0.72f, 0.0f},
        {"CAVOK -DZ", 210.0f, 3.0f, 30000.0f, 0.4f, 0.0f},
        // Visibility in metres: 9999 taken, 0050 ignored, 0200 raised to 400.
        {"9999", 210.0f, 3.0f, 9999.0f, 0.0f, 0.0f},
        {"0050 0200", 210.0f, 3.0f, 400.0f, 0.0f, 0.0f},
        // Statute miles: limited to 35000 m; fractions do not read.
        {"50SM 1/2SM", 210.0f, 3.0f, 35000.0f, 0.0f, 0.0f},
        // Thunderstorm anywhere in a token.
        {"VCTS", 210.0f, 3.0f, 20000.0f, 0.95f, 0.75f},
        // A short wind body is ignored; a later valid one applies.
        {"12KT 09005KT", 90.0f, 5 * 0.514444f, 20000.0f, 0.0f, 0.125f},
        // Not plain ASCII: not a wind token (and nothing else either), but
        // the rain token still counts.
        {"\xC3\xA9" "1234KT RA", 210.0f, 3.0f, 20000.0f, 0.72f, 0.0f},
        {"1\xE2\x82\xAC" "0KT +RA", 210.0f, 3.0f, 20000.0f, 0.95f, 0.75f},
    };
    for (const MetarCase& c : cases) {
        WeatherState w;
        const auto r = w.apply_metar(c.metar);
        ASSERT_TRUE(r.has_value()) << c.metar;
        EXPECT_NEAR(w.wind_from_deg, c.wind_from_deg, 1e-4f) << c.metar;
        EXPECT_NEAR(w.wind_speed_mps, c.wind_speed_mps, 1e-4f) << c.metar;
        EXPECT_NEAR(w.visibility_m, c.visibility_m, 0.01f) << c.metar;
        EXPECT_NEAR(w.precipitation, c.precipitation, 1e-6f) << c.metar;
        EXPECT_NEAR(w.turbulence, c.turbulence, 1e-5f) << c.metar;
        // Never touched by a METAR.
        EXPECT_FLOAT_EQ(w.time_of_day_hours, 10.5f);
        EXPECT_FLOAT_EQ(w.thermal_strength, 0.0f);
        EXPECT_FLOAT_EQ(w.windshear_intensity, 0.0f);
    }
}

TEST(Metar, SummaryText) {
    WeatherState w;
    EXPECT_EQ(w.apply_metar("KSEA 021253Z 21014G22KT 3SM -RA OVC012").value(),
              "METAR applied: wind 210°/14kt, vis 4828m, precip 40%, turb 44%");
    WeatherState v;
    EXPECT_EQ(v.apply_metar("05003KT").value(), "METAR applied: wind 050°/3kt, vis 20000m, precip 0%, turb 8%");
}

TEST(Metar, Errors) {
    WeatherState w;
    w.precipitation = 0.3f;
    const auto empty = w.apply_metar("   \t ");
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().text, "Empty METAR string");
    const auto none = w.apply_metar("KSEA 021200Z");
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().text, "No valid METAR weather tokens recognized");
    EXPECT_FLOAT_EQ(w.precipitation, 0.3f);

    // A wind token whose speed does not read sets nothing but its direction
    // and gust turbulence, which stay changed although the text fails.
    WeatherState g;
    ASSERT_FALSE(g.apply_metar("090XXG20KT").has_value());
    EXPECT_FLOAT_EQ(g.wind_from_deg, 90.0f);
    EXPECT_FLOAT_EQ(g.wind_speed_mps, 3.0f);
    EXPECT_NEAR(g.turbulence, (20.0f - 3.0f / 0.514444f) / 18.0f, 1e-5f);
    // The words nan and inf are not numbers here.
    WeatherState n;
    ASSERT_FALSE(n.apply_metar("nanXYKT infSM").has_value());
    EXPECT_FLOAT_EQ(n.wind_from_deg, 210.0f);
    EXPECT_FLOAT_EQ(n.visibility_m, 20000.0f);
}
