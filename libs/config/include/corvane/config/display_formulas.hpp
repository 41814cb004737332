#pragma once
// Small pure formulas that the windows use to turn simulation values into
// texts, plot points and list selections, plus the CDU scratchpad.
//
// [SECTION] Texts: format_ete, format_min_sec, data_output_screen_rows
// [SECTION] Numbers and plots: isa_temperature, joystick_curve_points,
//           polar_preview_points, cg_offset_fraction
// [SECTION] Lists: filter_airports, CduScratchpad
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct AirportSelectState;

// ---------------------------------------------------------------------------
// [SECTION] Texts
// ---------------------------------------------------------------------------

// Time en route "MM:SS" for the GNS screen; minutes are capped at 99.
// "--:--" when the distance is not above 0 or the speed is below 5 kt.
std::string format_ete(float distance_nm, float ground_speed_kt);

// Replay transport time "MM:SS.s"; negative times show as 00:00.0.
std::string format_min_sec(float seconds);

// Flight values shown by the on-screen data output.
struct DataOutputValues {
    float frame_rate = 0.0f;  // frames per second
    float ias_kt = 0.0f;
    float tas_kt = 0.0f;
    float mach = 0.0f;
    float load_factor_g = 0.0f;
    float pitch_deg = 0.0f;
    float roll_deg = 0.0f;
    float heading_mag_deg = 0.0f;
    double latitude_deg = 0.0;
    double longitude_deg = 0.0;
    float alt_msl_ft = 0.0f;
    float alt_agl_ft = 0.0f;
    float n1_pct = 0.0f;
};

// The five rows of the on-screen data output, fixed-width for a monospaced
// font (trailing spaces kept).
std::array<std::string, 5> data_output_screen_rows(const DataOutputValues& v);

// ---------------------------------------------------------------------------
// [SECTION] Numbers and plots
// ---------------------------------------------------------------------------

// Standard-atmosphere temperature (°C) at a pressure altitude (ft) for a
// sea-level temperature (°C); constant above 36089 ft and below 0 ft.
float isa_temperature(float pressure_alt_ft, float sea_level_temp_c);

struct CurvePoint {
    float x = 0.0f;  // stick input -1..1
    float y = 0.0f;  // control output -1..1
};

// The joystick response plot: max(count, 2) + 1 points from x = -1 to +1.
// The dead zone is limited to 0..0.35 and the curve value to 0..2.5.
std::vector<CurvePoint> joystick_curve_points(float deadzone, float response_curve, std::size_t count);

struct PolarPoint {
    float alpha_deg = 0.0f;
    float cl = 0.0f;
    float cd = 0.0f;
};

// The airfoil inspector's synthetic preview polar: max(count, 4) + 1 points
// from -12° to +18° angle of attack.
std::vector<PolarPoint> polar_preview_points(std::size_t count);

// Horizontal position (0..1) of the centre of gravity on an envelope drawn
// from -12 in to +12 in.
float cg_offset_fraction(float cg_offset_in);

// ---------------------------------------------------------------------------
// [SECTION] Lists
// ---------------------------------------------------------------------------

// Indices of the airports whose ICAO code or name contains the trimmed
// search text (A-Z compared without case), in list order; an empty search
// keeps every airport.
std::vector<std::size_t> filter_airports(const AirportSelectState& state);

// The FMC CDU's scratchpad and shown page.
struct CduScratchpad {
    std::string text;
    bool changed = true;     // EXEC is armed; the CDU window clears it
    std::uint8_t page = 0;   // 0 route legs, 1 performance initialisation, 2 progress

    // Appends `s` (also an empty one) and arms EXEC.
    void append(std::string_view s);
};

}  // namespace corvane
