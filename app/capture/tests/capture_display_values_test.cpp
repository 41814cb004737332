// The flight values a capture's UI shows, after the harness's display rule:
// the attitude of the pose drawn, one indicated airspeed for every reader.
#include <cmath>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/capture/capture_harness.hpp"
#include "corvane/formats/units.hpp"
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
        app.flight_model.position = {0.0f, c.height_m, 0.0f};
        show_drawn_flight(app, Scene{});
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

}  // namespace
}  // namespace corvane
