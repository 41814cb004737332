// The HUD window without a window: its texts, its buttons, the aircraft
// picker, the airport field and the check boxes.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/testing/demo_world.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/hud.hpp"
#include "ui_test_app.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

// The HUD alone, the launcher closed.
App hud_app() {
    App app = test::flying_ui_test_app();
    test::hide_all_ui(app);
    // Set after hide_all_ui, so that the HUD is the one window asked for.
    app.show_hud = true;
    return app;
}

// The first passes, then a click on the HUD: the "Flight Controls" bar,
// placed over the HUD's lower rows and shown after it, goes behind it.
void show_hud_in_front(test::UiDriver& ui) {
    ui.passes(2);
    ui.click("Corvane HUD");
}

// Fills in what the data rows read: the snapshot and the two altitudes worked out from it. The
// field elevation enters only the MSL figure: 304.8 m above a field at 131.064 m is 435.864 m, or
// 1430 ft, while AGL uses the snapshot's own ground height, here 152.4 m below, or 500 ft.
UiPass pass_at(const FlightSnapshot& s, float field_elevation_m = 0.0f) {
    UiPass pass;
    pass.flight = s;
    pass.alt_msl_ft = altitude_msl_ft(field_elevation_m, s);
    pass.alt_agl_ft = height_agl_ft(s);
    return pass;
}

TEST(Hud, FlightDataRows) {
    FlightSnapshot s;
    s.ias_kt = 112.44f;
    s.position = Vec3{0.0f, 304.8f, 0.0f};  // 1000 ft above the field
    s.ground_height_m = 152.4f;              // 500 ft above it
    s.vs_fpm = 350.0f;
    s.heading_deg = 5.4f;
    s.pitch_deg = 2.46f;
    s.roll_deg = -12.0f;
    s.aoa_deg = 4.0f;
    s.slip_deg = -0.3f;
    s.engine_rpm = 2400.0f;
    s.fuel_kg = 50.0f;
    s.fuel_capacity_kg = 150.0f;
    s.fuel_flow_kgs = 0.0125f;
    s.on_ground = false;
    ControlInputs c;
    c.throttle = 0.756f;
    c.flap_request = 0.333f;
    c.parking_brake = 0.1f;  // exactly 0.1 reads off
    const auto rows = hud_flight_data_rows(pass_at(s, 131.064f), c);  // field at 430 ft
    // The strings include their padding, so column widths are checked as well as numbers. A flow
    // of 0.0125 kg/s times 3600 is 45.0 kg/h, throttle 0.756 rounds to 76%, and pitch 2.46 to
    // +2.5.
    const std::pair<const char*, const char*> expected[] = {
        {"Airspeed (KIAS):", " 112.4 kt"},
        {"Altitude MSL / AGL:", "  1430 ft /   500 ft"},
        {"Vertical Speed:", "  +350 fpm"},
        {"Heading / Pitch / Roll:", "005° /  +2.5° / -12.0°"},
        {"AoA / Beta:", " +4.0° /  -0.3°"},
        {"Engine RPM / Throttle:", "2400 RPM ( 76%)"},
        {"Flaps / Brakes / Ground:", " 33% / OFF / AIR"},
        {"Fuel / Flow:", " 50.0/ 150 kg (45.0 kg/h)"},
    };
    // The loop is bounded by the rows, so a row added to the HUD needs an entry in `expected` too.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].label, expected[i].first);
        EXPECT_EQ(rows[i].value, expected[i].second) << rows[i].label;
    }
}

TEST(Hud, FlightDataEdges) {
    struct Case {
        const char* name;
        float height_m, ground_m, brake, heading_deg;
        bool on_ground;
        std::size_t row;
        const char* value;
    };
    // `row` is an index in the order listed in the test above: 1 altitude, 3 heading, 6 flaps and
    // brakes. At 2 m over ground at 5 m, MSL is 6.56 ft and reads 7, while the height of -3 m
    // reads 0. The heading is rounded without wrapping, so 359.6 reads 360 and not 000.
    const Case cases[] = {
        {"below the ground", 2.0f, 5.0f, 0.0f, 0.0f, true, 1, "     7 ft /     0 ft"},
        {"brake just above 0.1", 0.0f, 0.0f, 0.1001f, 0.0f, true, 6, "  0% / ON / GND"},
        {"heading 359.6", 0.0f, 0.0f, 0.0f, 359.6f, true, 3, "360° /  +0.0° /  +0.0°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlightSnapshot s;
        s.position.y = c.height_m;
        s.ground_height_m = c.ground_m;
        s.heading_deg = c.heading_deg;
        s.on_ground = c.on_ground;
        ControlInputs controls;
        controls.parking_brake = c.brake;
        EXPECT_EQ(hud_flight_data_rows(pass_at(s), controls)[c.row].value, c.value);
    }
    // Values that are not numbers are printed, not trusted.
    FlightSnapshot s;
    s.ias_kt = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(hud_flight_data_rows(pass_at(s), ControlInputs{})[0].value.find("nan"), std::string::npos);
}

TEST(Hud, SceneLineAndCameraNames) {
    App app = hud_app();
    app.scene.name = "Corvane Seattle Intl";
    app.fps = 59.6f;
    const char* names[] = {"Chase", "Cockpit", "Orbit", "Tower"};
    // The cast ties the order of `names` to the values 0 to 3 of ViewMode; reordering the enum
    // breaks this test. The 59.6 frames a second round to 60.
    for (int mode = 0; mode < 4; ++mode) {
        app.view_mode = static_cast<ViewMode>(mode);
        EXPECT_EQ(hud_scene_line(app), std::string("KSEA — Corvane Seattle Intl | 60 FPS | Cam: ") + names[mode]);
    }
}

TEST(Hud, Buttons) {
    App app = hud_app();
    test::UiDriver ui(app);
    show_hud_in_front(ui);

    struct Brake {
        float before, after;
    };
    // The button toggles on the same limit as the HUD's brake text: 0.1 still counts as off, so a
    // click sets 0.8, while 0.5 counts as on and is released to 0.
    for (const Brake b : {Brake{0.1f, 0.8f}, Brake{0.5f, 0.0f}, Brake{0.0f, 0.8f}}) {
        app.controls.parking_brake = b.before;
        ui.click("Release Brakes (B)");
        EXPECT_EQ(app.controls.parking_brake, b.after) << b.before;
    }
    ASSERT_NE(ui.probe().find("Release Brakes (B)"), nullptr);  // one label in both states

    // Tower is the last mode, so the first click checks the wrap to the first one.
    app.view_mode = ViewMode::Tower;
    ui.click("Camera (C)");
    EXPECT_EQ(app.view_mode, ViewMode::Chase);
    ui.click("Camera (C)");
    EXPECT_EQ(app.view_mode, ViewMode::Cockpit);

    // A half-open canopy is opened fully by the first click; only from there does the next one
    // close it.
    app.canopy_ratio = 0.5f;
    ui.click("Doors (O)");
    EXPECT_EQ(app.canopy_ratio, 1.0f);
    ui.click("Doors (O)");
    EXPECT_EQ(app.canopy_ratio, 0.0f);
}

// Replaying would put the recorded pose back at the next frame: the reset
// ends replay mode as the R key does.
TEST(Hud, ResetRunwayEndsReplay) {
    App app = hud_app();
    SceneRunway runway;
    runway.end_1 = Vec3{10, 0, 500};
    runway.end_2 = Vec3{10, 0, -1500};
    app.scene.runways = {runway};
    // Away from the runway on all three axes, so the position checked below can only come from the
    // reset.
    app.flight_model.position = Vec3{900, 300, 900};
    app.controls.throttle = 0.8f;
    app.replay_mode = true;
    test::UiDriver ui(app);
    show_hud_in_front(ui);
    ui.click("Reset Runway (R)");
    EXPECT_FALSE(app.replay_mode);
    EXPECT_NEAR(app.flight_model.position.x, 10.0f, 1e-3f);
    // The aircraft is put 35 m in from end_1 towards end_2: 500 - 35 = 465.
    EXPECT_NEAR(app.flight_model.position.z, 465.0f, 1e-3f);
    EXPECT_TRUE(app.flight_model.on_ground);
    EXPECT_EQ(app.controls.throttle, 0.0f);
    // The reset leaves the brake at 0.5, not at the 0.8 that the brake button sets.
    EXPECT_EQ(app.controls.parking_brake, 0.5f);

    app.scene.runways.clear();  // none: the origin
    ui.click("Reset Runway (R)");
    EXPECT_EQ(app.flight_model.position.x, 0.0f);
    EXPECT_EQ(app.flight_model.position.z, 0.0f);
}

TEST(Hud, MuteButtonOnlyWithAnAudioEngine) {
    App app = hud_app();
    test::UiDriver ui(app);
    show_hud_in_front(ui);
    // The label depends on the mute state, so both are looked for to show that there is no button
    // at all.
    EXPECT_EQ(ui.probe().find("Mute (U)"), nullptr);
    EXPECT_EQ(ui.probe().find("Unmute (U)"), nullptr);

    // Silent for lack of a device, still with its button; it starts muted.
    app.audio = AudioEngine::create_with(fail("no device"), true);
    ui.passes(2);
    ui.click("Unmute (U)");
    EXPECT_FALSE(app.audio->muted());
    // The click finds the button by its label, which has just changed, so a pass has to draw the
    // new one first.
    ui.pass();
    ui.click("Mute (U)");
    EXPECT_TRUE(app.audio->muted());
}

TEST(Hud, AircraftPicker) {
    App app = hud_app();
    test::UiDriver ui(app);
    show_hud_in_front(ui);
    EXPECT_EQ(ui.probe().find("##aircraft_picker"), nullptr);  // no list, no row

    app.aircraft_list = {{"Corvane Trainer (General Aviation)", "General Aviation", "/sim/a/trainer.acf"},
                         {"Corvane Wren (Corvane Designs)", "Corvane Designs", "/sim/b/wren.acf"}};
    // Past the end of a list of two: the picker shows its prompt instead of reading an entry.
    app.aircraft_index = 7;
    EXPECT_EQ(hud_picker_text(app), "Select Aircraft");
    app.aircraft_index = 1;
    EXPECT_EQ(hud_picker_text(app), "Corvane Wren (Corvane Designs)");

    ui.passes(2);
    ui.click("##aircraft_picker");
    ui.pass();
    // The current entry is the one marked on, which needs the list open, hence the pass after the
    // click.
    EXPECT_EQ(ui.probe().find("Corvane Wren (Corvane Designs)")->on, true);
    // Choosing an entry moves the index at once, but the path is only handed back in the requests
    // of that click.
    const UiRequests r = ui.click("Corvane Trainer (General Aviation)");
    ASSERT_TRUE(r.aircraft_path);
    EXPECT_EQ(*r.aircraft_path, fs::path("/sim/a/trainer.acf"));
    EXPECT_EQ(app.aircraft_index, 0u);
}

// Types into the HUD's ICAO field and clicks "Go"; the requests of the click.
UiRequests type_and_go(test::UiDriver& ui, std::string_view typed) {
    // Nothing clears the field first, so the result is the typed text alone only if the app starts
    // with an empty field, as the empty case below shows.
    ui.click("##hud_airport_icao");
    ui.type(typed);
    return ui.click("Go");
}

TEST(Hud, AirportFieldRequestsTheTextAsTyped) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    const std::string ten_umlauts = "ÄÄÄÄÄÄÄÄÄÄ";  // 20 bytes: the first 8 fit
    // The limit is 16 bytes, not characters: 200 letters X keep 16, ten two-byte umlauts keep
    // eight. Spaces are kept and not trimmed.
    const Case cases[] = {
        {" kbfi ", " kbfi "},
        {"", ""},
        {std::string(200, 'X'), std::string(16, 'X')},
        {ten_umlauts, ten_umlauts.substr(0, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        App app = hud_app();
        test::UiDriver ui(app);
        show_hud_in_front(ui);
        const UiRequests r = type_and_go(ui, c.typed);
        EXPECT_EQ(app.airport_icao, c.kept);
        // An empty field still makes a request: the optional is set and holds an empty string.
        ASSERT_TRUE(r.airport_icao);
        EXPECT_EQ(*r.airport_icao, c.kept);
        // The cut at the byte limit must not leave half a character behind.
        EXPECT_TRUE(is_valid_utf8(app.airport_icao));
    }
}

// "Go" with an empty field or a long paste reaches the frame, which reports
// an airport it can't find and keeps the scene.
TEST(Hud, GoWithNoKnownAirportLeavesTheScene) {
    for (const std::string& typed : {std::string(), std::string(200, 'Q')}) {
        App app = hud_app();
        app.sim_root = test::demo_root();
        test::UiDriver ui(app);
        show_hud_in_front(ui);
        const UiRequests r = type_and_go(ui, typed);
        ASSERT_TRUE(r.airport_icao);
        // The pass only gathers the request. Carrying it out is a step of its own, so the status
        // text and the scene can be checked only after this call.
        apply_ui_requests(app, r);
        EXPECT_TRUE(app.status_text.starts_with("Airport error: ")) << app.status_text;
        // The failed lookup must leave the scene the app started with, whatever the field holds.
        EXPECT_EQ(app.scene.icao, "KSEA");
    }
}

TEST(Hud, Toggles) {
    App app = hud_app();
    test::UiDriver ui(app);
    show_hud_in_front(ui);
    ui.click("Force Vectors (V)");
    EXPECT_TRUE(app.show_force_vectors);
    ui.click("Airfoil Polar");
    EXPECT_TRUE(app.show_airfoil_inspector);
    // A second click on the same box shows that it turns off as well as on, and that the other box
    // in between did not disturb it.
    ui.click("Force Vectors (V)");
    EXPECT_FALSE(app.show_force_vectors);
}

}  // namespace
}  // namespace corvane
