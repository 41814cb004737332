// "Radio Stack / ATC / Coupled ILS" driven through the UI pass: what it
// publishes, the NAV1 receiver from where the aircraft is, the transponder's
// octal digits, the backlight written only when moved, the ILS switch the
// flight model then flies, the ATC phases and their log, and typed values
// that are not numbers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "corvane/app/app.hpp"
#include "corvane/app/scene_assembly.hpp"
#include "corvane/fdm/vec.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/testing/ui_driver.hpp"
#include "corvane/ui/gns530.hpp"
#include "corvane/ui/radio_systems.hpp"
#include "launcher_test_support.hpp"
#include "ui_test_app.hpp"

namespace corvane {
namespace {

constexpr const char* kRadioTitle = "Radio Stack / ATC / Coupled ILS";

App radio_app() { return test::show_only(test::demo_ui_test_app(), &App::show_radios); }

TEST(RadioStackWindow, PublishesTheRadiosFromTheFirstFrameAndTypedFrequencies) {
    App app = radio_app();
    test::UiDriver ui(app);
    ui.pass();
    EXPECT_EQ(app.datarefs.get("sim/cockpit/radios/com1_freq_hz"), 11990.0f);
    EXPECT_EQ(app.datarefs.get("sim/cockpit/radios/nav1_freq_hz"), 11680.0f);
    EXPECT_EQ(app.datarefs.get("sim/cockpit/radios/transponder_code"), 1200.0f);

    ui.pass();
    ui.type_into("##com1", "121.5");
    EXPECT_EQ(app.radio_values.com1_mhz, 121.5f);
    EXPECT_EQ(app.datarefs.get("sim/cockpit/radios/com1_freq_hz"), 12150.0f);
    // Out of the band: clamped to it.
    ui.type_into("##nav1", "150");
    EXPECT_EQ(app.radio_values.nav1_mhz, 117.95f);
    EXPECT_EQ(app.datarefs.get("sim/cockpit/radios/nav1_freq_hz"), 11795.0f);
}

TEST(RadioStackWindow, SquawkDigitsStayOctal) {
    struct Case {
        int old_code, new_code;
        bool typed;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {1200, 1289, true, 1277}, {1200, 8888, true, 7777}, {1200, 7700, true, 7700}, {1200, -5, true, 0},
        {1277, 1278, false, 1300}, {1300, 1299, false, 1277}, {677, 678, false, 700}, {7000, 6999, false, 6777},
        {1200, 1201, false, 1201}, {777, 1800, false, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} -> {} typed {}", c.old_code, c.new_code, c.typed));
        EXPECT_EQ(squawk_after_edit(c.old_code, c.new_code, c.typed), c.expected);
    }

    App app = radio_app();
    test::UiDriver ui(app);
    ui.passes(2);
    ui.type_into("##squawk", "1289");
    EXPECT_EQ(app.fsd_squawk, 1277);
    EXPECT_EQ(app.datarefs.get("sim/cockpit/radios/transponder_code"), 1277.0f);
}

TEST(RadioStackWindow, CourseDeviationFromBearingAndCourse) {
    struct Case {
        float bearing_deg, obs_deg, dots;
        bool to;
    };
    const Case cases[] = {
        {350.0f, 160.0f, -2.5f, false},  // d = -170: FROM, deviation -10
        {10.0f, 0.0f, 2.5f, true},       {4.0f, 0.0f, 1.0f, true},   {0.0f, 4.0f, -1.0f, true},
        {180.0f, 0.0f, 0.0f, false},     {270.0f, 0.0f, -2.5f, true},  // exactly 90° off: TO
        {184.0f, 0.0f, -1.0f, false},    {std::numeric_limits<float>::infinity(), 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("bearing {} obs {}", c.bearing_deg, c.obs_deg));
        const CdiDeflection d = cdi_deflection(c.bearing_deg, c.obs_deg);
        EXPECT_NEAR(d.dots, c.dots, 1e-5f);
        EXPECT_EQ(d.to, c.to);
    }
}

TEST(RadioStackWindow, Nav1LocksTheNearestStationOnTheFrequency) {
    const auto navaid = [](const char* ident, float frequency, NavaidKind kind) {
        Navaid n;
        n.ident = ident;
        n.frequency = frequency;
        n.kind = kind;
        return n;
    };
    // Nearest first; an NDB's frequency is in kHz and compared as it stands.
    const std::vector<Navaid> list{navaid("ZE", 362.0f, NavaidKind::Ndb), navaid("AAA", 116.84f, NavaidKind::Vor),
                                   navaid("BBB", 116.81f, NavaidKind::Vor), navaid("CCC", 116.8f, NavaidKind::Dme)};
    struct Case {
        float tuned_mhz;
        const char* ident;  // null: none
    };
    for (const Case& c : {Case{116.8f, "BBB"}, Case{116.79f, "BBB"}, Case{362.0f, "ZE"}, Case{116.7f, nullptr},
                          Case{std::numeric_limits<float>::quiet_NaN(), nullptr}}) {
        SCOPED_TRACE(c.tuned_mhz);
        const Navaid* found = nav1_station(list, c.tuned_mhz);
        EXPECT_EQ(found ? found->ident : std::string("none"), c.ident ? c.ident : "none");
    }

    // The demo lists the SEA VORTAC twice on 116.80 (VOR, then its DME at
    // the same place): the first is shown.
    App app = radio_app();
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_NE(ui.text_starting_with("NAV1 LOCK: SEA (VOR) | DME "), "") << ui.text_starting_with("NAV1");
    // Tuned where nothing is: the hint, and the NAV1 datarefs keep their values.
    app.datarefs.set("sim/cockpit/radios/nav1_dme_dist_m", 42.0f);
    app.radio_values.nav1_mhz = 108.0f;
    ui.pass();
    // The hint names the airport's nearest VOR.
    EXPECT_EQ(ui.text_starting_with("NAV1: No station in range on tuned frequency"),
              "NAV1: No station in range on tuned frequency (try 116.80 SEA VOR)");
    EXPECT_EQ(nav1_no_station_text({}), "NAV1: No station in range on tuned frequency");
    EXPECT_EQ(app.datarefs.get("sim/cockpit/radios/nav1_dme_dist_m"), 42.0f);
}

// Around a busy field its ILS parts are the nearest navaids. The fixture
// (tests/data/nav_receivers, around the demo's KSEA, whose first runway's end
// is the centre) puts fourteen localizers, glide slopes and DMEs within two
// miles, a VOR 3 nm out on 116.80, an NDB at 4 nm, a VOR at 29 nm and one
// at 31 nm. The receiver hears every station in range whatever crowds the
// nearest twelve; the list shows those twelve; the hint, the default route
// and the heading display name the VORs in range.
TEST(RadioStackWindow, NavReceiversInRange) {
    test::ScratchDir dir;
    const std::filesystem::path root = test::copy_demo_tree(dir);
    std::filesystem::copy_file(std::filesystem::path(CORVANE_TEST_DATA_DIR) / "nav_receivers/earth_nav.dat",
                               root / "Resources/default data/earth_nav.dat",
                               std::filesystem::copy_options::overwrite_existing);
    App app = test::created_ui_test_app(root, false);
    test::hide_all_ui(app);
    app.show_radios = app.show_systems = true;

    // Held: the stations in range, not the one beyond it.
    ASSERT_EQ(app.nav_stations.size(), 17u);
    EXPECT_EQ(std::count_if(app.nav_stations.begin(), app.nav_stations.end(),
                            [](const Navaid& n) { return n.ident == "FAR"; }),
              0);
    ASSERT_EQ(app.navaids.size(), 12u);
    for (const Navaid& n : app.navaids) EXPECT_TRUE(n.ident.starts_with("IKS")) << n.ident;

    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_NE(ui.text_starting_with("Nearby Navaids (12)"), "");

    struct Case {
        float tuned_mhz;
        const char* shown;  // the start of the NAV1 line
    };
    const Case cases[] = {
        {116.80f, "NAV1 LOCK: CRV (VOR) | DME 3.0 nm"},
        {114.20f, "NAV1 LOCK: QUL (VOR) | DME 29.0 nm"},
        {362.0f, "NAV1 LOCK: TN (NDB) | DME 4.0 nm"},
        {110.55f, "NAV1 LOCK: IKSE (ILS) | DME 1.9 nm"},  // the thirteenth nearest
        {110.30f, "NAV1 LOCK: IKSA (GS) | DME 0.3 nm"},   // among the twelve: its nearest part
        {113.60f, "NAV1: No station in range on tuned frequency (try 116.80 CRV VOR)"},  // FAR, 31 nm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuned_mhz);
        app.radio_values.nav1_mhz = c.tuned_mhz;
        ui.pass();
        EXPECT_NE(ui.text_starting_with(c.shown), "") << ui.text_starting_with("NAV1");
    }

    app.radio_values.nav1_mhz = 116.80f;
    ui.pass();
    EXPECT_NEAR(app.datarefs.get("sim/cockpit/radios/nav1_dme_dist_m"), 3.0f, 0.05f);
    EXPECT_EQ(app.fms_route.waypoints().size(), 2u);
    EXPECT_EQ(gns530_route_labels(app), (GnsRouteLabels{"KSEA", "CRV 116.8", "QUL"}));
    EXPECT_EQ(assemble_scene(app, CameraPose{}, 0.0f).route.station, "CRV");
}

// The distance, bearing and deflection follow the aircraft (they are not the
// values stored when the list was loaded).
TEST(RadioStackWindow, Nav1ReadingFollowsTheAircraft) {
    App app = radio_app();
    Navaid station;
    station.ident = "TST";
    station.kind = NavaidKind::Vor;
    station.frequency = 113.0f;
    const AptPoint origin = app.scene.local_to_geo(0.0f, 0.0f);
    station.lat = origin.lat;
    station.lon = origin.lon;
    station.distance_nm = 99.0f;  // as loaded, from elsewhere
    station.bearing_deg = 123.0f;
    app.nav_stations = {station};
    app.radio_values.nav1_mhz = 113.0f;
    app.radio_values.nav1_course_deg = 0.0f;  // course north
    test::UiDriver ui(app);

    struct Place {
        Vec3 position;           // local, m
        float dme_nm, bearing_deg, dots;
        const char* flag;
    };
    // 1852 m south of the station: it lies due north (TO); then as far
    // east: due west of the aircraft, 90° off the course, full scale left.
    for (const Place& p : {Place{{0.0f, 300.0f, 1852.0f}, 1.0f, 0.0f, 0.0f, "(TO)"},
                           Place{{1852.0f, 300.0f, 0.0f}, 1.0f, 270.0f, -2.5f, "(TO)"},
                           Place{{-130.0f, 300.0f, 1852.0f}, 1.0f, 4.0f, 1.0f, "(TO)"}}) {
        SCOPED_TRACE(fmt::format("at {} {}", p.position.x, p.position.z));
        app.flight_model.position = p.position;
        ui.passes(2);
        EXPECT_NEAR(app.datarefs.get("sim/cockpit/radios/nav1_dme_dist_m"), p.dme_nm, 0.01f);
        EXPECT_NEAR(app.datarefs.get("sim/cockpit/radios/nav1_hdef_dot"), p.dots, 0.03f);
        const std::string lock = ui.text_starting_with("NAV1 LOCK: TST (VOR) | DME 1.0 nm | BRG ");
        EXPECT_NE(lock.find(fmt::format("BRG {:03.0f}°", p.bearing_deg)), std::string::npos) << lock;
        EXPECT_TRUE(lock.ends_with(p.flag)) << lock;
    }
}

TEST(RadioStackWindow, BacklightIsWrittenOnlyWhenMoved) {
    // The name the flight model publishes the pilot's control under.
    constexpr std::string_view kBacklight = "sim/cockpit2/switches/instrument_brightness_ratio[0]";
    for (const bool stored_zero : {false, true}) {
        SCOPED_TRACE(stored_zero ? "stored 0" : "absent");
        App app = radio_app();
        if (stored_zero) app.datarefs.set(kBacklight, 0.0f);
        test::UiDriver ui(app);
        ui.passes(3);
        EXPECT_EQ(app.datarefs.contains(kBacklight), stored_zero);
        EXPECT_EQ(app.datarefs.get(kBacklight), 0.0f);
        ui.click("##panel_backlight");  // the middle of the slider
        EXPECT_NEAR(app.datarefs.get(kBacklight), 0.525f, 0.02f);
        // The control moves with it, so the flight model's next publication
        // keeps the new setting.
        EXPECT_EQ(app.controls.instrument_brightness, app.datarefs.get(kBacklight));
        app.flight_model.step(1.0f / 60.0f, app.controls, app.scene.field_elevation_m, app.datarefs);
        EXPECT_NEAR(app.datarefs.get(kBacklight), 0.525f, 0.02f);
    }
}

// The switch only arms the approach; an airborne step with the autopilot on
// then banks towards the localizer course.
TEST(RadioStackWindow, IlsSwitchArmsTheApproachTheFlightModelFlies) {
    App app = radio_app();
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Engage ILS APP Mode");
    ASSERT_TRUE(app.flight_model.ap_approach);

    FlightModel armed = app.flight_model;
    const Vec3 nose = rotate(armed.orientation, Vec3{0.0f, 0.0f, -1.0f});
    armed.position.y = 400.0f;
    armed.velocity = Vec3{nose.x * 55.0f, 0.0f, nose.z * 55.0f};
    armed.on_ground = false;
    armed.update_air_data(app.scene.field_elevation_m);
    armed.ap_master = true;
    armed.ap_hdg_mode = true;
    armed.ap_heading_deg = armed.heading_deg;             // heading hold alone: wings level
    armed.ils_course_deg = std::fmod(armed.heading_deg + 40.0f, 360.0f);  // the localizer to the right
    armed.loc_dev = 0.0f;
    FlightModel unarmed = armed;
    unarmed.ap_approach = false;
    for (FlightModel* fm : {&armed, &unarmed})
        for (int i = 0; i < 40; ++i) fm->step(0.05f, app.controls, app.scene.field_elevation_m, app.datarefs);
    EXPECT_GT(armed.roll_deg, unarmed.roll_deg + 3.0f);
}

// The approach steers only under the autopilot master: switched on while
// the master is off it stays armed and the status line says why nothing
// steers yet; with the master on, or switched off, nothing is said.
TEST(RadioStackWindow, IlsSwitchWithTheMasterOffSaysSo) {
    App app = radio_app();
    app.flight_model.ap_master = false;
    test::UiDriver ui(app);
    ui.passes(2);
    app.status_text = "before";
    ui.click("Engage ILS APP Mode");
    EXPECT_TRUE(app.flight_model.ap_approach);
    EXPECT_EQ(app.status_text, kAutopilotMasterOff);

    app.status_text = "before";
    ui.click("Engage ILS APP Mode");
    EXPECT_FALSE(app.flight_model.ap_approach);
    EXPECT_EQ(app.status_text, "before");

    app.flight_model.ap_master = true;
    ui.click("Engage ILS APP Mode");
    EXPECT_TRUE(app.flight_model.ap_approach);
    EXPECT_EQ(app.status_text, "before");
}

TEST(RadioStackWindow, AtcButtonsSetTheirPhases) {
    struct Case {
        const char* button;
        std::uint8_t phase;
        const char* name;
    };
    const Case cases[] = {
        {"Clearance", 1, "Clearance Delivery"},      {"Taxi Out (A*)", 2, "Ground (Taxi to Runway)"},
        {"Takeoff", 4, "Tower (Cleared for Takeoff)"}, {"Departure", 5, "Departure / Center"},
        {"ILS Approach", 6, "Approach (Vectors for ILS)"}, {"Landing", 7, "Tower (Cleared to Land)"},
        {"Taxi Gate (A*)", 8, "Ground (Taxi to Gate)"},
    };
    App app = radio_app();
    ASSERT_FALSE(app.scene.airport.taxi_nodes.empty());
    test::UiDriver ui(app);
    ui.passes(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ui.click(c.button, kRadioTitle);
        EXPECT_EQ(app.atc.phase, c.phase);
        ui.pass();
        EXPECT_NE(ui.text_starting_with(fmt::format("ATC Communications — {} ({} taxi nodes)", c.name,
                                                    app.scene.airport.taxi_nodes.size())),
                  "");
    }
    // The demo's network names the taxiways to the gate.
    EXPECT_EQ(app.atc.log.back().find("via Bravo, Ramp."), std::string::npos) << app.atc.log.back();
}

// Without a taxi network (or any runway or gate) the phases still advance
// and the controller names its fixed taxiways.
TEST(RadioStackWindow, TaxiClearancesWithoutANetworkUseTheFallbackNames) {
    App app = test::show_only(test::flying_ui_test_app(), &App::show_radios);
    test::UiDriver ui(app);
    ui.passes(2);
    ui.click("Taxi Out (A*)");
    EXPECT_EQ(app.atc.phase, 2);
    EXPECT_NE(app.atc.log.back().find("via Alpha, Bravo,"), std::string::npos) << app.atc.log.back();
    ui.click("Taxi Gate (A*)");
    EXPECT_EQ(app.atc.phase, 8);
    EXPECT_NE(app.atc.log.back().find("via Bravo, Ramp."), std::string::npos) << app.atc.log.back();
}

TEST(RadioStackWindow, AtcLogShowsTheNewestEightNewestFirst) {
    App app = radio_app();
    app.atc.log.clear();
    test::UiDriver ui(app);
    ui.passes(2);
    EXPECT_EQ(ui.text_starting_with("line "), "");
    for (int i = 0; i < 30; ++i) app.atc.push_message(fmt::format("line {}", i));  // the log keeps 24
    ui.pass();
    std::vector<std::string> shown;
    for (const std::string& t : ui.probe().texts())
        if (t.starts_with("line ")) shown.push_back(t);
    EXPECT_EQ(shown, (std::vector<std::string>{"line 29", "line 28", "line 27", "line 26", "line 25", "line 24",
                                               "line 23", "line 22"}));
}

TEST(RadioStackWindow, TypedValuesThatAreNotNumbersOrOutOfRange) {
    App app = radio_app();
    app.nav_stations.clear();
    app.navaids.clear();
    app.scene.runways.clear();
    app.scene.start_locations.clear();
    test::UiDriver ui(app);
    ui.passes(2);
    // Each field also takes a plain number in its range (the typing works).
    struct Field {
        const char* label;
        float lo, hi;
        const char* valid;
        float valid_value;
        float (*value)(const App&);
    };
    const Field fields[] = {
        {"##com1", 118.0f, 136.975f, "121.5", 121.5f, [](const App& a) { return a.radio_values.com1_mhz; }},
        {"##nav1", 108.0f, 117.95f, "110.3", 110.3f, [](const App& a) { return a.radio_values.nav1_mhz; }},
        {"##obs", 0.0f, 360.0f, "245", 245.0f, [](const App& a) { return a.radio_values.nav1_course_deg; }},
        {"##squawk", 0.0f, 7777.0f, "7600", 7600.0f, [](const App& a) { return static_cast<float>(a.fsd_squawk); }},
        {"##panel_backlight", 0.0f, 1.0f, "0.4", 0.4f,
         [](const App& a) { return a.datarefs.get("sim/cockpit2/switches/instrument_brightness_ratio[0]"); }},
    };
    for (const Field& f : fields) {
        for (const char* typed : {"nan", "inf", "-inf", "1e39", "-5", "abc", "99999"}) {
            SCOPED_TRACE(fmt::format("{} <- {}", f.label, typed));
            ui.type_into(f.label, typed);
            const float v = f.value(app);
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GE(v, f.lo);
            EXPECT_LE(v, f.hi);
        }
        ui.type_into(f.label, f.valid);
        EXPECT_EQ(f.value(app), f.valid_value) << f.label;
    }
    // No navaid, runway or gate: the hint, the origin as the taxi goals.
    ui.click("Taxi Out (A*)");
    ui.click("Taxi Gate (A*)");
    EXPECT_EQ(app.atc.phase, 8);
    EXPECT_NE(ui.text_starting_with("NAV1: No station"), "");
}

}  // namespace
}  // namespace corvane
