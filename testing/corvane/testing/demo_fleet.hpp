#pragma once
// The demo tree's aircraft as the fleet tests take them: every aircraft
// file of the bundled tree with what kind of flying applies to it. The
// powered fixed-wing aircraft trim with their throttle; the glider, the
// rocket planes and the helicopter are rows of their own.
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::test {

enum class FleetKind {
    Powered,     // engines with a throttle, fixed wing
    Glider,      // no engine: it glides
    Rocket,      // rocket engines: idle thrust, flown as a near glide
    Rotorcraft,  // a rotor carries it: no wing to trim
};

struct FleetAircraft {
    const char* name;  // test name
    const char* file;  // relative to the demo root
    FleetKind kind;

    std::filesystem::path path() const { return std::filesystem::path(CORVANE_DEMO_DIR) / file; }
};

inline const std::vector<FleetAircraft>& demo_fleet() {
    static const std::vector<FleetAircraft> fleet = {
        {"Trainer", "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf", FleetKind::Powered},
        {"Columbia", "Aircraft/General Aviation/Columbia-400/c400.acf", FleetKind::Powered},
        {"L5", "Aircraft/General Aviation/StinsonL5/L5.acf", FleetKind::Powered},
        {"KingAir", "Aircraft/General Aviation/KingAir C90B/KingAirC90B.acf", FleetKind::Powered},
        {"P180", "Aircraft/General Aviation/P180 Avanti Ferrari Team/avanti.acf", FleetKind::Powered},
        {"Baron", "Aircraft/General Aviation/Baron B58/Baron_58.acf", FleetKind::Powered},
        {"Vjet", "Aircraft/General Aviation/Cirrus TheJet/c4.acf", FleetKind::Powered},
        {"C130", "Aircraft/Heavy Metal/C-130/C-130.acf", FleetKind::Powered},
        {"CL415", "Aircraft/Seaplanes/Bombardier Canadair CL-415/CL415v8.acf", FleetKind::Powered},
        {"Wren", "Extra Aircraft/Corvane Designs/Corvane Wren/Corvane_Wren.acf", FleetKind::Powered},
        {"B737", "Aircraft/Heavy Metal/B737-800X/b738.acf", FleetKind::Powered},
        {"B747_400", "Aircraft/Heavy Metal/B747-400 United/747-400 United.acf", FleetKind::Powered},
        {"B747_100", "Aircraft/Heavy Metal/B747-100 NASA/B747-100 NASA.acf", FleetKind::Powered},
        {"B52", "Aircraft/Mega-Planes!/B-52G NASA/B-52G NASA.acf", FleetKind::Powered},
        {"SR71", "Aircraft/Mega-Planes!/SR-71 Blackbird-D21a/SR-71.ACF", FleetKind::Powered},
        {"F22", "Aircraft/Fighters/FA-22 Raptor/FA-22A.acf", FleetKind::Powered},
        {"Viggen", "Aircraft/Fighters/Viggen JA37/VIGGEN37.acf", FleetKind::Powered},
        {"F4", "Aircraft/Fighters/F-4 Phantom/F-4.acf", FleetKind::Powered},
        {"AV8B", "Aircraft/VTOL/Marines Sea Harrier/AV8B.acf", FleetKind::Powered},
        {"ASK21", "Aircraft/Gliders/ASK21/ASK21.acf", FleetKind::Glider},
        {"X15", "Aircraft/Zephras/X-15/X-15.ACF", FleetKind::Rocket},
        {"Orbiter", "Aircraft/Space Ships/Space Shuttle/Orbiter.acf", FleetKind::Rocket},
        {"Bell206", "Aircraft/Helicopters/Bell 206/Jetranger.acf", FleetKind::Rotorcraft},
    };
    return fleet;
}

// The fleet without its rotorcraft: the aircraft a wing flies.
inline std::vector<FleetAircraft> demo_fixed_wing_fleet() {
    std::vector<FleetAircraft> out;
    for (const FleetAircraft& a : demo_fleet())
        if (a.kind != FleetKind::Rotorcraft) out.push_back(a);
    return out;
}

// The powered fixed-wing aircraft: engines with a throttle, flown by the
// autopilot and landed by the coupled approach.
inline std::vector<FleetAircraft> demo_powered_fleet() {
    std::vector<FleetAircraft> out;
    for (const FleetAircraft& a : demo_fleet())
        if (a.kind == FleetKind::Powered) out.push_back(a);
    return out;
}

inline std::string fleet_test_name(const FleetAircraft& a) { return a.name; }

}  // namespace corvane::test
