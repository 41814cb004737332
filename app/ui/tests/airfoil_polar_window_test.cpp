// "Airfoil Polar & Blade-Element Inspector (NACA 2412)" through the UI
// pass: the preview polar and the live marker's legend.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/config/display_formulas.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/airfoil_polar_window.hpp"
#include "one_window_app.hpp"

namespace corvane {
namespace {

constexpr std::string_view kAirfoil = "Airfoil Polar & Blade-Element Inspector (NACA 2412)";

TEST(AirfoilWindow, ThePreviewPolar) {
    // Calls the sampling function directly, without an app or a UI pass.
    const std::vector<PolarPoint> samples = polar_preview_points(kAirfoilPolarCount);
    ASSERT_EQ(samples.size(), 61u);
    EXPECT_FLOAT_EQ(samples.front().alpha_deg, -12.0f);
    EXPECT_NEAR(samples.front().cl, -1.02f, 1e-5f);
    // Compares drag alone; min_element returns the first of equal minima, so a tie would give the
    // earlier sample. The lowest drag lies at +1.5°, not at zero angle of attack.
    const auto least_drag = std::min_element(samples.begin(), samples.end(),
                                             [](const PolarPoint& a, const PolarPoint& b) { return a.cd < b.cd; });
    EXPECT_FLOAT_EQ(least_drag->alpha_deg, 1.5f);
    EXPECT_FLOAT_EQ(least_drag->cd, 0.008f);
}

TEST(AirfoilWindow, TheMarkerFollowsTheAngleOfAttackWithinItsRange) {
    struct Case {
        float aoa_deg;
        const char* legend;
    };
    // The legend shows the marker's angle after limiting, to one decimal and with its sign: 4.26
    // reads +4.3, 25 stops at +17.0 and -30 at -10.0. NaN reads +0.0. The lower limit lies inside
    // the preview polar, which starts at -12°.
    const Case cases[] = {
        {0.0f, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +0.0°"},
        {4.26f, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +4.3°"},
        {25.0f, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +17.0°"},
        {-30.0f, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = -10.0°"},
        {NAN, "Cl(α) Green  |  6×Cd(α) Red  |  Live α = +0.0°"},
    };
    for (const Case& c : cases) {
        // A new app for each case, so no angle carries over from the one before.
        App app = test::one_window_app(kAirfoil);
        app.flight_model.aoa_deg = c.aoa_deg;
        test::UiDriver ui(app);
        ui.passes(2);
        const std::vector<std::string> texts = ui.probe().texts(kAirfoil);
        const std::vector<std::string> expected = {
            c.legend, "Real-time 6-DOF Blade-Element Theory (10 wing stations × 2 wings, NACA 2412.afl)"};
        // Compares the whole list, so a missing, extra or reordered text fails too.
        EXPECT_EQ(texts, expected) << c.aoa_deg;
    }
}

}  // namespace
}  // namespace corvane
