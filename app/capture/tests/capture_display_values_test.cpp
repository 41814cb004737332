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
#include "showcase_test_support.hpp"

namespace corvane {
namespace {

int sign(float v, float dead_zone) { return v > dead_zone ? 1 : (v < -dead_zone ? -1 : 0); }

// The harness's display rule for a frame drawn with an empty store and the
// App's own aircraft.
void show(App& app, const Scene& scene) {
    show_drawn_flight(app, drawn_flight(app, scene, DatarefMap{}, drawn_aircraft(app.flight_model, app.aircraft.name)));
}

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
        show(app, Scene{.aircraft_rotation = q});

        // What the picture shows: the right wing's and the nose's height.
        const BodyVectors drawn = body_vectors(q);
        const float right_wing_down = -drawn.right.y;
        const float nose_up = drawn.fwd.y;
        const UiPass pass = test::ui_pass_of(app);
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
        show(app, Scene{.aircraft_position = {0.0f, c.height_m, 0.0f}});
        const UiPass pass = test::ui_pass_of(app);
        const float rows = data_output_values(app, pass).ias_kt;
        EXPECT_NEAR(gauge_row_values(app, pass).ias_kt, rows, 1.0f);
        EXPECT_NEAR(status_line_values(app).ias_kt, rows, 1.0f);
        EXPECT_NEAR(pass.flight.ias_kt, rows, 1.0f);  // HUD, PFD and inspector
        // Less than the true airspeed in the thinner air above sea level,
        // more below it.
        const float tas_kt = pass.flight.tas_kt;
        if (pass.alt_msl_ft >= 0.0f) {
            EXPECT_LE(rows, tas_kt + 0.01f);
        } else {
            EXPECT_GE(rows, tas_kt - 0.01f);
        }
        if (tas_kt > 0.0f) {
            EXPECT_GT(rows, 0.5f * tas_kt);
        }
    }
}

// The air data every reader shows (data rows, HUD, PFD, inspector, the
// airfoil window's live α) are the flight model's own for the pose drawn
// moving at the written velocity turned onto the drawn heading through the
// wind of the App's weather, and
// the ground flag (the HUD's, the traffic advisories') is the drawn
// flight's: parked in a breeze the airspeed reads the breeze.
TEST_F(CaptureDisplayValues, AirDataAreTheFlightModelsThroughTheWind) {
    struct Case {
        const char* name;
        Quat pose;
        Vec3 velocity_mps;  // written
        float height_m;     // drawn, above the field
        float wind_mps, wind_from_deg;
        bool on_ground;
    };
    const Case cases[] = {
        {"parked in the demo's 3 m/s breeze", yaw_roll_pitch(0.3f, 0.0f, 0.0f), {}, 0.0f, 3.0f, 210.0f, true},
        {"climbing into a headwind", yaw_roll_pitch(0.0f, 0.0f, 0.12f), {0.0f, 3.0f, -60.0f}, 300.0f, 10.0f, 0.0f,
         false},
        {"crabbing in a wind from the left", yaw_roll_pitch(0.0f, 0.0f, 0.03f), {0.0f, 0.0f, -50.0f}, 450.0f, 8.0f,
         270.0f, false},
        {"banking in calm air", yaw_roll_pitch(0.6f, -0.35f, 0.05f), {-34.0f, 1.0f, -50.0f}, 900.0f, 0.0f, 0.0f,
         false},
        {"descending high and fast in a tailwind", yaw_roll_pitch(-2.5f, 0.1f, -0.04f), {90.0f, -8.0f, 120.0f},
         7600.0f, 20.0f, 320.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightModel& fm = app.flight_model;
        fm.weather.wind_speed_mps = c.wind_mps;
        fm.weather.wind_from_deg = c.wind_from_deg;
        fm.velocity = c.velocity_mps;
        // What the parked aircraft's last air data update left: stale values
        // of the other sign the rule must replace.
        fm.aoa_deg = -0.7f;
        fm.slip_deg = 3.0f;
        fm.on_ground = !c.on_ground;
        const Vec3 drawn{15.0f, c.height_m, -20.0f};
        show(app, Scene{.aircraft_position = drawn, .aircraft_rotation = c.pose});

        const FlightModel model = test::model_in_the_air(app, drawn, c.pose, app.flight_model.velocity);
        const UiPass pass = test::ui_pass_of(app);
        const DataOutputValues rows = data_output_values(app, pass);
        const float tas_kt = model.tas_mps * kKnotsPerMps;
        for (const float ias : {pass.flight.ias_kt, rows.ias_kt}) EXPECT_NEAR(ias, model.ias_kt, 0.01f);
        for (const float tas : {pass.flight.tas_kt, rows.tas_kt}) EXPECT_NEAR(tas, tas_kt, 0.01f);
        for (const float mach : {pass.flight.mach, rows.mach}) EXPECT_NEAR(mach, model.mach, 1e-5f);
        EXPECT_NEAR(pass.flight.aoa_deg, model.aoa_deg, 0.01f);
        EXPECT_NEAR(pass.flight.slip_deg, model.slip_deg, 0.01f);
        EXPECT_EQ(pass.flight.on_ground, c.on_ground);
    }
    // The breeze as the pitot reads it: 3 m/s is 5.8 kt.
    app.flight_model.weather = WeatherState{};
    app.flight_model.velocity = {};
    show(app, Scene{});
    EXPECT_NEAR(test::ui_pass_of(app).flight.tas_kt, 5.83f, 0.01f);
    // A wind from the left puts the path through the air left of the nose.
    app.flight_model.weather.wind_from_deg = 270.0f;
    app.flight_model.velocity = {0.0f, 0.0f, -50.0f};
    show(app, Scene{.aircraft_position = {0.0f, 400.0f, 0.0f}});
    EXPECT_LT(test::ui_pass_of(app).flight.slip_deg, -1.0f);
}

// A velocity written across the nose is flown along the drawn heading: its
// speed over the ground and its climb kept, no slip in calm air, and every
// reader of the velocity (ground speed and track) reads it turned. A nose
// straight up keeps the velocity written.
TEST_F(CaptureDisplayValues, AVelocityWrittenAcrossTheNoseGoesWhereTheDrawnAircraftPoints) {
    struct Case {
        const char* name;
        Quat pose;
        Vec3 written_mps;
        Vec3 flown_mps;
    };
    const Case cases[] = {
        {"heading north, written east", Quat{}, {50.0f, 2.0f, 0.0f}, {0.0f, 2.0f, -50.0f}},
        {"heading east, written north-east", yaw_roll_pitch(deg_to_rad(-90.0f), 0.2f, 0.0f), {30.0f, -1.0f, -40.0f},
         {50.0f, -1.0f, 0.0f}},
        {"heading south, written north", yaw_roll_pitch(deg_to_rad(180.0f), 0.0f, 0.0f), {0.0f, 0.0f, -60.0f}, {0.0f, 0.0f, 60.0f}},
        {"nose straight up", yaw_roll_pitch(0.0f, 0.0f, deg_to_rad(90.0f)), {5.0f, 40.0f, 0.0f}, {5.0f, 40.0f, 0.0f}},
    };
    app.flight_model.weather.wind_speed_mps = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.flight_model.velocity = c.written_mps;
        show(app, Scene{.aircraft_position = {0.0f, 400.0f, 0.0f}, .aircraft_rotation = c.pose});
        const Vec3& v = app.flight_model.velocity;
        EXPECT_NEAR(v.x, c.flown_mps.x, 1e-3f);
        EXPECT_NEAR(v.y, c.flown_mps.y, 1e-3f);
        EXPECT_NEAR(v.z, c.flown_mps.z, 1e-3f);
        if (c.flown_mps.y == 0.0f) {
            EXPECT_NEAR(test::ui_pass_of(app).flight.slip_deg, 0.0f, 0.01f) << "level flight slips";
        }
    }
}

// The controls and engines the strip, gauge row, data rows and HUD show:
// the written N1 with its engine speed and the throttle that holds it on
// the drawn aircraft's engines, the gear as the store and the aircraft's
// gear say, the parking brake off while moving or in the air, the vertical
// speed of the written velocity.
TEST_F(CaptureDisplayValues, ControlsAndEnginesFollowTheWrittenFlightOfTheAircraftDrawn) {
    struct Case {
        const char* name;
        DrawnAircraft aircraft;
        float n1_pct;          // written
        Vec3 velocity_mps;     // written
        float height_m;        // drawn, over the runway's threshold
        float gear_ratio;      // the store's first leg; NaN: not in the store
        float throttle, rpm;
        bool gear_down;
        float parking_brake;
    };
    const float none = std::nanf("");
    const DrawnAircraft jet{EngineKind::Jet, 1000.0f, true};
    const DrawnAircraft trainer{EngineKind::Piston, 2700.0f, false};
    const DrawnAircraft twin{EngineKind::Turboprop, 2000.0f, true};
    const Case cases[] = {
        {"jet climbing, gear up", jet, 88.4f, {0.0f, 6.0f, -128.0f}, 1500.0f, none, 66.4f / 78.0f, 2652.0f, false, 0.0f},
        {"jet on final, gear down", jet, 38.0f, {0.0f, -2.5f, -72.0f}, 30.0f, 1.0f, 16.0f / 78.0f, 1140.0f, true, 0.0f},
        {"jet rolling out", jet, 68.0f, {0.0f, 0.0f, -40.0f}, 4.2f, 1.0f, 46.0f / 78.0f, 2040.0f, true, 0.0f},
        {"jet past full power", jet, 102.0f, {0.0f, 0.0f, -200.0f}, 3000.0f, 0.0f, 1.0f, 3060.0f, false, 0.0f},
        {"fixed gear cruising", trainer, 80.0f, {-38.0f, 2.0f, -42.0f}, 460.0f, none, 0.73f, 2160.0f, true, 0.0f},
        {"below idle the throttle is closed", trainer, 22.0f, {0.0f, 0.0f, -50.0f}, 300.0f, none, 0.0f, 594.0f, true, 0.0f},
        {"parked keeps its brake", twin, 50.0f, {0.0f, 0.0f, 0.0f}, 1.8f, 1.0f, 3.0f / 13.0f, 1000.0f, true, 0.5f},
        {"still in the air, brake off", twin, 50.0f, {0.0f, 0.0f, 0.0f}, 400.0f, 0.2f, 3.0f / 13.0f, 1000.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.controls.parking_brake = 0.5f;
        app.controls.throttle = 0.0f;
        app.controls.gear_down = !c.gear_down;  // what the App held before
        app.flight_model.n1_avg_pct = c.n1_pct;
        app.flight_model.velocity = c.velocity_mps;
        DatarefMap store;
        if (!std::isnan(c.gear_ratio)) store.set("sim/flightmodel2/gear/deploy_ratio[0]", c.gear_ratio);
        const Scene scene{.aircraft_position = {0.0f, c.height_m, 0.0f}};
        show_drawn_flight(app, drawn_flight(app, scene, store, c.aircraft));

        const UiPass pass = test::ui_pass_of(app);
        const StatusLineValues strip = status_line_values(app);
        const GaugeRowValues gauges = gauge_row_values(app, pass);
        EXPECT_NEAR(strip.throttle, c.throttle, 1e-4f);
        EXPECT_EQ(data_output_values(app, pass).n1_pct, c.n1_pct);
        EXPECT_NEAR(gauges.engine_rpm, c.rpm, 0.1f);
        EXPECT_NEAR(pass.flight.engine_rpm, c.rpm, 0.1f);  // HUD
        EXPECT_EQ(strip.gear_down, c.gear_down);
        EXPECT_EQ(strip.parking_brake, c.parking_brake);
        const float vs_fpm = c.velocity_mps.y * 196.8504f;
        EXPECT_NEAR(strip.vs_fpm, vs_fpm, 0.01f);
        EXPECT_NEAR(gauges.vs_fpm, vs_fpm, 0.01f);
        EXPECT_NEAR(pass.flight.vs_fpm, vs_fpm, 0.01f);  // HUD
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
    show(app, drawn);
    const UiPass pass = test::ui_pass_of(app);
    const float alt_ft = (app.scene.field_elevation_m + 320.0f) * kFeetPerMetre;
    EXPECT_NEAR(pass.alt_msl_ft, alt_ft, 0.01f);
    EXPECT_NEAR(data_output_values(app, pass).alt_msl_ft, alt_ft, 0.01f);
    const float ias =
        test::model_in_the_air(app, drawn.aircraft_position, drawn.aircraft_rotation, fm.velocity).ias_kt;
    EXPECT_NEAR(pass.flight.ias_kt, ias, 0.01f);
    const std::string label = menu_status_label(app, pass);
    EXPECT_NE(label.find(fmt::format("| {:.0f} kt |", ias)), std::string::npos) << label;
    EXPECT_NE(label.find(fmt::format("| {:.0f} ft |", alt_ft)), std::string::npos) << label;

    // The cockpit's store of the same frame shows the same flight.
    DatarefMap store;
    store.set("sim/flightmodel/position/phi", 25.0f);  // a script's value of the other sign
    ASSERT_TRUE(store_shows_cockpit(store));
    write_drawn_flight(store, drawn_flight(app, drawn, store, drawn_aircraft(fm, app.aircraft.name)), true);
    EXPECT_NEAR(store.get("sim/flightmodel/position/phi"), pass.flight.roll_deg, 1e-4f);
    EXPECT_GT(store.get("sim/flightmodel/position/phi"), 0.0f) << "right wing down";
    EXPECT_NEAR(store.get("sim/flightmodel/position/theta"), pass.flight.pitch_deg, 1e-4f);
    EXPECT_NEAR(store.get("sim/flightmodel/position/psi"), pass.flight.heading_deg, 1e-4f);
    EXPECT_NEAR(store.get("sim/cockpit2/gauges/indicators/altitude_ft_pilot"), alt_ft, 0.01f);
    EXPECT_NEAR(store.get("sim/flightmodel/position/indicated_airspeed"), ias, 0.01f);

    // Without the UI the script's airspeed stays; an outside view is no cockpit.
    DatarefMap plain;
    plain.set("sim/flightmodel/position/indicated_airspeed", 105.0f);
    write_drawn_flight(plain, drawn_flight(app, drawn, plain, drawn_aircraft(fm, app.aircraft.name)), false);
    EXPECT_EQ(plain.get("sim/flightmodel/position/indicated_airspeed"), 105.0f);
    plain.set("sim/graphics/view/view_is_external", 1.0f);
    EXPECT_FALSE(store_shows_cockpit(plain));
}

}  // namespace
}  // namespace corvane
