// Numbers that reach the flight model from outside (the aircraft file, the
// application's writes, snapshots) never leave it or its datarefs non-finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/formats/acf.hpp"
#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/text.hpp"
#include "fdm_fixtures.hpp"

using namespace corvane;

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// The step length of these flights: the longest the step takes, so a
// simulated second is 20 steps.
constexpr float kLongStep = FlightModel::kMaxStepS;
constexpr int kStepsPerSecond = 20;

ControlInputs takeoff_controls() {
    ControlInputs c;
    c.mixture = 1.0f;
    c.throttle = 1.0f;
    c.yoke_pitch = 0.2f;
    c.flap_request = 0.3f;
    c.gear_down = true;
    return c;
}

// The first published value or state member that is not finite, or "".
std::string first_non_finite(const FlightModel& m, const DatarefMap& store) {
    for (const DatarefEntry& e : store.iter())
        if (!std::isfinite(e.value)) return e.name;
    if (!is_finite(m.position) || !is_finite(m.velocity) || !is_finite(m.orientation) || !is_finite(m.angular_rate))
        return "motion state";
    if (!std::isfinite(m.mass_kg) || !std::isfinite(m.fuel_kg)) return "mass";
    return "";
}

// Flies `seconds` simulated seconds; returns what first became non-finite,
// or "".
std::string fly(FlightModel& m, int seconds, const std::function<void(FlightModel&)>& before_each_step = {}) {
    DatarefMap store;
    const ControlInputs c = takeoff_controls();
    for (int i = 0; i < seconds * kStepsPerSecond; ++i) {
        if (before_each_step) before_each_step(m);
        m.step(kLongStep, c, test::kDemoFieldElevationM, store);
        if (std::string bad = first_non_finite(m, store); !bad.empty()) return bad + " at step " + std::to_string(i);
    }
    return "";
}

// Every number construction derives from the aircraft: two models with the
// same fingerprint fly the same (the step is deterministic).
std::vector<float> fingerprint(const FlightModel& m) {
    std::vector<float> f = {m.mass_kg,      m.dry_mass_kg,   m.fuel_capacity_kg, m.fuel_kg,      m.inertia.x,
                            m.inertia.y,    m.inertia.z,     m.cg.x,             m.cg.y,         m.cg.z,
                            m.vne_kt,       m.vfe_kt,        m.mmo,              m.max_power_w,  m.max_thrust_lbf,
                            m.reverse_ratio, m.prop_max_rpm, m.gear_depth,       m.span_m,       m.aspect_ratio,
                            m.position.y,   static_cast<float>(m.engine_kind), static_cast<float>(m.unpowered)};
    for (const WingElement& e : m.wing_elements)
        f.insert(f.end(), {e.position.x, e.position.y, e.position.z, e.normal.x, e.normal.y, e.area_m2, e.chord_m,
                           e.incidence_deg, e.side, e.span_fraction, static_cast<float>(e.root_airfoil),
                           static_cast<float>(e.tip_airfoil), static_cast<float>(e.aileron + 2 * e.elevator +
                                                                                 4 * e.rudder + 8 * e.flap)});
    for (const GearLeg& g : m.gear_legs)
        f.insert(f.end(), {g.contact.x, g.contact.y, g.contact.z, g.tire_radius_m, g.spring_n_per_m,
                           g.damper_ns_per_m, g.max_steer_deg, static_cast<float>(g.brakes)});
    for (const EngineState& e : m.engines)
        f.insert(f.end(), {e.position.x, e.position.y, e.position.z, e.prop_diameter_m, e.prop_direction});
    for (const FuelTank& t : m.tanks) f.insert(f.end(), {t.capacity_kg, t.fuel_kg, t.position.x, t.position.y, t.position.z});
    return f;
}

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

namespace {

// The demo trainer's property lines whose value is a number.
struct NumericLine {
    std::size_t value_at = 0;
    std::size_t value_len = 0;
    std::string key;
};

std::vector<NumericLine> numeric_lines(const std::string& text) {
    std::vector<NumericLine> numeric;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        if (line.starts_with("P ")) {
            const std::size_t space = line.find(' ', 2);
            if (space != std::string_view::npos && parse_f32(line.substr(space + 1)))
                numeric.push_back({at + space + 1, line.size() - space - 1, std::string(line.substr(2, space - 2))});
        }
        at = end + 1;
    }
    return numeric;
}

// The part of the aircraft a key describes; each part is a test of its own,
// so the parts fly side by side.
enum class KeyGroup { AircraftAndEngine, LeftWing, RightWing, Tailplane, Fin, GearAndObjects };

KeyGroup group_of(std::string_view key) {
    if (key.starts_with("_gear/") || key.starts_with("_obja/")) return KeyGroup::GearAndObjects;
    for (const std::string_view part : {"_wing/", "_part/"}) {
        if (!key.starts_with(part)) continue;
        const std::string_view rest = key.substr(part.size());
        const auto index = parse_u64(rest.substr(0, rest.find('/')));
        if (index && *index >= 12) return KeyGroup::Fin;
        if (index && *index >= 10) return KeyGroup::Tailplane;
        if (index && *index == 9) return KeyGroup::RightWing;
        if (index && *index == 8) return KeyGroup::LeftWing;
    }
    return KeyGroup::AircraftAndEngine;
}

class EveryNumericKeyOfTheTrainer : public testing::TestWithParam<KeyGroup> {};

}  // namespace

// Each numeric key of the group as nan, inf, -inf and 1e30 in turn: the
// model builds with finite numbers and flies ten seconds with every published
// value finite.
TEST_P(EveryNumericKeyOfTheTrainer, AsNanInfOrHugeLeavesTheModelFinite) {
    const std::string text = read_text(test::demo_trainer_dir() / "Cessna_172SP.acf");
    ASSERT_FALSE(text.empty());
    std::vector<NumericLine> lines = numeric_lines(text);
    ASSERT_GT(lines.size(), 100u);
    std::erase_if(lines, [](const NumericLine& l) { return group_of(l.key) != GetParam(); });
    ASSERT_FALSE(lines.empty());

    // A parse already built is not built again and a model already flown is
    // not flown again (construction and the step are deterministic): keys the
    // model does not read, and the words that all give the key's default, add
    // no flight. The raw property texts, which the model never reads, are left
    // out of the comparison. Each patch is compared with the unpatched file
    // and with the other words on its own line, where equal parses come from.
    const auto without_texts = [](AcfAircraft a) {
        a.properties.clear();
        return a;
    };
    const auto unpatched = parse_acf(text);
    ASSERT_TRUE(unpatched);
    const AcfAircraft unpatched_parse = without_texts(*unpatched);
    std::vector<std::vector<float>> flown;
    for (const NumericLine& l : lines) {
        std::vector<AcfAircraft> built = {unpatched_parse};
        for (const char* word : {"nan", "inf", "-inf", "1e30"}) {
            std::string patched = text;
            patched.replace(l.value_at, l.value_len, word);
            const auto acf = parse_acf(patched);
            ASSERT_TRUE(acf) << l.key;
            AcfAircraft parse = without_texts(*acf);
            if (std::find(built.begin(), built.end(), parse) != built.end()) continue;
            built.push_back(std::move(parse));
            FlightModel m(*acf, CORVANE_DEMO_DIR, test::demo_trainer_dir());
            m.place_on_ground({}, 0.3f, 0.0f);
            std::vector<float> print = fingerprint(m);
            ASSERT_EQ(first_non_finite(m, DatarefMap{}), "") << l.key << " = " << word;
            for (const float v : print) ASSERT_TRUE(std::isfinite(v)) << l.key << " = " << word;
            if (std::find(flown.begin(), flown.end(), print) != flown.end()) continue;
            flown.push_back(std::move(print));
            EXPECT_EQ(fly(m, 10), "") << l.key << " = " << word;
        }
    }
}

namespace {

const char* name_of(KeyGroup group) {
    switch (group) {
        case KeyGroup::AircraftAndEngine: return "AircraftAndEngine";
        case KeyGroup::LeftWing: return "LeftWing";
        case KeyGroup::RightWing: return "RightWing";
        case KeyGroup::Tailplane: return "Tailplane";
        case KeyGroup::Fin: return "Fin";
        case KeyGroup::GearAndObjects: return "GearAndObjects";
    }
    return "Unknown";
}

void PrintTo(KeyGroup group, std::ostream* os) { *os << name_of(group); }

std::string group_name(const testing::TestParamInfo<KeyGroup>& info) { return name_of(info.param); }

}  // namespace

INSTANTIATE_TEST_SUITE_P(Parts, EveryNumericKeyOfTheTrainer,
                         testing::Values(KeyGroup::AircraftAndEngine, KeyGroup::LeftWing, KeyGroup::RightWing,
                                         KeyGroup::Tailplane, KeyGroup::Fin, KeyGroup::GearAndObjects),
                         group_name);

// The comparison above leaves the raw property texts out: the model built
// from a parse without them is the same model.
TEST(OutsideValues, TheModelNeverReadsTheRawPropertyTexts) {
    AcfAircraft acf = test::demo_trainer_acf();
    ASSERT_FALSE(acf.properties.empty());
    const FlightModel with_texts(acf, CORVANE_DEMO_DIR, test::demo_trainer_dir());
    acf.properties.clear();
    const FlightModel without_texts(acf, CORVANE_DEMO_DIR, test::demo_trainer_dir());
    EXPECT_EQ(fingerprint(with_texts), fingerprint(without_texts));
}

TEST(OutsideValues, WrittenBetweenStepsThroughThePublicMembers) {
    using Write = std::function<void(FlightModel&, float)>;
    struct Case {
        const char* what;
        Write write;
    };
    const Case cases[] = {
        {"wind speed", [](FlightModel& m, float v) { m.weather.wind_speed_mps = v; }},
        {"wind direction", [](FlightModel& m, float v) { m.weather.wind_from_deg = v; }},
        {"turbulence", [](FlightModel& m, float v) { m.weather.turbulence = v; }},
        {"thermals", [](FlightModel& m, float v) { m.weather.thermal_strength = v; }},
        {"windshear", [](FlightModel& m, float v) { m.weather.windshear_intensity = v; }},
        {"ground height", [](FlightModel& m, float v) { m.ground_height = v; }},
        {"heading target",
         [](FlightModel& m, float v) {
             m.ap_master = true;
             m.ap_heading_deg = v;
         }},
        {"altitude target",
         [](FlightModel& m, float v) {
             m.ap_master = true;
             m.ap_altitude_ft = v;
         }},
        {"track and course",
         [](FlightModel& m, float v) {
             m.ap_master = true;
             m.ap_nav_mode = true;
             m.desired_track_deg = v;
             m.ils_course_deg = v;
         }},
        {"vertical speed target",
         [](FlightModel& m, float v) {
             m.ap_master = true;
             m.ap_vs_mode = true;
             m.ap_vs_fpm = v;
         }},
        {"speed targets",
         [](FlightModel& m, float v) {
             m.autothrottle = true;
             m.ap_ias_kt = v;
             m.ap_mach = v;
         }},
        {"ILS deviations",
         [](FlightModel& m, float v) {
             m.ap_master = true;
             m.ap_approach = true;
             m.loc_dev = v;
             m.gs_dev = v;
             m.centreline_offset_m = v;
         }},
        {"payload", [](FlightModel& m, float v) { m.payload_kg = v; }},
        {"fuel", [](FlightModel& m, float v) { m.fuel_kg = v; }},
        {"loading CG offset", [](FlightModel& m, float v) { m.cg_offset_m = v; }},
        {"position", [](FlightModel& m, float v) { m.position.x = v; }},
        {"velocity", [](FlightModel& m, float v) { m.velocity.y = v; }},
        {"orientation", [](FlightModel& m, float v) { m.orientation = Quat{v, 0.0f, 0.0f, 0.0f}; }},
    };
    // A value written between two steps reaches the model at the next step,
    // which screens it: any harm shows within the first steps, so two
    // simulated seconds are flown.
    constexpr int kSeconds = 2;
    FlightModel on_runway = test::demo_trainer();
    on_runway.place_on_ground({}, 0.3f, 0.0f);
    FlightModel in_the_air = on_runway;
    in_the_air.on_ground = false;
    in_the_air.position.y = 600.0f;
    in_the_air.velocity = {0.0f, 0.0f, -50.0f};
    for (const Case& c : cases) {
        for (const float v : {kNan, kInf, -kInf, 1e30f, -1e30f}) {
            // Once on the runway, and every step in flight.
            FlightModel m = on_runway;
            c.write(m, v);
            EXPECT_EQ(fly(m, kSeconds), "") << c.what << " once = " << v;

            FlightModel air = in_the_air;
            EXPECT_EQ(fly(air, kSeconds, [&](FlightModel& f) { c.write(f, v); }), "")
                << c.what << " every step = " << v;
        }
    }
}

TEST(OutsideValues, NonFiniteKeepsTheLastFiniteValueAndAbsurdIsClamped) {
    FlightModel m = test::demo_trainer();
    m.place_on_ground({}, 0.3f, 0.0f);
    DatarefMap store;
    m.weather.wind_speed_mps = 7.0f;
    m.ground_height = 2.0f;
    m.step(kLongStep, takeoff_controls(), test::kDemoFieldElevationM, store);
    m.weather.wind_speed_mps = kNan;
    m.ground_height = -kInf;
    m.ap_heading_deg = 725.0f;
    m.payload_kg = -80.0f;
    m.fuel_kg = 1e30f;
    m.cg_offset_m = -1e30f;
    m.step(kLongStep, takeoff_controls(), test::kDemoFieldElevationM, store);
    EXPECT_EQ(m.cg_offset_m, -FlightModel::kMaxCgOffsetM);
    EXPECT_EQ(m.weather.wind_speed_mps, 7.0f);
    EXPECT_EQ(m.ground_height, 2.0f);
    EXPECT_FLOAT_EQ(m.ap_heading_deg, 5.0f);
    EXPECT_EQ(m.payload_kg, 0.0f);
    EXPECT_LE(m.fuel_kg, m.fuel_capacity_kg);
    m.weather.wind_speed_mps = 1e30f;
    m.step(kLongStep, takeoff_controls(), test::kDemoFieldElevationM, store);
    EXPECT_EQ(m.weather.wind_speed_mps, 45.0f);
}

TEST(OutsideValues, AircraftBuiltInCodeWithNonFiniteNumbers) {
    // An aircraft that never went through the reader: construction screens it.
    for (const float v : {kNan, kInf, -kInf, 1e30f, -1e30f}) {
        AcfAircraft a = test::simple_aircraft();
        a.empty_mass_kg = v;
        a.max_mass_kg = v;
        a.cg = {v, v, v};
        a.max_power_w = v;
        a.prop_rpm = v;
        a.wings[0].semi_length_m = v;
        a.wings[0].dihedral = v;
        a.gear[0].position = {v, v, v};
        a.gear[1].tire_radius_m = v;
        FlightModel m(a, {}, {});
        EXPECT_TRUE(std::isfinite(m.mass_kg) && m.mass_kg >= FlightModel::kMinMassKg) << v;
        EXPECT_TRUE(is_finite(m.inertia) && m.inertia.x > 0.0f) << v;
        EXPECT_TRUE(std::isfinite(m.span_m) && std::isfinite(m.aspect_ratio) && std::isfinite(m.gear_depth)) << v;
        m.place_on_ground({}, 0.0f, 0.0f);
        EXPECT_EQ(fly(m, 10), "") << v;
    }
}
