// The flight values a capture's UI and its cockpit show, after the harness's
// display rule: the attitude and height of the pose drawn, one indicated
// airspeed for every reader.
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/overlays.hpp"
#include "corvane/ui/ui_pass.hpp"

namespace corvane {
namespace {

// The UI pass's values as the pass takes them at its start.
UiPass pass_of(const App& app) {
    UiPass pass;
    pass.flight = take_flight_snapshot(app.flight_model);
    pass.alt_msl_ft = altitude_msl_ft(app.scene.field_elevation_m, pass.flight);
    pass.alt_agl_ft = height_agl_ft(pass.flight);
    return pass;
}

int sign(float v, float dead_zone) { return v > dead_zone ? 1 : (v < -dead_zone ? -1 : 0); }

class CaptureDisplayValues : public ::testing::Test {
protected:
    App app = test::create_ok(test::demo_cli(CORVANE_DEMO_DIR));
};

// Poses as the scripts write them, yaw_roll_pitch(yaw, roll, pitch): a
// positive roll angle there lifts the right wing.
TEST_F(CaptureDisplayValues, RollAndPitchHaveTheDrawnAttitudesSigns) {
    struct Case {
        const char* name;
        float yaw, roll, pitch;
    };
    const Case cases[] = {
        {"level", 0.3f, 0.0f, 0.0f},
        {"right bank", 0.6f, -0.35f, 0.0f},
        {"left bank", -0.4f, 0.35f, 0.0f},
        {"climbing right turn, heading west", 1.5f, -0.5f, 0.2f},
        {"descending left turn, heading south", 3.0f, 0.45f, -0.12f},
        {"steep right bank", -2.2f, -1.1f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script's own display values, of the opposite signs: the rule
        // must not keep them.
        app.flight_model.roll_deg = c.roll * 57.3f;
        app.flight_model.pitch_deg = -c.pitch * 57.3f;
        const Quat q = yaw_roll_pitch(c.yaw, c.roll, c.pitch);
        show_drawn_flight(app, Scene{.aircraft_rotation = q});

        // What the picture shows: the right wing's and the nose's height.
        const BodyVectors drawn = body_vectors(q);
        const float right_wing_down = -drawn.right.y;
        const float nose_up = drawn.fwd.y;
        const UiPass pass = pass_of(app);
        for (const float roll : {pass.flight.roll_deg, data_output_values(app, pass).roll_deg})
            EXPECT_EQ(sign(roll, 0.5f), sign(right_wing_down, 0.01f)) << roll;
        for (const float pitch : {pass.flight.pitch_deg, data_output_values(app, pass).pitch_deg})
            EXPECT_EQ(sign(pitch, 0.5f), sign(nose_up, 0.01f)) << pitch;
        if (c.pitch == 0.0f) {
            EXPECT_NEAR(pass.flight.roll_deg, -c.roll * 57.29578f, 0.01f);
        }
        EXPECT_NEAR(pass.flight.pitch_deg, std::asin(nose_up) * 57.29578f, 0.01f);
        // The heading the gauge row and the strip show is the nose's.
        const float heading = std::fmod(std::atan2(drawn.fwd.x, -drawn.fwd.z) * 57.29578f + 360.0f, 360.0f);
        EXPECT_NEAR(gauge_row_values(app, pass).heading_deg, heading, 0.01f);
        EXPECT_NEAR(status_line_values(app).heading_deg, heading, 0.01f);
    }
}

TEST_F(CaptureDisplayValues, EveryReaderShowsOneIndicatedAirspeed) {
    struct Case {
        const char* name;
        Vec3 velocity_mps;
        float height_m;  // above the field
    };
    const Case cases[] = {
        {"parked", {0.0f, 0.0f, 0.0f}, 0.0f},
        {"slow climb", {-20.0f, 3.0f, -30.0f}, 150.0f},
        {"225 kt low", {-60.0f, 0.0f, -98.0f}, 400.0f},
        {"descent at altitude", {90.0f, -8.0f, 120.0f}, 7600.0f},
        {"below sea level", {0.0f, 0.0f, -70.0f}, -140.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.flight_model.ias_kt = 999.0f;  // a stale value the rule must replace
        app.flight_model.velocity = c.velocity_mps;
        show_drawn_flight(app, Scene{.aircraft_position = {0.0f, c.height_m, 0.0f}});
        const UiPass pass = pass_of(app);
        const float rows = data_output_values(app, pass).ias_kt;
        EXPECT_NEAR(gauge_row_values(app, pass).ias_kt, rows, 1.0f);
        EXPECT_NEAR(status_line_values(app).ias_kt, rows, 1.0f);
        EXPECT_NEAR(pass.flight.ias_kt, rows, 1.0f);  // HUD, PFD and inspector
        // Never more than the true airspeed, and equal to it at sea level.
        const float tas_kt = length(c.velocity_mps) * kKnotsPerMps;
        EXPECT_LE(rows, tas_kt + 0.01f);
        if (pass.alt_msl_ft <= 0.0f) {
            EXPECT_NEAR(rows, tas_kt, 0.01f);
        }
        if (tas_kt > 0.0f) {
            EXPECT_GT(rows, 0.5f * tas_kt);
        }
    }
}

// The flight drawn, not one left from an earlier leg: the menu bar, the
// rows and the panel's store read the drawn aircraft's height and the
// velocity the script flies.
TEST_F(CaptureDisplayValues, TheFlightDrawnReplacesAnEarlierLegs) {
    FlightModel& fm = app.flight_model;
    fm.position = {12.0f, 2.0f, -40.0f};  // the take-off leg's
    fm.ias_kt = 61.0f;
    fm.heading_deg = 170.0f;
    fm.velocity = {-48.0f, 3.0f, -82.0f};
    const Scene drawn{.aircraft_position = {-980.0f, 320.0f, -480.0f},
                      .aircraft_rotation = yaw_roll_pitch(0.45f, -0.12f, 0.05f)};
    show_drawn_flight(app, drawn);
    const UiPass pass = pass_of(app);
    const float alt_ft = (app.scene.field_elevation_m + 320.0f) * kFeetPerMetre;
    EXPECT_NEAR(pass.alt_msl_ft, alt_ft, 0.01f);
    EXPECT_NEAR(data_output_values(app, pass).alt_msl_ft, alt_ft, 0.01f);
    const float ias = indicated_airspeed_kt(length(fm.velocity) * kKnotsPerMps, alt_ft);
    EXPECT_NEAR(pass.flight.ias_kt, ias, 0.01f);
    const std::string label = menu_status_label(app, pass);
    EXPECT_NE(label.find(fmt::format("| {:.0f} kt |", ias)), std::string::npos) << label;
    EXPECT_NE(label.find(fmt::format("| {:.0f} ft |", alt_ft)), std::string::npos) << label;

    // The cockpit's store of the same frame shows the same flight.
    DatarefMap store;
    store.set("sim/flightmodel/position/phi", 25.0f);  // a script's value of the other sign
    ASSERT_TRUE(store_shows_cockpit(store));
    write_drawn_flight(store, drawn_flight(app, drawn), true);
    EXPECT_NEAR(store.get("sim/flightmodel/position/phi"), pass.flight.roll_deg, 1e-4f);
    EXPECT_GT(store.get("sim/flightmodel/position/phi"), 0.0f) << "right wing down";
    EXPECT_NEAR(store.get("sim/flightmodel/position/theta"), pass.flight.pitch_deg, 1e-4f);
    EXPECT_NEAR(store.get("sim/flightmodel/position/psi"), pass.flight.heading_deg, 1e-4f);
    EXPECT_NEAR(store.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot"), alt_ft, 0.01f);
    EXPECT_NEAR(store.get("sim/flightmodel/position/indicated_airspeed"), ias, 0.01f);

    // Without the UI the script's airspeed stays; an outside view is no cockpit.
    DatarefMap plain;
    plain.set("sim/flightmodel/position/indicated_airspeed", 105.0f);
    write_drawn_flight(plain, drawn_flight(app, drawn), false);
    EXPECT_EQ(plain.get("sim/flightmodel/position/indicated_airspeed"), 105.0f);
    plain.set("sim/graphics/view/view_is_external", 1.0f);
    EXPECT_FALSE(store_shows_cockpit(plain));
}

}  // namespace
}  // namespace corvane
