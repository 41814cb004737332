#pragma once
// Aircraft file reader (.acf, text form).
//
//   I                                  line 1: not examined
//   1100 Version                       line 2: first word is the version
//   P acf/_name Corvane Trainer        property lines: "P", a space, the key,
//   P _wing/8/_semilen_SEG 16.5        a space, the value (trimmed)
//   PANEL_3D_BEGIN ... PANEL_3D_END    an optional panel instrument block
//
// Every other line is ignored. Lengths are converted from feet to metres,
// masses from pounds to kilograms and power from horsepower to watts; every
// value has a default, so any file with the two header lines yields an
// aircraft.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corvane/formats/error.hpp"
#include "corvane/formats/panel_block.hpp"

namespace corvane {

// Engine family of the first engine: 0 piston, 1 turboprop, 2 jet, 3 rocket, 4 electric.
enum class EngineKind : std::uint8_t { Piston = 0, Turboprop = 1, Jet = 2, Rocket = 3, Electric = 4 };

struct AcfEngine {
    std::size_t index = 0;
    std::array<float, 3> position{};  // m
    float prop_radius_m = 0.94488f;   // 0.45..4.5
    float prop_direction = 1.0f;      // +1 or -1
    float blade_count = 2.0f;         // 2..8

    bool operator==(const AcfEngine&) const = default;
};

struct AcfTank {
    std::size_t index = 0;         // 0..8
    float ratio = 0.0f;            // fill ratio as written, above 0.001
    float lateral_m = 0.0f;
    float vertical_m = 0.0f;
    float longitudinal_m = 0.0f;

    bool operator==(const AcfTank&) const = default;
};

struct AcfWingSegment {
    std::size_t index = 0;         // 8 or more
    std::size_t element_count = 5; // 1..10
    std::array<float, 3> position{};  // m
    float root_chord_m = 1.2192f;
    float tip_chord_m = 0.9144f;
    float semi_length_m = 0.0f;
    float dihedral = 0.0f;         // as written (degrees)
    float sweep = 0.0f;            // as written (degrees)
    float incidence0 = 0.0f;       // as written (degrees)
    std::vector<float> incidence;  // one per element
    float right_mult = 1.0f;
    std::string root_airfoil;
    std::string tip_airfoil;
    std::vector<bool> aileron, elevator, rudder, flap;  // one flag per element

    bool operator==(const AcfWingSegment&) const = default;
};

// The aircraft file's gear types of a skid and of a single wheel; a leg of
// any other type above 0 stands on wheels too (side by side or in trucks).
inline constexpr std::int32_t kAcfSkidGearType = 1;
inline constexpr std::int32_t kAcfSingleWheelGearType = 2;

struct AcfGearLeg {
    std::size_t index = 0;
    std::int32_t gear_type = kAcfSingleWheelGearType;  // always above 0
    std::array<float, 3> position{0.0f, -0.4572f, 0.0f};  // m
    float leg_length_m = 0.6096f;
    float tire_radius_m = 0.1524f;
    float lat_e = 0.0f;
    float lon_e = 0.0f;
    float spring = 4000.0f;            // scon, as written
    float damping = 450.0f;            // damp, as written
    float steer_lo_speed = 0.0f;       // degrees, as written
    bool brakes = false;

    bool operator==(const AcfGearLeg&) const = default;
};

struct AcfAttachedObject {
    std::string file;                  // as written
    std::size_t index = 0;
    std::array<float, 3> position{};   // m
    float phi = 0.0f, theta = 0.0f, psi = 0.0f;  // as written (degrees)

    bool operator==(const AcfAttachedObject&) const = default;
};

struct AcfAircraft {
    std::string name = "Unnamed Aircraft";
    std::string description;
    std::uint32_t version = 1004;
    float empty_mass_kg = 780.63245f;
    float max_mass_kg = 1160.2893f;
    float max_fuel_kg = 158.75732f;
    std::array<float, 3> cg{0.0f, 0.09144f, 1.00584f};           // m; x always 0
    std::array<float, 3> pilot_eye{-0.24384f, 0.4572f, 1.0668f};  // m
    std::size_t engine_count = 1;
    EngineKind engine_kind = EngineKind::Piston;
    float max_power_w = 134225.98f;
    float max_thrust = 0.0f;          // the file's unit, never negative
    float max_reverse_ratio = 0.0f;   // 0..1
    float prop_rpm = 2550.0f;         // at least 1000
    float vne_kts = 170.0f;
    float vfe_kts = 110.0f;
    float vso_kts = 50.0f;
    float mmo = 0.45f;
    bool gear_retractable = false;
    bool prop_type_3_or_5 = false;
    bool afterburner = false;
    bool vectored_thrust = false;
    bool starts_on_water = false;
    bool unpowered = false;
    bool panel_has_negative_y = false;
    std::vector<AcfEngine> engines;             // at most 8
    std::vector<AcfTank> tanks;                 // 1..9 (2 defaults when the file has none)
    std::vector<AcfWingSegment> wings;          // ascending index
    std::vector<AcfGearLeg> gear;               // ascending index
    std::vector<AcfAttachedObject> attached_objects;
    std::vector<AcfPanelInstrument> panel_instruments;
    std::unordered_map<std::string, std::string> properties;

    bool operator==(const AcfAircraft&) const = default;
};

// Parses the text of an aircraft file. Error: InvalidFormat, "invalid .acf
// format", without the two header lines.
Result<AcfAircraft> parse_acf(std::string_view text);
// Reads the file and parses it. Error: Io, "failed to read .acf file: {}"
// with the system's message and error number ("No such file or directory
// (os error 2)"), the read rule's own text ("<path>: not a regular file",
// "<path>: larger than 8 MiB") or "stream did not contain valid UTF-8".
Result<AcfAircraft> load_acf(const std::filesystem::path& path);

// The debug text of a load_acf error: "InvalidFormat", or "Io(...)" with
// the input/output error's kind, code and message, as
// `Io(Os { code: 2, kind: NotFound, message: "No such file or directory" })`.
std::string acf_error_debug(const Error& error);

// The integer value of a property (optional sign, digits only, no overflow),
// or `fallback` when absent or unparsable.
std::int32_t acf_property(const std::unordered_map<std::string, std::string>& properties, std::string_view key,
                          std::int32_t fallback);

// Engine family from the file's engine type text (see EngineKind).
EngineKind parse_engine_kind(std::string_view text);

}  // namespace corvane
