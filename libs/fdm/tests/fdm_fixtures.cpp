/*
 * Builds the aircraft, controls, scene and sub-step terms that flight-model tests start from,
 * either out of the demo tree or purely in code. The two flight structs each own a model, its
 * controls and a dataref store; they place the model on the ground once, then before each step
 * refresh the ground height and surface under it from one shared scene. That scene is built on
 * first use and kept. Files that fail to load are reported as test failures and replaced by empty
 * values, so a helper still returns and the calling test goes on.
 */
#include "fdm_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/dsf_search.hpp"

namespace corvane::test {

std::filesystem::path demo_trainer_dir() {
    return std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft" / "General Aviation" / "Cessna 172SP";
}

AcfAircraft demo_trainer_acf() {
    auto acf = load_acf(demo_trainer_dir() / "Cessna_172SP.acf");
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns one.
    EXPECT_TRUE(acf.has_value()) << (acf ? "" : acf.error().message());
    return acf ? *acf : AcfAircraft{};
}

// Parses the aircraft file on each call, so every test gets a model of its own to change.
FlightModel demo_trainer() { return FlightModel(demo_trainer_acf(), CORVANE_DEMO_DIR, demo_trainer_dir()); }

// Fields not set here, the throttle among them, keep the defaults of ControlInputs.
ControlInputs start_controls() {
    ControlInputs c;
    c.mixture = 1.0f;
    c.parking_brake = 0.5f;
    c.elevator_trim = 0.05f;
    c.prop_lever = 1.0f;
    c.ignition_key = 3;
    c.fuel_tank_selector = 4;
    c.gear_down = true;
    c.battery = true;
    c.avionics = true;
    return c;
}

const FleetAircraft& fleet_aircraft(std::string_view name) {
    for (const FleetAircraft& a : demo_fleet())
        if (std::string_view(a.name) == name) return a;
    ADD_FAILURE() << name << " is not in the fleet";
    // The fallback needs a fleet table with at least one entry.
    return demo_fleet().front();
}

FlightModel demo_fleet_model_aloft(const FleetAircraft& aircraft, float height_m) {
    const auto acf = load_acf(aircraft.path());
    EXPECT_TRUE(acf) << aircraft.file;
    FlightModel m(acf ? *acf : AcfAircraft{}, CORVANE_DEMO_DIR, aircraft.path().parent_path());
    m.weather.wind_speed_mps = 0.0f;  // before the placement, which takes the air data in the wind
    m.place_on_ground({}, 0.0f, 0.0f);
    // The height is set after the placement, which works from ground height 0, and the ground flag
    // is then cleared by hand to match.
    m.position.y = height_m;
    m.on_ground = false;
    return m;
}

const SceneWorld& demo_scene() {
    // A function-local static: the files are read on the first call only, and the reference stays
    // valid for the rest of the run. A loading failure is therefore reported only in the test that
    // calls first; later ones get the same stored scene.
    static const SceneWorld scene = [] {
        const std::filesystem::path root = CORVANE_DEMO_DIR;
        auto airport = load_apt_dat(root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat", "KSEA");
        EXPECT_TRUE(airport.has_value());
        // The tile is looked up by the first runway's coordinates, so without a runway there is
        // nothing to look up and the scene stays empty.
        if (!airport || airport->runways.empty()) return SceneWorld{};
        auto found = load_dsf_tile(root, airport->runways[0].lat_1, airport->runways[0].lon_1);
        EXPECT_TRUE(found.has_value());
        // Stays empty when the tile is not found; the scene is then built from the airport alone.
        std::optional<DsfTile> tile;
        if (found) tile = std::move(found->second);
        return SceneWorld::build(*airport, std::move(tile));
    }();
    return scene;
}

namespace {

// The keyboard's yoke rates: toward a held key, and back to the centre.
constexpr float kKeyRatePerS = 2.4f;
// At 1/60 s a frame moves an axis 0.04 toward a held key and about 0.053 back: full travel takes
// 25 frames out and 19 to the centre.
constexpr float kCentreRatePerS = 3.2f;
constexpr float kToeBrake = 0.9f;

// Moves the axis by one step without passing the target: from 0.98 toward 1 a step of 0.04 ends at
// 1, not 1.02. The centring rate applies only when the target is exactly 0, so swapping from one
// key to the opposite one runs at the key rate all the way.
void ease(float& axis, float target, float dt) {
    const float step = (target == 0.0f ? kCentreRatePerS : kKeyRatePerS) * dt;
    axis = axis < target ? std::min(axis + step, target) : std::max(axis - step, target);
}

}  // namespace

FrameFlight::FrameFlight() : model(demo_trainer()), controls(start_controls()) { restart(); }

// Reuses the loaded model, so the aircraft file is not parsed again. The store is not cleared.
void FrameFlight::restart(float speed_mps) {
    const SceneWorld& scene = demo_scene();
    Vec3 start{};
    float heading = 0.0f;
    if (!scene.runways.empty()) {
        const SceneRunway& r = scene.runways.front();
        const Vec3 d = normalize_or_zero(r.end_2 - r.end_1);
        start = r.end_1 + d * kStartAlongRunwayM;
        heading = r.heading_rad;
    }
    model.place_on_ground(start, heading, scene.terrain_height(start.x, start.z));
    // The nose points along -z in body axes, so the speed is turned into world axes with the
    // orientation the placement has just set; it has to come after it.
    model.velocity = rotate(model.orientation, {0.0f, 0.0f, -speed_mps});
    // Read back from the placed model, so that the heading error starts at zero.
    runway_heading_deg = model.heading_deg;
    controls = start_controls();
    controls.parking_brake = 0.0f;
}

void FrameFlight::frame(const HeldKeys& keys) {
    // The axes move before the step, so a key takes effect in the very frame it is pressed. The
    // brakes below are not eased: they jump between 0 and 0.9.
    ease(controls.yoke_pitch, keys.pitch, kFrameS);
    ease(controls.yoke_roll, keys.roll, kFrameS);
    ease(controls.yoke_heading, keys.rudder, kFrameS);
    controls.left_brake = keys.brakes ? kToeBrake : 0.0f;
    controls.right_brake = controls.left_brake;
    const SceneWorld& scene = demo_scene();
    model.ground_height = scene.terrain_height(model.position.x, model.position.z);
    model.ground_paved = scene.paved_at(model.position.x, model.position.z);
    model.step(kFrameS, controls, scene.field_elevation_m, store);
}

float FrameFlight::heading_error_deg() const {
    // The remainder takes the short way round north: 2 minus 358 is -356, which becomes 4 degrees.
    return std::remainder(model.heading_deg - runway_heading_deg, 360.0f);
}

float FrameFlight::speed_mps() const { return std::hypot(model.velocity.x, model.velocity.z); }

bool FrameFlight::on_its_wheels() const {
    bool wheels = model.on_ground;
    // Every leg has to be loaded, so one wheel in the air is enough to make this false.
    for (const GearLeg& g : model.gear_legs) wheels = wheels && g.compression_m > 0.0f;
    for (const AirframeContact& a : model.airframe_contacts) wheels = wheels && a.compression_m == 0.0f;
    return wheels;
}

namespace {

// One flying surface tapering to 0.8 of its root chord, for example 1.5 m to 1.2 m. The control
// flags start all false; a caller that replaces a list must give it one entry for each of the
// `els` elements.
AcfWingSegment segment(std::size_t index, float x, float y, float z, float semi, float chord, float dihedral,
                       float side, std::size_t els) {
    AcfWingSegment s;
    s.index = index;
    s.element_count = els;
    s.position = {x, y, z};
    s.root_chord_m = chord;
    s.tip_chord_m = chord * 0.8f;
    s.semi_length_m = semi;
    s.dihedral = dihedral;
    s.right_mult = side;
    s.incidence.assign(els, 1.0f);
    s.aileron.assign(els, false);
    s.elevator.assign(els, false);
    s.rudder.assign(els, false);
    s.flap.assign(els, false);
    return s;
}

}  // namespace

AcfAircraft simple_aircraft(EngineKind kind, std::size_t engines) {
    AcfAircraft a;
    a.name = "Test Aircraft";
    a.engine_kind = kind;
    a.engine_count = engines;
    a.cg = {0.0f, 0.0f, 0.0f};
    // The count keeps the number asked for, but at most 8 engine entries are made: asking for 10
    // leaves a count of 10 with 8 entries.
    for (std::size_t i = 0; i < std::min<std::size_t>(engines, 8); ++i) {
        AcfEngine e;
        e.index = i;
        a.engines.push_back(e);  // no position: default placement
    }
    a.tanks = {AcfTank{0, 0.5f, -2.0f, 0.0f, 0.0f}, AcfTank{1, 0.5f, 2.0f, 0.0f, 0.0f}};
    for (float side : {-1.0f, 1.0f}) {
        auto w = segment(side < 0 ? 8 : 9, 0.5f * side, 0.5f, 0.0f, 5.0f, 1.5f, 2.0f, side, 5);
        // Five flags for the five elements: two with flaps, one plain, two with ailerons.
        w.flap = {true, true, false, false, false};
        w.aileron = {false, false, false, true, true};
        a.wings.push_back(w);
    }
    for (float side : {-1.0f, 1.0f}) {
        auto t = segment(side < 0 ? 10 : 11, 0.2f * side, 0.3f, 5.0f, 1.8f, 1.0f, 0.0f, side, 2);
        t.elevator = {true, true};
        a.wings.push_back(t);
    }
    // A dihedral of 90 degrees stands the segment upright, which makes it the fin.
    auto fin = segment(12, 0.0f, 0.5f, 5.2f, 1.5f, 1.1f, 90.0f, 1.0f, 2);
    fin.rudder = {true, true};
    a.wings.push_back(fin);
    const auto leg = [](std::size_t i, float x, float z, float steer, bool brakes) {
        AcfGearLeg g;
        g.index = i;
        g.position = {x, -0.6f, z};
        g.leg_length_m = 0.5f;
        g.tire_radius_m = 0.2f;
        g.steer_lo_speed = steer;
        g.brakes = brakes;
        return g;
    };
    // Forward is -z, so leg 0 is the nose leg, steered and unbraked, ahead of the centre of
    // gravity at the origin; the two braked main legs stand behind it.
    a.gear = {leg(0, 0.0f, -1.5f, 25.0f, false), leg(1, -1.2f, 0.5f, 0.0f, true), leg(2, 1.2f, 0.5f, 0.0f, true)};
    return a;
}

SubStep sub_step_for(const FlightModel& m, const ControlInputs& copy, float h_s, bool last) {
    SubStep s;
    s.length_s = h_s;
    s.records_force_vectors = last;
    s.atmosphere = isa_atmosphere(m.position.y);
    // 1.225 kg/m³ is the standard sea-level density, so the ratio is 1 at height 0. The model's
    // height counts as height above sea level here, with no field elevation added.
    s.density_ratio = s.atmosphere.density_kgm3 / 1.225f;
    s.speed_of_sound_mps = std::max(s.atmosphere.speed_of_sound_mps, 250.0f);
    s.air_velocity_body_mps = rotate_inverse(m.orientation, m.velocity);
    s.airspeed_mps = length(s.air_velocity_body_mps);
    s.mach = s.airspeed_mps / s.speed_of_sound_mps;
    // The sum is limited, not its parts: full yoke with 0.05 of trim still gives 1.
    s.pitch_command = std::clamp(copy.yoke_pitch + copy.elevator_trim, -1.0f, 1.0f);
    return s;
}

DemoGroundFlight::DemoGroundFlight(const std::filesystem::path& file, const Vec3& point, float heading_rad) {
    auto parsed = load_acf(file);
    EXPECT_TRUE(parsed.has_value()) << file;
    if (parsed) acf = *parsed;
    // Built from the stored aircraft, which stays at its defaults when the file did not parse.
    model = FlightModel(acf, CORVANE_DEMO_DIR, file.parent_path());
    model.weather.wind_speed_mps = 0.0f;
    model.place_on_ground(point, heading_rad, demo_scene().terrain_height(point.x, point.z));
    controls = start_controls();
}

void DemoGroundFlight::step(float dt_s) {
    const SceneWorld& scene = demo_scene();
    model.ground_height = scene.terrain_height(model.position.x, model.position.z);
    model.ground_paved = scene.paved_at(model.position.x, model.position.z);
    model.step(dt_s, controls, scene.field_elevation_m, store);
}

float DemoGroundFlight::speed_mps() const { return std::hypot(model.velocity.x, model.velocity.z); }

// The nose is along -z, hence the sign: rolling backwards gives a negative speed.
float DemoGroundFlight::forward_mps() const { return -rotate_inverse(model.orientation, model.velocity).z; }

bool DemoGroundFlight::on_its_wheels() const {
    // One loaded leg is enough here, unlike FrameFlight, which wants all of them.
    const bool legs = std::any_of(model.gear_legs.begin(), model.gear_legs.end(),
                                  [](const GearLeg& g) { return g.compression_m > 0.0f; });
    const bool airframe = std::any_of(model.airframe_contacts.begin(), model.airframe_contacts.end(),
                                      [](const AirframeContact& a) { return a.compression_m > 0.0f; });
    return model.on_ground && legs && !airframe;
}

GroundPlace runway_start_place() {
    const SceneWorld& scene = demo_scene();
    if (scene.runways.empty()) return {"runway", {}, 0.0f};
    const SceneRunway& r = scene.runways.front();
    // The same point FrameFlight::restart uses. If the runway's ends coincide, the direction is
    // zero and the place is the end itself.
    return {"runway", r.end_1 + normalize_or_zero(r.end_2 - r.end_1) * kStartAlongRunwayM, r.heading_rad};
}

GroundPlace first_gate_place() {
    const SceneWorld& scene = demo_scene();
    if (scene.start_locations.empty()) return {"gate", {}, 0.0f};
    const SceneStartLocation& g = scene.start_locations.front();
    return {"gate", g.position, g.heading_rad};
}

}  // namespace corvane::test
