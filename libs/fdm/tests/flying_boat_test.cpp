// The demo flying boat on the sound west of the demo field, flown as the
// frame flies it (the terrain under it, the field's elevation, 1/20 s
// steps): it floats on its hull at rest, takes off from the water at its
// own speed and lands on the water with its gear up; and a land plane
// landed with its gear up slides to a stop on its belly with the gear left
// up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "corvane/fdm/atmosphere.hpp"
#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/trim.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/units.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;
using corvane::test::kWindowStepS;

namespace {

constexpr const char* kFlyingBoat = "Aircraft/Seaplanes/Bombardier Canadair CL-415/CL415v8.acf";
constexpr const char* kTwin = "Aircraft/General Aviation/KingAir C90B/KingAirC90B.acf";
// A point on the sound, 5 km west of the field, and the flights' heading
// along it (south).
constexpr Vec3 kOnTheSound{-5000.0f, 0.0f, 0.0f};
constexpr float kSouthRad = 3.14159265f;

struct Flight {
    explicit Flight(const char* file) {
        const std::filesystem::path path = std::filesystem::path(CORVANE_DEMO_DIR) / file;
        const auto acf = load_acf(path);
        EXPECT_TRUE(acf) << file;
        model = FlightModel(acf ? *acf : AcfAircraft{}, CORVANE_DEMO_DIR, path.parent_path());
        model.weather.wind_speed_mps = 0.0f;
        controls = test::start_controls();
        controls.parking_brake = 0.0f;
    }
    float elevation_m() const { return test::demo_scene().field_elevation_m; }
    float ground_at(const Vec3& p) const { return test::demo_scene().terrain_height(p.x, p.z); }
    void step() {
        model.ground_height = ground_at(model.position);
        model.step(kWindowStepS, controls, elevation_m(), store);
    }
    // Height of the CG over the surface under it, m.
    float height_m() const { return model.position.y - model.ground_height; }
    float speed_mps() const { return std::hypot(model.velocity.x, model.velocity.z); }
    // In trimmed flight on a `path_deg` approach with its gear and flaps
    // as the trim has them, its CG `height_m` over the surface at `point`.
    void on_approach(const Vec3& point, float heading_rad, float height, float path_deg) {
        model.place_on_ground(point, heading_rad, ground_at(point));
        model.position.y = ground_at(point) + height;
        model.on_ground = false;
        const Result<Trim> trim = approach_trim(model, 0.0f, path_deg, elevation_m());
        ASSERT_TRUE(trim) << trim.error().text;
        apply_trim(model, controls, *trim, heading_rad, elevation_m());
    }

    FlightModel model;
    ControlInputs controls;
    DatarefMap store;
};

bool legs_carry(const FlightModel& m) {
    return std::any_of(m.gear_legs.begin(), m.gear_legs.end(), [](const GearLeg& g) { return g.compression_m > 0.0f; });
}
bool belly_carries(const FlightModel& m) {
    return std::any_of(m.belly_contacts.begin(), m.belly_contacts.end(),
                       [](const AirframeContact& b) { return b.compression_m > 0.0f; });
}

}  // namespace

// Afloat at rest on its hull, however it was put on the sound: floated
// there, or set down on its wheels as on a runway (where it used to stand
// on the water on them). The float line lies under the surface by what
// carries the weight, the hull trimmed nose-up, the wheels carrying nothing.
TEST(FlyingBoat, FloatsAtRestOnItsHull) {
    struct Case {
        const char* placed;
        bool on_wheels;
    };
    for (const Case c : {Case{"afloat", false}, Case{"on its wheels", true}}) {
        SCOPED_TRACE(c.placed);
        Flight f(kFlyingBoat);
        FlightModel& m = f.model;
        ASSERT_TRUE(m.seaplane);
        ASSERT_TRUE(m.floats_on(f.ground_at(kOnTheSound), f.elevation_m()));
        if (c.on_wheels) {
            m.place_on_ground(kOnTheSound, kSouthRad, f.ground_at(kOnTheSound));
        } else {
            m.place_on_water(kOnTheSound, kSouthRad, f.ground_at(kOnTheSound));
        }
        f.controls.gear_down = false;
        for (int i = 0; i < 200; ++i) f.step();  // 10 s
        EXPECT_TRUE(m.on_water);
        EXPECT_FALSE(m.on_ground);
        EXPECT_FALSE(legs_carry(m));
        // The hull's keel, below the wheels' wells, a few centimetres into
        // the water: well below where the wheels stand it on a runway.
        EXPECT_NEAR(f.height_m(), m.float_depth_m - 0.035f, 0.02f);
        EXPECT_LT(f.height_m(), m.rest_height_m - 0.5f);
        EXPECT_NEAR(m.pitch_deg, 2.3f, 0.2f);
        EXPECT_NEAR(m.roll_deg, 0.0f, 0.1f);
        EXPECT_LT(f.speed_mps(), 0.05f);
        EXPECT_EQ(m.gear_ratio, 0.0f);  // the handle up raises it afloat
    }
}

// At full throttle with half flaps, a touch of back yoke from 70 kt: the
// run stays on the water until the boat flies off near its stall speed
// (lower in the ground effect than in free air) and climbs away, its gear
// up throughout.
TEST(FlyingBoat, TakesOffFromTheWaterAtItsOwnSpeed) {
    Flight f(kFlyingBoat);
    FlightModel& m = f.model;
    m.place_on_water(kOnTheSound, kSouthRad, f.ground_at(kOnTheSound));
    f.controls.gear_down = false;
    f.controls.flap_request = 0.5f;
    const Result<float> stall = stall_speed_mps(m, 0.5f, false, f.elevation_m());
    ASSERT_TRUE(stall) << stall.error().text;
    const float sigma = isa_atmosphere(f.elevation_m()).density_kgm3 / 1.225f;
    const float stall_kt = *stall * std::sqrt(sigma) * kKnotsPerMps;

    f.controls.throttle = 1.0f;
    float lift_off_kt = 0.0f, lift_off_s = 0.0f, t = 0.0f;
    for (; t < 60.0f && lift_off_kt == 0.0f; t += kWindowStepS) {
        if (m.ias_kt > 70.0f) f.controls.yoke_pitch = 0.12f;
        f.step();
        if (m.on_water) continue;
        lift_off_kt = m.ias_kt;
        lift_off_s = t;
    }
    ASSERT_GT(lift_off_kt, 0.0f) << "still on the water after a minute";
    EXPECT_GT(lift_off_kt, 0.85f * stall_kt);
    EXPECT_LT(lift_off_kt, 1.25f * stall_kt);
    EXPECT_GT(lift_off_s, 5.0f);
    f.controls.yoke_pitch = 0.0f;
    for (int i = 0; i < 100; ++i) f.step();  // 5 s
    EXPECT_FALSE(m.on_water);
    EXPECT_FALSE(m.on_ground);
    EXPECT_GT(f.height_m(), 15.0f);
    EXPECT_GT(m.vs_fpm, 500.0f);
    EXPECT_EQ(m.gear_ratio, 0.0f);
}

// On a 2° approach with the gear up onto the sound, idle from the
// touchdown: a touchdown on the water, then the boat slows on its hull to
// a drift, on the water and never on the ground, the gear left up.
TEST(FlyingBoat, LandsOnTheWaterWithItsGearUp) {
    Flight f(kFlyingBoat);
    FlightModel& m = f.model;
    f.on_approach(kOnTheSound, kSouthRad, 6.0f, -2.0f);
    f.controls.gear_down = false;
    m.gear_ratio = 0.0f;
    std::optional<float> touchdown_fpm;
    float highest_after_m = 0.0f;
    for (int i = 0; i < 20 * 90; ++i) {
        f.step();
        if (!touchdown_fpm) {
            touchdown_fpm = m.touchdown_vs_fpm;
            if (touchdown_fpm) f.controls.throttle = 0.0f;
            continue;
        }
        highest_after_m = std::max(highest_after_m, f.height_m());
        ASSERT_FALSE(m.on_ground) << i;
        ASSERT_EQ(m.gear_ratio, 0.0f) << i;
    }
    ASSERT_TRUE(touchdown_fpm);
    EXPECT_LT(*touchdown_fpm, 0.0f);
    EXPECT_GT(*touchdown_fpm, -600.0f);
    EXPECT_TRUE(m.on_water);
    EXPECT_LT(highest_after_m, m.float_depth_m + 1.0f);  // skims, never bounces into the air
    EXPECT_LT(f.speed_mps(), 2.5f);
    EXPECT_NEAR(m.roll_deg, 0.0f, 1.0f);
}

// A land plane on final with its gear up touches down on its belly and
// slides to a stop there, the gear left up as its handle is.
TEST(GearUpLanding, SlidesToAStopOnTheBellyWithTheGearLeftUp) {
    Flight f(kTwin);
    FlightModel& m = f.model;
    ASSERT_TRUE(m.gear_retractable);
    const SceneRunway& runway = test::demo_scene().runways.front();
    const Vec3 along = normalize_or_zero(runway.end_2 - runway.end_1);
    f.on_approach(runway.end_1 + along * 300.0f, runway.heading_rad, m.rest_height_m + 4.0f, -2.0f);
    f.controls.gear_down = false;
    m.gear_ratio = 0.0f;
    bool touched = false;
    for (int i = 0; i < 20 * 60; ++i) {
        f.step();
        touched = touched || m.touchdown_vs_fpm.has_value();
        if (touched) f.controls.throttle = 0.0f;
        ASSERT_EQ(m.gear_ratio, 0.0f) << i;
        ASSERT_FALSE(legs_carry(m)) << i;
    }
    ASSERT_TRUE(touched);
    EXPECT_TRUE(m.on_ground);
    EXPECT_TRUE(belly_carries(m));
    EXPECT_LT(f.speed_mps(), 0.1f);
    EXPECT_LT(f.height_m(), m.rest_height_m - 0.3f);  // lower than on its wheels
    const float along_m = dot(m.position - runway.end_1, along);
    EXPECT_GT(along_m, 300.0f);
    EXPECT_LT(along_m, runway.length_m);

    // Nor does the handle put down bring the gear down through the ground.
    f.controls.gear_down = true;
    for (int i = 0; i < 20 * 6; ++i) f.step();
    EXPECT_EQ(m.gear_ratio, 0.0f);
    EXPECT_FALSE(legs_carry(m));
    EXPECT_TRUE(belly_carries(m));
}
