#include "fdm_fixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvane::test {

std::filesystem::path demo_trainer_dir() {
    return std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft" / "General Aviation" / "Cessna 172SP";
}

AcfAircraft demo_trainer_acf() {
    auto acf = load_acf(demo_trainer_dir() / "Cessna_172SP.acf");
    EXPECT_TRUE(acf.has_value()) << (acf ? "" : acf.error().message());
    return acf ? *acf : AcfAircraft{};
}

FlightModel demo_trainer() { return FlightModel(demo_trainer_acf(), CORVANE_DEMO_DIR, demo_trainer_dir()); }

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

namespace {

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
    for (std::size_t i = 0; i < std::min<std::size_t>(engines, 8); ++i) {
        AcfEngine e;
        e.index = i;
        a.engines.push_back(e);  // no position: default placement
    }
    a.tanks = {AcfTank{0, 0.5f, -2.0f, 0.0f, 0.0f}, AcfTank{1, 0.5f, 2.0f, 0.0f, 0.0f}};
    for (float side : {-1.0f, 1.0f}) {
        auto w = segment(side < 0 ? 8 : 9, 0.5f * side, 0.5f, 0.0f, 5.0f, 1.5f, 2.0f, side, 5);
        w.flap = {true, true, false, false, false};
        w.aileron = {false, false, false, true, true};
        a.wings.push_back(w);
    }
    for (float side : {-1.0f, 1.0f}) {
        auto t = segment(side < 0 ? 10 : 11, 0.2f * side, 0.3f, 5.0f, 1.8f, 1.0f, 0.0f, side, 2);
        t.elevator = {true, true};
        a.wings.push_back(t);
    }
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
    a.gear = {leg(0, 0.0f, -1.5f, 25.0f, false), leg(1, -1.2f, 0.5f, 0.0f, true), leg(2, 1.2f, 0.5f, 0.0f, true)};
    return a;
}

SubStep sub_step_for(const FlightModel& m, const ControlInputs& copy, float h_s, bool last) {
    SubStep s;
    s.length_s = h_s;
    s.records_force_vectors = last;
    s.atmosphere = isa_atmosphere(m.position.y);
    s.density_ratio = s.atmosphere.density_kgm3 / 1.225f;
    s.speed_of_sound_mps = std::max(s.atmosphere.speed_of_sound_mps, 250.0f);
    s.air_velocity_body_mps = rotate_inverse(m.orientation, m.velocity);
    s.airspeed_mps = length(s.air_velocity_body_mps);
    s.mach = s.airspeed_mps / s.speed_of_sound_mps;
    s.pitch_command = std::clamp(copy.yoke_pitch + copy.elevator_trim, -1.0f, 1.0f);
    return s;
}

}  // namespace corvane::test
