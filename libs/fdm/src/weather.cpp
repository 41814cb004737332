/*
 * Turns the text of a METAR report into wind, visibility, turbulence and precipitation values. The
 * report is split into words and each word goes to the first branch whose pattern it fits, so the
 * order of the branches matters. Wind, visibility and turbulence are written as their words are
 * read, while precipitation is gathered in a local and stored at the end. Words that fit no branch
 * are skipped; if nothing was recognised, the result is a failure instead of the summary text.
 */
#include "corvane/fdm/weather.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {


// A number in decimal notation (sign, digits, point, exponent). The words
// inf and nan are not numbers in a METAR.
std::optional<float> read_number(std::string_view s) {
    for (char c : s) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter && c != 'e' && c != 'E') return std::nullopt;
    }
    return parse_f32(s);
}

// The wind group is cut at fixed byte offsets, which match character positions only in ASCII text.
bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool all_digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Result<std::string> WeatherState::apply_metar(std::string_view metar) {
    const auto tokens = split_words(metar);
    if (tokens.empty()) return fail("Empty METAR string");

    float precip = 0.0f;
    bool recognised = false;
    for (const std::string_view tok : tokens) {
        if (tok.size() >= 2 && tok.ends_with("KT") && is_ascii(tok)) {
            const std::string_view body = tok.substr(0, tok.size() - 2);
            if (body.size() < 5) continue;
            const std::string_view dir = body.substr(0, 3);
            if (dir == "VRB") {
                wind_from_deg = 210.0f;
            } else if (const auto d = read_number(dir)) {
                // fmod keeps the sign of its argument, so a negative direction is lifted by a full
                // turn; 360 becomes 0.
                float r = std::fmod(*d, 360.0f);
                if (r < 0.0f) r += 360.0f;
                wind_from_deg = r;
            }
            const std::string_view rest = body.substr(3);
            const std::size_t g = rest.find('G');
            if (g != std::string_view::npos) {
                if (const auto kt = read_number(rest.substr(0, g))) {
                    wind_speed_mps = std::clamp(*kt * kMpsPerKnot, 0.0f, kMaxWindMps);
                    recognised = true;
                }
                if (const auto gust = read_number(rest.substr(g + 1))) {
                    // For 27015G25KT the spread is 25 − 15 = 10 kt, giving 10 / 18 ≈ 0.56; a small
                    // spread still yields 0.15.
                    const float spread = std::max(*gust - wind_speed_mps / kMpsPerKnot, 0.0f);
                    turbulence = std::min(std::max(spread / 18.0f, 0.15f), 1.0f);
                }
            } else if (const auto kt = read_number(rest)) {
                wind_speed_mps = std::clamp(*kt * kMpsPerKnot, 0.0f, kMaxWindMps);
                // Without gusts 15 kt gives 0.375, and from 20 kt up the value stays at 0.5.
                turbulence = std::clamp(*kt / 40.0f, 0.0f, 0.5f);
                recognised = true;
            }
        } else if (tok.ends_with("SM")) {
            if (const auto miles = read_number(tok.substr(0, tok.size() - 2))) {
                visibility_m = std::clamp(*miles * 1609.34f, 400.0f, 35000.0f);
                recognised = true;
            }
        } else if (tok.size() == 4 && all_digits(tok)) {
            const float metres = static_cast<float>(*parse_u32(tok));
            if (metres >= 100.0f) {
                visibility_m = std::clamp(metres, 400.0f, 35000.0f);
                recognised = true;
            }
        } else if (contains(tok, "TS") ||
                   (tok.size() >= 3 && (tok.starts_with("+RA") || tok.starts_with("+SN")))) {
            // Tested before plain rain and snow, so -TSRA counts as a storm and not as light rain.
            precip = std::max(precip, 0.95f);
            turbulence = std::max(turbulence, 0.75f);
            recognised = true;
        } else if (contains(tok, "RA") || contains(tok, "SN") || contains(tok, "DZ")) {
            precip = std::max(precip, tok.starts_with("-") ? 0.4f : 0.72f);
            recognised = true;
        } else if (tok == "CLR" || tok == "SKC" || tok == "CAVOK") {
            visibility_m = 30000.0f;
            precip = 0.0f;
            recognised = true;
        }
    }
    if (!recognised) return fail("No valid METAR weather tokens recognized");
    // Stored on every success, so a report with no rain or snow word clears earlier precipitation.
    precipitation = precip;
    return fmt::format("METAR applied: wind {:03.0f}°/{:.0f}kt, vis {:.0f}m, precip {:.0f}%, turb {:.0f}%", wind_from_deg,
                       wind_speed_mps * kKnotsPerMps, visibility_m, precipitation * 100.0f, turbulence * 100.0f);
}

}  // namespace corvane
