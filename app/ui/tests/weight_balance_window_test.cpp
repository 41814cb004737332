// "Weight & Balance and Fuel" driven through the UI pass and whole frames:
// the tank sliders' sides and ranges, the payload range and the total
// against the MTOW as the sum of the rows shown, the CG on its envelope and
// in flight, hostile typing.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/ui/ui_probe.hpp"

#include "corvane/ui/weight_balance.hpp"
#include "trainer_ui_app.hpp"

namespace corvane {
namespace {

using test::drag_slider_to_end;
using test::TrainerUi;

constexpr const char* kWeightWindow = "Weight & Balance and Fuel";

FuelTank tank(float capacity_kg, float lateral_m, float fuel_kg = 0.0f) {
    FuelTank t;
    t.capacity_kg = capacity_kg;
    t.fuel_kg = fuel_kg;
    t.position = Vec3{lateral_m, 0.0f, 0.0f};
    return t;
}

TEST(WeightBalanceWindow, TankSlidersNameTheSideAndReachTheCapacity) {
    struct Case {
        FuelTank tank;
        const char* label;
        float range_end_kg;
    };
    const std::vector<Case> cases = {
        {tank(0.5f, 0.2f), "Tank 1 (Center) kg", 1.0f},  // below 1 kg: 0..1
        {tank(200.0f, -0.2f), "Tank 2 (Center) kg", 200.0f},
        {tank(80.0f, 0.21f), "Tank 3 (Right Wing) kg", 80.0f},
        {tank(60.0f, -0.21f), "Tank 4 (Left Wing) kg", 60.0f},
    };
    TrainerUi t(&App::show_weight_balance);
    FlightModel& fm = t.app.flight_model;
    fm.tanks.clear();
    for (const Case& c : cases) fm.tanks.push_back(c.tank);
    t.ui.passes(2);
    float sum = 0.0f;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        drag_slider_to_end(t.ui, cases[i].label);
        EXPECT_FLOAT_EQ(fm.tanks[i].fuel_kg, cases[i].range_end_kg);
        sum += cases[i].range_end_kg;
        // A tank that moved makes the fuel their sum, and the total follows.
        EXPECT_FLOAT_EQ(fm.fuel_kg, sum);
        EXPECT_FLOAT_EQ(fm.mass_kg, fm.dry_mass_kg + fm.payload_kg + fm.fuel_kg);
        drag_slider_to_end(t.ui, cases[i].label, false);
        EXPECT_EQ(fm.tanks[i].fuel_kg, 0.0f);
        drag_slider_to_end(t.ui, cases[i].label);
    }
}

TEST(WeightBalanceWindow, PayloadRangeAndTotalAgainstTheMtow) {
    struct Case {
        const char* what;
        float mtow_kg;        // the dry mass is 900 kg, the fuel 100 kg
        float payload_end_kg;
        float payload_kg;     // set before the total is read
        const char* total;
    };
    const Case cases[] = {
        {"MTOW under the dry mass", 800.0f, 500.0f, 0.0f, "Total Weight: 1000 kg / MTOW 800 kg  [OVERWEIGHT!]"},
        {"room for 1200 kg", 2100.0f, 1200.0f, 1000.0f, "Total Weight: 2000 kg / MTOW 2100 kg  [OK]"},
        {"total equal to MTOW", 1500.0f, 600.0f, 500.0f, "Total Weight: 1500 kg / MTOW 1500 kg  [OK]"},
        {"one kilogram over", 1500.0f, 600.0f, 501.0f, "Total Weight: 1501 kg / MTOW 1500 kg  [OVERWEIGHT!]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrainerUi t(&App::show_weight_balance);
        FlightModel& fm = t.app.flight_model;
        t.app.aircraft.max_mass_kg = c.mtow_kg;
        fm.dry_mass_kg = 900.0f;
        fm.fuel_kg = 100.0f;
        fm.tanks.clear();  // no tank sliders: the total takes the model's fuel
        t.ui.passes(2);
        EXPECT_EQ(t.ui.probe().find("Tank 1 (Left Wing) kg"), nullptr);
        drag_slider_to_end(t.ui, "Payload Weight (kg)");
        EXPECT_FLOAT_EQ(fm.payload_kg, c.payload_end_kg);
        fm.payload_kg = c.payload_kg;
        t.ui.pass();
        EXPECT_FLOAT_EQ(fm.mass_kg, 1000.0f + c.payload_kg);
        EXPECT_NE(t.ui.probe().find(c.total, kWeightWindow), nullptr) << c.total;
    }
}

TEST(WeightBalanceWindow, EnvelopeMarkerSitsOnTheEdgesBeyondTwelveInches) {
    const ImVec2 min(100.0f, 50.0f), max(500.0f, 76.0f);
    struct Case {
        float cg_in;
        float marker_x;
    };
    for (const Case c : {Case{-12.0f, 100.0f}, Case{-30.0f, 100.0f}, Case{12.0f, 500.0f}, Case{40.0f, 500.0f},
                         Case{0.0f, 300.0f}}) {
        EXPECT_FLOAT_EQ(cg_envelope_bar(min, max, c.cg_in).marker_x, c.marker_x) << c.cg_in;
    }
    // The safe band is the middle half; ±6 inches lie on its edges.
    const CgEnvelopeBar bar = cg_envelope_bar(min, max, 6.0f);
    EXPECT_FLOAT_EQ(bar.band_min.x, 200.0f);
    EXPECT_FLOAT_EQ(bar.band_max.x, 400.0f);
    EXPECT_FLOAT_EQ(bar.band_min.y, 53.0f);
    EXPECT_FLOAT_EQ(bar.band_max.y, 73.0f);
    EXPECT_FLOAT_EQ(bar.marker_x, bar.band_max.x);
    EXPECT_FLOAT_EQ(cg_envelope_bar(min, max, -6.0f).marker_x, bar.band_min.x);
}

// The CG flies: the same airborne seconds with the CG 12 inches aft end with
// the nose higher than with it 12 inches forward.
TEST(WeightBalanceWindow, AftCgPitchesTheNoseUpInFlight) {
    float pitch_deg[2] = {};
    const float cg_in[2] = {-12.0f, 12.0f};
    for (int i = 0; i < 2; ++i) {
        TrainerUi t(&App::show_weight_balance);
        t.app.weight_balance = cg_in[i];
        t.airborne();
        t.frames(50);
        const FlightModel& fm = t.app.flight_model;
        EXPECT_FLOAT_EQ(fm.cg_offset_m, cg_in[i] * 0.0254f);
        const float fuel_shift_m = (0.5f - fm.fuel_kg / fm.fuel_capacity_kg) * 0.28f;
        EXPECT_NEAR(fm.cg_shift_m, fuel_shift_m + fm.cg_offset_m, 1e-3f);
        pitch_deg[i] = fm.pitch_deg;
    }
    EXPECT_GT(pitch_deg[1], pitch_deg[0] + 0.5f) << "forward " << pitch_deg[0] << "°, aft " << pitch_deg[1] << "°";
}

// A tank slider moves the lateral CG at the next step.
TEST(WeightBalanceWindow, RightTankFullMovesTheLateralCgRight) {
    TrainerUi t(&App::show_weight_balance);
    FlightModel& fm = t.app.flight_model;
    fm.tanks = {tank(80.0f, -2.0f, 30.0f), tank(80.0f, 2.0f, 30.0f)};
    fm.fuel_kg = 60.0f;
    t.airborne();
    t.frames(1);
    EXPECT_NEAR(fm.cg_lateral_m, 0.0f, 1e-3f);
    drag_slider_to_end(t.ui, "Tank 2 (Right Wing) kg");
    drag_slider_to_end(t.ui, "Tank 1 (Left Wing) kg", false);
    EXPECT_FLOAT_EQ(fm.fuel_kg, 80.0f);
    EXPECT_FLOAT_EQ(fm.mass_kg, fm.dry_mass_kg + fm.payload_kg + 80.0f);
    t.frames(1);
    EXPECT_GT(fm.cg_lateral_m, 0.1f);
}

TEST(WeightBalanceWindow, TypedNumbersAreClampedAndNonFiniteOnesKeepTheValue) {
    struct Field {
        const char* label;
        float& (*value)(App&);
        float start;
        float after_minus_one;  // "-1" clamped to the range
    };
    const Field fields[] = {
        {"CG Offset (in)", [](App& a) -> float& { return a.weight_balance; }, 0.4f, -1.0f},
        {"Payload Weight (kg)", [](App& a) -> float& { return a.flight_model.payload_kg; }, 120.0f, 0.0f},
        {"Tank 1 (Left Wing) kg", [](App& a) -> float& { return a.flight_model.tanks[0].fuel_kg; }, 25.0f, 0.0f},
    };
    TrainerUi t(&App::show_weight_balance);
    FlightModel& fm = t.app.flight_model;
    fm.tanks = {tank(80.0f, -2.0f, 25.0f)};
    fm.fuel_kg = 25.0f;  // the fuel the tank holds
    for (const Field& f : fields) {
        for (const std::string typed : {"nan", "inf", "1e39", "-1"}) {
            SCOPED_TRACE(std::string(f.label) + " <- " + typed);
            f.value(t.app) = f.start;
            t.ui.passes(2);
            t.ui.type_into(f.label, typed);
            EXPECT_EQ(f.value(t.app), typed == "-1" ? f.after_minus_one : f.start);
        }
    }
    EXPECT_TRUE(std::isfinite(fm.mass_kg) && std::isfinite(fm.fuel_kg) && std::isfinite(fm.cg_offset_m));
}

// WeightBalanceSum: the total is the sum of the rows the window shows, and
// the tank rows read what the fuel gauges read, whatever the tanks held
// against the model's fuel before the window opened.
TEST(WeightBalanceSum, TotalIsEmptyPilotPayloadAndTheTankRowsTheGaugesShow) {
    struct Case {
        const char* what;
        std::vector<FuelTank> tanks;  // none: the trainer's as built
        std::optional<float> fuel_kg;
        float payload_kg;
    };
    const std::vector<Case> cases = {
        // Built with its tanks at 3/4 and its fuel at half the capacity.
        {"the trainer as built", {}, std::nullopt, 0.0f},
        {"less fuel than the tanks hold (a loaded situation)", {}, 30.0f, 120.0f},
        {"more fuel than the tanks may be scaled to", {tank(80.0f, -2.0f, 5.0f), tank(80.0f, 2.0f, 5.0f)}, 100.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrainerUi t(&App::show_weight_balance);
        FlightModel& fm = t.app.flight_model;
        if (!c.tanks.empty()) fm.tanks = c.tanks;
        if (c.fuel_kg) fm.fuel_kg = *c.fuel_kg;
        fm.payload_kg = c.payload_kg;
        t.ui.passes(2);

        // The rows as shown: the empty-plus-pilot text, the payload and each
        // tank slider (one decimal).
        float rows_kg = std::round(fm.dry_mass_kg) + fm.payload_kg;
        float tanks_kg = 0.0f;
        for (const FuelTank& tk : fm.tanks) {
            rows_kg += std::round(tk.fuel_kg * 10.0f) / 10.0f;
            tanks_kg += tk.fuel_kg;
        }
        std::string total;
        for (const UiProbeItem& item : t.ui.probe().items())
            if (item.window == kWeightWindow && item.label.starts_with("Total Weight: ")) total = item.label;
        ASSERT_FALSE(total.empty());
        EXPECT_NEAR(std::stof(total.substr(std::string_view("Total Weight: ").size())), rows_kg, 1.0f) << total;
        EXPECT_NEAR(fm.fuel_kg, tanks_kg, 1e-3f);
        EXPECT_NEAR(fm.mass_kg, fm.dry_mass_kg + fm.payload_kg + tanks_kg, 1e-2f);
        EXPECT_GT(tanks_kg, 0.0f);

        // The gauges read each row and their sum.
        DatarefMap store;
        fm.publish(store, t.app.controls);
        for (std::size_t i = 0; i < fm.tanks.size(); ++i)
            EXPECT_NEAR(store.get(fmt::format("sim/cockpit2/fuel/fuel_quantity[{}]", i)), fm.tanks[i].fuel_kg, 0.05f);
        EXPECT_NEAR(store.get("sim/flightmodel/weight/m_fuel_total"), tanks_kg, 1e-3f);
    }
}

TEST(WeightBalanceWindow, NineTanksNineSliders) {
    TrainerUi t(&App::show_weight_balance);
    FlightModel& fm = t.app.flight_model;
    fm.tanks.assign(9, tank(40.0f, 0.0f, 10.0f));
    t.ui.passes(2);
    EXPECT_NE(t.ui.probe().find("Tank 9 (Center) kg"), nullptr);
    EXPECT_EQ(t.ui.probe().find("Tank 10 (Center) kg"), nullptr);
}

}  // namespace
}  // namespace corvane
