#pragma once
// Row readers of the airport scan, on one trimmed line (reached by the
// reader's tests).
#include <optional>
#include <string>
#include <string_view>

#include "corvane/formats/apt_dat.hpp"

namespace corvane {

struct AptHeader {
    AptAirportKind kind = AptAirportKind::Land;
    float elevation_ft = 0.0f;
    std::string icao;
    std::string name;
};

// "1 <elevation> <word> <word> <ICAO> [name...]", or "16" or "17" in place
// of the "1"; nothing when malformed.
std::optional<AptHeader> parse_apt_header(std::string_view line);
// A row 100 with at least 20 words; nothing when malformed.
std::optional<AptRunway> parse_apt_runway(std::string_view line);

}  // namespace corvane
