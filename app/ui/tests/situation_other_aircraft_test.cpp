// Situation snapshots loaded while flying another aircraft, on the demo tree
// as the program runs it: the trainer's snapshot standing on the runway and
// flying over it, loaded into every aircraft of the list. On the ground the
// aircraft stands on its own gear at its own height and is neither thrown
// nor struck; in the air it takes the written state; the fuel is held to its
// own tanks. And the other way round, a heavy's snapshot into the trainer,
// also as a file of the old eighteen lines that does not say whether it
// stood on the ground. A seaplane saved afloat loads afloat.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "corvane/app/frame.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/config/situation.hpp"
#include "corvane/fdm/fuel_gauges.hpp"
#include "corvane/formats/units.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "corvane/ui/menus.hpp"
#include "corvane/ui/ui_pass.hpp"
#include "ui_test_app.hpp"

namespace fs = std::filesystem;

namespace corvane {
namespace {

constexpr float kStepS = 0.05f;     // the window's step at its lowest rate
constexpr float kWatchS = 4.0f;     // flown after a ground load
constexpr float kSettledS = 1.0f;   // the legs take the weight
constexpr float kAirHeightM = 300.0f;
constexpr float kAirSpeedMps = 50.0f;
const fs::path kTrainer = fs::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";
const fs::path k747 = fs::path(CORVANE_DEMO_DIR) / "Aircraft/Heavy Metal/B747-400 United/747-400 United.acf";
const fs::path kFlyingBoat = fs::path(CORVANE_DEMO_DIR) / "Aircraft/Seaplanes/Bombardier Canadair CL-415/CL415v8.acf";

void fly(App& app, float seconds) {
    for (float t = 0.0f; t < seconds; t += kStepS) fly_live(app, kStepS);
}

float height_over_ground(const App& app) {
    const FlightModel& fm = app.flight_model;
    return fm.position.y - ground_height_at(app.scene, fm.position.x, fm.position.z);
}

// The heading difference, −180 … 180°.
float heading_error_deg(float a, float b) { return std::remainder(a - b, 360.0f); }

// What a ground load left behind over the next seconds of flight. The legs
// settle as after any placement (a few centimetres, a degree); a throw or a
// strike shows as metres per second and tens of degrees.
constexpr float kSettleMps = 0.5f;
constexpr float kSettleDeg = 2.0f;

// What a ground load left behind over the next seconds of flight.
struct GroundWatch {
    bool airborne = false;
    float max_airframe_m = 0.0f;  // a wingtip, the tail or the nose pressed into the ground
    float max_rise_mps = 0.0f;    // upward speed: thrown
    float max_sink_mps = 0.0f;
    float max_pitch_change_deg = 0.0f;
    float min_g = 10.0f, max_g = -10.0f;
};

GroundWatch watch_on_ground(App& app) {
    GroundWatch w;
    FlightModel& fm = app.flight_model;
    const float pitch0 = fm.pitch_deg;
    for (float t = 0.0f; t < kWatchS; t += kStepS) {
        fly_live(app, kStepS);
        w.airborne = w.airborne || (!fm.on_ground && !fm.on_water);
        for (const AirframeContact& a : fm.airframe_contacts) w.max_airframe_m = std::max(w.max_airframe_m, a.compression_m);
        w.max_rise_mps = std::max(w.max_rise_mps, fm.velocity.y);
        w.max_sink_mps = std::max(w.max_sink_mps, -fm.velocity.y);
        w.max_pitch_change_deg = std::max(w.max_pitch_change_deg, std::fabs(fm.pitch_deg - pitch0));
        if (t >= kSettledS) {
            w.min_g = std::min(w.min_g, fm.g_load);
            w.max_g = std::max(w.max_g, fm.g_load);
        }
    }
    return w;
}

// The fuel after a load of `written_kg`: held to the aircraft's tanks, the
// tanks holding it, the mass counting it.
void expect_fuel_held(const FlightModel& fm, float written_kg) {
    float capacity = 0.0f;
    for (const FuelTank& t : fm.tanks) {
        capacity += t.capacity_kg;
        EXPECT_LE(t.fuel_kg, t.capacity_kg * 1.0001f);
    }
    EXPECT_NEAR(fm.fuel_kg, std::min(written_kg, capacity), 0.01f + 1e-5f * capacity);
    EXPECT_NEAR(tanks_fuel_kg(fm.tanks), fm.fuel_kg, 0.01f + 1e-5f * capacity);
    EXPECT_NEAR(fm.mass_kg, fm.dry_mass_kg + fm.payload_kg + fm.fuel_kg, 1e-3f * fm.mass_kg);
}

class SituationOtherAircraft : public ::testing::Test {
protected:
    SituationOtherAircraft() { app.profile_path = dir / "corvane/corvane.toml"; }

    // The snapshot file's text as the last save wrote it.
    std::string saved_text() const {
        std::ifstream in(situation_path(app), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write_text(const std::string& text) const { std::ofstream(situation_path(app), std::ios::binary) << text; }

    // The trainer standing at the runway start, settled, its snapshot saved.
    Situation save_trainer_on_ground() {
        switch_aircraft(app, kTrainer);
        fly(app, 2.0f);
        EXPECT_TRUE(app.flight_model.on_ground);
        save_situation(app);
        return *Situation::load(situation_path(app));
    }
    // The trainer flying level 300 m over the runway start at 50 m/s along
    // its heading, its snapshot saved.
    Situation save_trainer_in_the_air() {
        switch_aircraft(app, kTrainer);
        FlightModel& fm = app.flight_model;
        fm.position.y += kAirHeightM;
        fm.velocity = rotate(fm.orientation, Vec3{0.0f, 0.0f, -kAirSpeedMps});
        app.controls.throttle = 0.6f;
        fly_live(app, kStepS);
        EXPECT_FALSE(fm.on_ground);
        save_situation(app);
        return *Situation::load(situation_path(app));
    }

    test::ScratchDir dir;
    App app = test::demo_ui_test_app();
};

// Every aircraft of the list takes the trainer's snapshot from the runway
// start: standing on its own gear there, on the trainer's heading, and it
// stays standing.
TEST_F(SituationOtherAircraft, TrainerOnTheGroundIntoEveryAircraft) {
    const Situation written = save_trainer_on_ground();
    ASSERT_EQ(written.on_ground, true);
    const float written_heading = app.flight_model.heading_deg;
    ASSERT_GE(app.aircraft_list.size(), 20u);
    for (const AircraftEntry& entry : app.aircraft_list) {
        SCOPED_TRACE(entry.label);
        switch_aircraft(app, entry.path);
        ASSERT_EQ(app.aircraft_path, entry.path) << app.status_text;
        load_situation(app);
        EXPECT_EQ(app.status_text, "Loaded Situation (KSEA)");
        const FlightModel& fm = app.flight_model;
        EXPECT_TRUE(fm.on_ground);
        EXPECT_NEAR(height_over_ground(app), fm.rest_height_m, 1e-3f);
        EXPECT_NEAR(fm.position.x, written.pos_x, 1e-3f);
        EXPECT_NEAR(fm.position.z, written.pos_z, 1e-3f);
        EXPECT_NEAR(heading_error_deg(fm.heading_deg, written_heading), 0.0f, 0.1f);
        expect_fuel_held(fm, written.fuel_kg);

        const GroundWatch w = watch_on_ground(app);
        EXPECT_FALSE(w.airborne);
        EXPECT_EQ(w.max_airframe_m, 0.0f);
        EXPECT_LT(w.max_rise_mps, kSettleMps);
        EXPECT_LT(w.max_sink_mps, kSettleMps);
        EXPECT_LT(w.max_pitch_change_deg, kSettleDeg);
        EXPECT_GT(w.min_g, 0.9f);
        EXPECT_LT(w.max_g, 1.1f);
    }
}

// In the air the written state is taken whole by every aircraft: the
// position, the unit orientation and the velocity.
TEST_F(SituationOtherAircraft, TrainerInTheAirIntoEveryAircraft) {
    const Situation written = save_trainer_in_the_air();
    ASSERT_EQ(written.on_ground, false);
    for (const AircraftEntry& entry : app.aircraft_list) {
        SCOPED_TRACE(entry.label);
        switch_aircraft(app, entry.path);
        load_situation(app);
        EXPECT_EQ(app.status_text, "Loaded Situation (KSEA)");
        const FlightModel& fm = app.flight_model;
        EXPECT_EQ(fm.position, (Vec3{written.pos_x, written.pos_y, written.pos_z}));
        EXPECT_EQ(fm.velocity, (Vec3{written.vel_x, written.vel_y, written.vel_z}));
        EXPECT_NEAR(fm.orientation.x, written.quat_x, 2e-6f);
        EXPECT_NEAR(fm.orientation.y, written.quat_y, 2e-6f);
        EXPECT_NEAR(fm.orientation.z, written.quat_z, 2e-6f);
        EXPECT_NEAR(fm.orientation.w, written.quat_w, 2e-6f);
        EXPECT_NEAR(fm.ias_kt, kAirSpeedMps * kKnotsPerMps, 3.0f);  // the air data show it before the next step
        expect_fuel_held(fm, written.fuel_kg);
    }
}

// The other way round: the 747 standing at the runway start, loaded into
// the trainer, whose CG stands far lower. As the program writes it and as
// a file of the old eighteen lines: on the trainer's own gear, not dropped
// from the 747's height; its tanks full, not holding the 747's fuel.
TEST_F(SituationOtherAircraft, HeavyOnTheGroundIntoTheTrainer) {
    switch_aircraft(app, k747);
    fly(app, 2.0f);
    const float heavy_height_m = height_over_ground(app);
    save_situation(app);
    const std::string text = saved_text();
    const std::string last_line = "on_ground = true\n";
    ASSERT_TRUE(text.ends_with(last_line));
    const auto written = Situation::parse(text);
    ASSERT_TRUE(written);
    ASSERT_GT(written->fuel_kg, 10'000.0f);
    for (const bool old_file : {false, true}) {
        SCOPED_TRACE(old_file ? "old file" : "as written");
        if (old_file) write_text(text.substr(0, text.size() - last_line.size()));
        switch_aircraft(app, kTrainer);
        load_situation(app);
        EXPECT_EQ(app.status_text, "Loaded Situation (KSEA)");
        const FlightModel& fm = app.flight_model;
        EXPECT_NEAR(height_over_ground(app), fm.rest_height_m, 1e-3f);
        EXPECT_LT(fm.rest_height_m, heavy_height_m - 2.0f);
        expect_fuel_held(fm, written->fuel_kg);
        EXPECT_NEAR(fm.fuel_kg, fm.fuel_capacity_kg, 0.01f);
        const GroundWatch w = watch_on_ground(app);
        EXPECT_FALSE(w.airborne);
        EXPECT_LT(w.max_sink_mps, kSettleMps);
        EXPECT_GT(w.min_g, 0.9f);
        EXPECT_LT(w.max_g, 1.1f);
    }
}

// Files of the old eighteen lines written by the trainer load into it as
// before: on the ground where it stood, in the air as written.
TEST_F(SituationOtherAircraft, OldFilesLoadAsBefore) {
    const std::string on_ground_line = "on_ground = true\n", in_air_line = "on_ground = false\n";
    save_trainer_on_ground();
    const Vec3 stood = app.flight_model.position;
    std::string text = saved_text();
    ASSERT_TRUE(text.ends_with(on_ground_line));
    write_text(text.substr(0, text.size() - on_ground_line.size()));
    app.flight_model.position = Vec3{500.0f, 40.0f, 500.0f};
    load_situation(app);
    EXPECT_NEAR(app.flight_model.position.x, stood.x, 1e-3f);
    EXPECT_NEAR(app.flight_model.position.y, stood.y, 0.02f);  // at rest on its gear, as it stood
    EXPECT_NEAR(app.flight_model.position.z, stood.z, 1e-3f);
    EXPECT_FALSE(watch_on_ground(app).airborne);

    const Situation air = save_trainer_in_the_air();
    text = saved_text();
    ASSERT_TRUE(text.ends_with(in_air_line));
    write_text(text.substr(0, text.size() - in_air_line.size()));
    reset_to_runway(app);
    load_situation(app);
    EXPECT_EQ(app.flight_model.position, (Vec3{air.pos_x, air.pos_y, air.pos_z}));
    EXPECT_EQ(app.flight_model.velocity, (Vec3{air.vel_x, air.vel_y, air.vel_z}));
}

// A snapshot in the air lower than the current aircraft stands on its gear
// (the trainer flying a few metres over the runway, loaded into the 747)
// would put the 747's legs in the ground: it is set on them instead, rolling
// on at the written ground speed.
TEST_F(SituationOtherAircraft, TooLowForTheCurrentAircraftSetsItOnItsGear) {
    switch_aircraft(app, kTrainer);
    FlightModel& fm = app.flight_model;
    fm.position.y += 2.0f;
    fm.velocity = rotate(fm.orientation, Vec3{0.0f, 0.0f, -30.0f});
    fly_live(app, kStepS);
    ASSERT_FALSE(fm.on_ground);
    save_situation(app);
    switch_aircraft(app, k747);
    load_situation(app);
    EXPECT_NEAR(height_over_ground(app), fm.rest_height_m, 1e-3f);
    EXPECT_NEAR(std::hypot(fm.velocity.x, fm.velocity.z), 30.0f, 0.5f);
    EXPECT_EQ(fm.velocity.y, 0.0f);
    const GroundWatch w = watch_on_ground(app);
    EXPECT_FALSE(w.airborne);
    EXPECT_EQ(w.max_airframe_m, 0.0f);
    EXPECT_LT(w.max_rise_mps, kSettleMps);
}

// The flying boat afloat on the sound west of the field, saved, moved to
// the runway and loaded: afloat again where it was, at its float line (not
// dropped onto the water from the height of its wheels), and shown on the
// ground as on a runway.
TEST_F(SituationOtherAircraft, AFlyingBoatAfloatLoadsAfloat) {
    switch_aircraft(app, kFlyingBoat);
    FlightModel& fm = app.flight_model;
    const Vec3 sound{-5000.0f, 0.0f, 0.0f};
    const float water = ground_height_at(app.scene, sound.x, sound.z);
    fm.place_on_water(sound, 0.0f, water);
    fly(app, 2.0f);
    ASSERT_TRUE(fm.on_water);
    const float afloat_m = height_over_ground(app);
    save_situation(app);
    EXPECT_TRUE(saved_text().ends_with("on_ground = true\n"));
    const Situation written = *Situation::load(situation_path(app));

    reset_to_runway(app);
    load_situation(app);
    EXPECT_EQ(app.status_text, "Loaded Situation (KSEA)");
    EXPECT_TRUE(fm.on_water);
    EXPECT_FALSE(fm.on_ground);
    EXPECT_NEAR(fm.position.x, written.pos_x, 1e-3f);
    EXPECT_NEAR(fm.position.z, written.pos_z, 1e-3f);
    EXPECT_NEAR(height_over_ground(app), afloat_m, 0.01f);
    EXPECT_TRUE(take_flight_snapshot(fm).on_ground);
    const GroundWatch w = watch_on_ground(app);
    EXPECT_FALSE(w.airborne);
    EXPECT_LT(w.max_sink_mps, 0.05f);
}

}  // namespace
}  // namespace corvane
