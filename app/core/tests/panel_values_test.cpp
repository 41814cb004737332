// The demo trainer's panel reads values the simulation publishes: a table of
// its instruments with what each reads, checked against the flight model's
// publication and against the store of the App after its first frame, and
// the values that must move with the flight moving.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app_test_support.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/fdm/control_inputs.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/panel/panel_repaint.hpp"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Who writes what an instrument reads.
enum class ValueSource {
    FlightModel,  // FlightModel::publish, every step
    Application,  // the App: its store's start values and its frame (GNS units, radios)
    Nothing,      // placards, lamps and fixed texts read no value
};

struct PanelRow {
    std::string_view instrument;          // its name in the panel block
    ValueSource source;
    std::vector<std::string_view> reads;  // besides its own DATAREF line
};

constexpr std::string_view kIas = "sim/flightmodel/position/indicated_airspeed";
constexpr std::string_view kPitch = "sim/flightmodel/position/theta";
constexpr std::string_view kRoll = "sim/flightmodel/position/phi";
constexpr std::string_view kHeading = "sim/flightmodel/position/psi";
constexpr std::string_view kAltitude = "sim/cockpit2/gauges/indicators/altitude_ft_pilot";
constexpr std::string_view kTacho = "sim/flightmodel/engine/POINT_tacrad[0]";
constexpr std::string_view kLocalTime = "sim/time/local_time_sec";
constexpr std::string_view kFlightTime = "sim/time/total_flight_time_sec";
constexpr std::string_view kFuelGal = "corvane/fuel/total_quantity_gal";
constexpr std::string_view kOat = "sim/weather/temperature_ambient_c";
constexpr std::string_view kCom1 = "sim/cockpit/radios/com1_freq_hz";
constexpr std::string_view kNav1 = "sim/cockpit/radios/nav1_freq_hz";
constexpr std::string_view kCom2 = "sim/cockpit/radios/com2_freq_hz";
constexpr std::string_view kNav2 = "sim/cockpit/radios/nav2_freq_hz";

const std::vector<PanelRow>& trainer_panel() {
    static const std::vector<PanelRow> rows = {
        {"airspeed", ValueSource::FlightModel, {kIas}},
        {"attitude", ValueSource::FlightModel, {kPitch, kRoll}},
        {"altimeter", ValueSource::FlightModel, {kAltitude}},
        {"nav1_cdi", ValueSource::FlightModel, {"sim/cockpit/radios/nav1_hdef_dot"}},
        {"turn", ValueSource::FlightModel, {kRoll, "sim/cockpit2/gauges/indicators/slip_deg"}},
        {"heading", ValueSource::FlightModel, {kHeading}},
        {"vertical_speed", ValueSource::FlightModel, {"sim/cockpit2/gauges/indicators/vvi_fpm_pilot"}},
        {"tachometer", ValueSource::FlightModel, {kTacho}},
        {"compass", ValueSource::FlightModel, {kHeading}},
        {"clock", ValueSource::FlightModel, {kLocalTime}},
        {"hobbs", ValueSource::FlightModel, {kFlightTime}},
        {"oil", ValueSource::FlightModel, {kTacho}},
        {"fuel_pressure", ValueSource::FlightModel, {}},
        {"volts", ValueSource::FlightModel, {}},
        {"fuel_quantity", ValueSource::FlightModel, {}},
        {"oat", ValueSource::FlightModel, {kOat}},
        {"battery", ValueSource::FlightModel, {}},
        {"low_volts", ValueSource::Nothing, {}},  // shown or not when the panel loads
        {"fuel_placard", ValueSource::Nothing, {}},
        {"lettering", ValueSource::Nothing, {}},
        {"vacuum", ValueSource::Nothing, {}},  // a failure flag: never drawn
        {"registration", ValueSource::Nothing, {}},
        {"gps1",  // the first GNS unit drawn
         ValueSource::Application,
         {kCom1, "sim/cockpit2/radios/actuators/com1_standby_frequency_hz", kNav1,
          "sim/cockpit2/radios/actuators/nav1_standby_frequency_hz", "sim/cockpit2/radios/actuators/HSI_source_select_pilot",
          "corvane/g430n1/active", "corvane/g430n1/page", "corvane/g430n1/range_nm", "corvane/g430n1/tune_nav",
          "corvane/g430n1/obs", "corvane/g430n1/proc_idx"}},
        {"audio", ValueSource::Nothing, {}},
        {"radio1", ValueSource::Application, {kCom1, kNav1}},
        {"radio2", ValueSource::Application, {kCom2, kNav2}},
        {"adf", ValueSource::Nothing, {}},
        {"transponder",
         ValueSource::Application,
         {"sim/cockpit/radios/transponder_code", "sim/cockpit/radios/transponder_mode",
          "sim/cockpit/radios/transponder_id"}},
        {"pfd",
         ValueSource::FlightModel,
         {kPitch, kRoll, kIas, kAltitude, "sim/cockpit2/autopilot/flight_director_pitch_deg",
          "sim/cockpit2/autopilot/flight_director_roll_deg", "sim/cockpit/radios/nav1_hdef_dot",
          "sim/cockpit/radios/nav1_vdef_dot"}},
        {"nd", ValueSource::FlightModel, {kHeading, "sim/cockpit2/autopilot/heading_dial_deg_mag_pilot"}},
        {"speed", ValueSource::FlightModel, {kIas}},
        {"heading_digits", ValueSource::FlightModel, {kHeading}},
        {"altitude_digits", ValueSource::FlightModel, {kAltitude}},
        {"gps2",  // the second
         ValueSource::Application,
         {kCom2, "sim/cockpit2/radios/actuators/com2_standby_frequency_hz", kNav2,
          "sim/cockpit2/radios/actuators/nav2_standby_frequency_hz", "corvane/g430n2/active", "corvane/g430n2/page",
          "corvane/g430n2/range_nm", "corvane/g430n2/cdi_gps", "corvane/g430n2/tune_nav", "corvane/g430n2/obs",
          "corvane/g430n2/proc_idx"}},
        {"fmc",
         ValueSource::FlightModel,
         {kIas, kAltitude, "sim/cockpit2/engine/indicators/N1_percent[0]",
          "sim/cockpit2/engine/indicators/N2_percent[0]", "sim/cockpit2/engine/indicators/EGT_deg_C[0]"}},
    };
    return rows;
}

fs::path trainer_dir() { return fs::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP"; }

const PanelRow* row_of(std::string_view name) {
    for (const PanelRow& row : trainer_panel())
        if (row.instrument == name) return &row;
    return nullptr;
}

// The trainer in cruise at `height_m`, engine at full power, after one
// step published into `store`.
struct TrainerFlight {
    AcfAircraft aircraft;
    FlightModel model;
    ControlInputs controls;
    DatarefMap store;

    explicit TrainerFlight(const AcfAircraft& a, float height_m = 900.0f)
        : aircraft(a), model(a, CORVANE_DEMO_DIR, trainer_dir()) {
        model.position = {0.0f, height_m, 0.0f};
        model.velocity = {0.0f, 0.0f, -50.0f};
        model.on_ground = false;
        controls.throttle = 1.0f;
        controls.mixture = 1.0f;
        step(1);
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) model.step(1.0f / 60.0f, controls, 0.0f, store);
    }
};

// The App on the demo tree after its first frame.
App demo_app_after_a_frame() {
    App app = test::create_ok(test::demo_cli(CORVANE_DEMO_DIR));
    EventLoopControl loop;
    frame_update(app, loop);
    return app;
}

TEST(PanelValuesPublished, EveryTrainerInstrumentReadsWhatTheSimulationPublishes) {
    auto aircraft = load_acf(trainer_dir() / "Cessna_172SP.acf");
    ASSERT_TRUE(aircraft);
    ASSERT_FALSE(aircraft->panel_instruments.empty());
    const TrainerFlight flight(*aircraft);
    const App app = demo_app_after_a_frame();
    ASSERT_EQ(app.aircraft_path.filename(), "Cessna_172SP.acf");

    // The backlight lights every instrument, and the pilot's control sets it.
    EXPECT_TRUE(flight.store.contains(kInstrumentBrightnessDataref));
    EXPECT_EQ(app.datarefs.get(kInstrumentBrightnessDataref), app.controls.instrument_brightness);

    for (const AcfPanelInstrument& inst : aircraft->panel_instruments) {
        const PanelRow* row = row_of(inst.name);
        // A new instrument needs a row: what it reads and who writes it.
        ASSERT_TRUE(row) << inst.name << " is not in the table";
        std::vector<std::string_view> reads = row->reads;
        if (!inst.dataref.empty()) reads.push_back(inst.dataref);
        if (row->source == ValueSource::Nothing) {
            EXPECT_TRUE(inst.dataref.empty()) << inst.name;
            continue;
        }
        EXPECT_FALSE(reads.empty()) << inst.name;
        for (const std::string_view name : reads) {
            EXPECT_TRUE(app.datarefs.contains(name)) << inst.name << " reads " << name << ", which nobody publishes";
            if (row->source == ValueSource::FlightModel) {
                EXPECT_TRUE(flight.store.contains(name)) << inst.name << " reads " << name << ", not the flight model's";
            }
        }
    }

    // The radio heads show the App's tuning, COM2 and NAV2 what they showed
    // before anyone published them.
    const PanelReadings shown = panel_readings(app.datarefs);
    EXPECT_EQ(shown.com1_parts.mhz * 100 + shown.com1_parts.khz, 11990);
    EXPECT_EQ(shown.nav1_parts.mhz * 100 + shown.nav1_parts.khz, 11680);
    EXPECT_EQ(app.datarefs.get(kCom2), kPanelCom2Fallback10kHz);
    EXPECT_EQ(app.datarefs.get(kNav2), kPanelNav2Fallback10kHz);
}

TEST(PanelValuesPublished, FuelBurnsTheClockRunsAndTheThermometerFollowsHeight) {
    auto aircraft = load_acf(trainer_dir() / "Cessna_172SP.acf");
    ASSERT_TRUE(aircraft);
    TrainerFlight flight(*aircraft);
    const DatarefMap& s = flight.store;

    // The gauge shows the model's fuel in gallons of aviation gasoline, the
    // tanks adding up to it from the first step on.
    const float fuel_gal = s.get(kFuelGal);
    EXPECT_NEAR(fuel_gal, flight.model.fuel_kg / 2.7216f, 0.01f);
    EXPECT_GT(fuel_gal, 10.0f);
    const float tanks_gal = s.get("corvane/fuel/tank_quantity_gal[0]") + s.get("corvane/fuel/tank_quantity_gal[1]");
    EXPECT_NEAR(tanks_gal, fuel_gal, 0.05f);
    EXPECT_NEAR(s.get("sim/cockpit2/fuel/fuel_quantity[0]") + s.get("sim/cockpit2/fuel/fuel_quantity[1]"),
                flight.model.fuel_kg, 0.2f);
    EXPECT_GT(s.get("sim/cockpit2/electrical/bus_volts[0]"), 20.0f);
    EXPECT_GT(s.get("sim/cockpit2/engine/indicators/fuel_pressure_psi[0]"), 0.0f);

    const float local = s.get(kLocalTime), elapsed = s.get(kFlightTime);
    EXPECT_NEAR(local, flight.model.weather.time_of_day_hours * 3600.0f, 1.0f);

    flight.step(600);  // ten seconds at full power
    EXPECT_LT(s.get(kFuelGal), fuel_gal - 0.005f);
    EXPECT_LT(s.get("corvane/fuel/tank_quantity_gal[0]") + s.get("corvane/fuel/tank_quantity_gal[1]"), tanks_gal);
    EXPECT_NEAR(s.get(kLocalTime) - local, 10.0f, 0.05f);
    EXPECT_NEAR(s.get(kFlightTime) - elapsed, 10.0f, 0.05f);

    // Setting the time of day sets the clock, which runs on from there.
    flight.model.weather.time_of_day_hours = 18.25f;
    flight.step(60);
    EXPECT_NEAR(s.get(kLocalTime), 18.25f * 3600.0f + 1.0f, 0.05f);

    // Higher is colder.
    const TrainerFlight high(*aircraft, 3000.0f);
    EXPECT_LT(high.store.get(kOat), s.get(kOat) - 10.0f);

    // The battery and generator off leave the bus dead.
    flight.model.battery_on = false;
    flight.model.generator_on = false;
    flight.step(1);
    EXPECT_EQ(s.get("sim/cockpit2/electrical/bus_volts[0]"), 0.0f);
}

}  // namespace
}  // namespace corvane
