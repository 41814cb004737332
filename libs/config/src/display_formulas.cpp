/*
 * Pure calculations behind what the displays show: times and data rows as text, sampled curves for
 * plots, a temperature, a slider fraction and the airport search. Inputs are mostly clamped first,
 * so odd settings still give something drawable. The curve functions return points in rising x
 * order, ready to be joined by lines. The one function here that changes state is the scratchpad's
 * append.
 */
#include "corvane/config/display_formulas.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "corvane/config/builtin_tables.hpp"
#include "corvane/formats/numeric.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

// Time to go as minutes and seconds: 10 nm at 120 kt is 10 / 120 * 3600 = 300 s, shown as 05:00.
// Below 5 kt, or with no distance left, dashes are shown, which also keeps a zero speed out of the
// division.
std::string format_ete(float distance_nm, float ground_speed_kt) {
    if (distance_nm <= 0.0f || ground_speed_kt < 5.0f) return "--:--";
    const std::uint32_t total = saturating_cast<std::uint32_t>(std::round(distance_nm / ground_speed_kt * 3600.0f));
    // Only the minutes are capped, to hold the field at two digits: 7000 s shows as 99:40.
    const std::uint32_t minutes = std::min<std::uint32_t>(total / 60, 99);
    return fmt::format("{:02}:{:02}", minutes, total % 60);
}

// For example, 125.5 s gives 2 minutes and a rest of 5.5, shown as 02:05.5. Negative times show as
// zero.
std::string format_min_sec(float seconds) {
    const float t = std::fmax(seconds, 0.0f);  // NaN shows as zero
    const std::uint32_t minutes = saturating_cast<std::uint32_t>(std::floor(t / 60.0f));
    const float rest = t - static_cast<float>(minutes) * 60.0f;
    return fmt::format("{:02}:{:04.1f}", minutes, rest);
}

// Widths are fixed so the columns stay aligned as values change. The frame time divides by at
// least 1, so a rate of 0 prints 1.0000.
std::array<std::string, 5> data_output_screen_rows(const DataOutputValues& v) {
    return {
        fmt::format("f-act  {:6.2f} /sec | f-sim  {:6.2f} /sec | frame {:6.4f} time", v.frame_rate,
                    std::max(v.frame_rate, 19.9f), 1.0f / std::max(v.frame_rate, 1.0f)),
        fmt::format("Vind   {:6.1f} kias | Vtrue  {:6.1f} ktas | Mach  {:6.3f}      ", v.ias_kt, v.tas_kt, v.mach),
        fmt::format("Gload  {:6.2f} norm | pitch  {:6.2f} deg  | roll  {:6.2f} deg ", v.load_factor_g, v.pitch_deg,
                    v.roll_deg),
        fmt::format("hding  {:6.1f} mag  | lat   {:8.4f} deg | lon  {:9.4f} deg", v.heading_mag_deg, v.latitude_deg,
                    v.longitude_deg),
        fmt::format("altmsl {:6.0f} ft   | altagl {:6.0f} ft   | N1    {:6.1f} %   ", v.alt_msl_ft, v.alt_agl_ft,
                    v.n1_pct),
    };
}

// Cools by 1.98 degrees per 1000 ft: 15 at sea level gives 15 - 19.8 = -4.8 at 10000 ft. Past
// 36089 ft the result stays constant, and below zero altitude it stays at the sea-level value.
float isa_temperature(float pressure_alt_ft, float sea_level_temp_c) {
    const float h = std::clamp(pressure_alt_ft, 0.0f, 36089.0f);
    return sea_level_temp_c - 1.98f * h / 1000.0f;
}

// Returns n + 1 points for x from -1 to 1, where n is `count` but at least 2.
std::vector<CurvePoint> joystick_curve_points(float deadzone, float response_curve, std::size_t count) {
    const std::size_t n = std::max<std::size_t>(count, 2);
    const float d = std::clamp(deadzone, 0.0f, 0.35f);
    const float e = std::clamp(response_curve, 0.0f, 2.5f);
    std::vector<CurvePoint> out;
    out.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n) * 2.0f - 1.0f;
        const float c = std::clamp(x, -1.0f, 1.0f);
        float y = 0.0f;
        if (std::fabs(c) > d) {
            // Travel beyond the dead zone is rescaled to 0..1, so the output starts from zero at
            // its edge without a jump and still reaches 1. With d = 0.1 and e = 1, x = 0.55 gives
            // u = 0.45 / 0.9 = 0.5 and y = 0.25.
            const float u = std::clamp((std::fabs(c) - d) / std::max(1.0f - d, 0.01f), 0.0f, 1.0f);
            y = std::copysign(std::pow(u, 1.0f + e), c);
        }
        out.push_back({x, y});
    }
    return out;
}

// Samples lift and drag over angles from -12 to 18 degrees, in at least 4 intervals.
std::vector<PolarPoint> polar_preview_points(std::size_t count) {
    const std::size_t n = std::max<std::size_t>(count, 4);
    std::vector<PolarPoint> out;
    out.reserve(n + 1);
    for (std::size_t i = 0; i <= n; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(n) * 30.0f - 12.0f;
        const float l = 0.105f * a + 0.24f;
        float cl = 0.0f;
        float cd = 0.008f + 0.00055f * (a - 1.5f) * (a - 1.5f);
        if (a > 13.5f) {
            const float s = 0.18f * (a - 13.5f);
            // Past 13.5 degrees lift falls off with the square of the excess, down to a floor of
            // 0.75. At 18, l = 2.13 and s = 0.81, so 2.13 - 1.44 = 0.69 is raised to 0.75.
            cl = std::max(l - 2.2f * s * s, 0.75f);
            cd += 0.032f * (a - 13.5f);
        } else {
            cl = std::clamp(l, -1.05f, 1.62f);
        }
        out.push_back({a, cl, cd});
    }
    return out;
}

// Maps -12..12 inches to 0..1, with 0 in the middle at 0.5.
float cg_offset_fraction(float cg_offset_in) { return std::clamp((cg_offset_in + 12.0f) / 24.0f, 0.0f, 1.0f); }

// Returns positions in state.airports, in list order, not copies; they lose their meaning once
// that list changes. A blank search matches every airport.
std::vector<std::size_t> filter_airports(const AirportSelectState& state) {
    const std::string query = to_lower_ascii(trim(state.search_text));
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < state.airports.size(); ++i) {
        const BuiltinAirport& a = state.airports[i];
        if (query.empty() || to_lower_ascii(a.icao).find(query) != std::string::npos ||
            to_lower_ascii(a.name).find(query) != std::string::npos)
            out.push_back(i);
    }
    return out;
}

// Sets `changed` even when `s` is empty.
void CduScratchpad::append(std::string_view s) {
    text.append(s);
    changed = true;
}

}  // namespace corvane
