// What the radio stack, online network and systems windows work out besides
// drawing; see radio_systems.hpp.
#include "corvane/ui/radio_systems.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <imgui.h>

#include "corvane/app/airport_surroundings.hpp"
#include "corvane/formats/text.hpp"
#include "corvane/ui/widgets.hpp"

namespace corvane {

namespace {

constexpr std::array<std::string_view, 9> kAtcPhaseNames{
    "Idle (File Flight Plan)",    "Clearance Delivery",         "Ground (Taxi to Runway)",
    "Tower (Hold Short)",         "Tower (Cleared for Takeoff)", "Departure / Center",
    "Approach (Vectors for ILS)", "Tower (Cleared to Land)",    "Ground (Taxi to Gate)",
};

// The highest digit of a transponder code.
constexpr int kMaxSquawkDigit = 7;

// The four decimal digits of 0..9999, most significant first, and back.
using SquawkDigits = std::array<int, 4>;

SquawkDigits digits_of(int code) {
    SquawkDigits d{};
    for (int i = 3; i >= 0; --i) {
        d[static_cast<std::size_t>(i)] = code % 10;
        code /= 10;
    }
    return d;
}

int code_of(const SquawkDigits& d) {
    int code = 0;
    for (const int digit : d) code = code * 10 + digit;
    return code;
}

// Index of the first digit above 7, most significant first; 4 when none is.
std::size_t first_bad_digit(const SquawkDigits& d) {
    return static_cast<std::size_t>(std::find_if(d.begin(), d.end(), [](int x) { return x > kMaxSquawkDigit; }) -
                                    d.begin());
}

// The largest code with octal digits at or below `code`: from the first
// digit above 7 on, every digit becomes 7.
int octal_code_at_most(int code) {
    SquawkDigits d = digits_of(code);
    for (std::size_t i = first_bad_digit(d); i < d.size(); ++i) d[i] = kMaxSquawkDigit;
    return code_of(d);
}

// The smallest code with octal digits at or above `code`: the first digit
// above 7 and every digit after it become 0 and the digit before it goes up
// by one, carrying on while that makes an 8.
int octal_code_at_least(int code) {
    SquawkDigits d = digits_of(code);
    std::size_t i = first_bad_digit(d);
    if (i == d.size()) return code;
    for (std::size_t j = i; j < d.size(); ++j) d[j] = 0;
    while (i > 0) {
        --i;
        if (++d[i] <= kMaxSquawkDigit) return code_of(d);
        d[i] = 0;
    }
    return kMaxSquawk;  // past the last code
}

int digits_held(int code) {
    SquawkDigits d = digits_of(code);
    for (int& digit : d) digit = std::min(digit, kMaxSquawkDigit);
    return code_of(d);
}

}  // namespace

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

std::string_view atc_phase_name(std::uint8_t phase) {
    return phase < kAtcPhaseNames.size() ? kAtcPhaseNames[phase] : std::string_view();
}

std::string_view navaid_kind_name(NavaidKind kind) {
    switch (kind) {
    case NavaidKind::Ndb: return "NDB";
    case NavaidKind::Vor: return "VOR";
    case NavaidKind::Localizer: return "ILS";
    case NavaidKind::Glideslope: return "GS";
    case NavaidKind::Dme: return "DME";
    }
    return "";
}

// ---------------------------------------------------------------------------
// NAV1 receiver
// ---------------------------------------------------------------------------

const Navaid* nav1_station(std::span<const Navaid> navaids, float nav1_mhz) {
    const auto it = std::find_if(navaids.begin(), navaids.end(), [&](const Navaid& n) {
        return std::fabs(n.frequency - nav1_mhz) < kNav1CaptureMhz;
    });
    return it == navaids.end() ? nullptr : &*it;
}

std::string nav1_no_station_text(std::span<const Navaid> navaids) {
    constexpr std::string_view kNoStation = "NAV1: No station in range on tuned frequency";
    const Navaid* vor = nearest_vor(navaids);
    if (!vor) return std::string(kNoStation);
    return fmt::format("{} (try {:.2f} {} VOR)", kNoStation, vor->frequency, vor->ident);
}

CdiDeflection cdi_deflection(float bearing_deg, float obs_deg) {
    // Within ±180°; the remainder also ends where a loop of whole turns
    // would never end (an infinite angle).
    const float d = std::remainder(bearing_deg - obs_deg, 360.0f);
    if (!std::isfinite(d)) return {};
    CdiDeflection out;
    out.to = std::fabs(d) <= 90.0f;
    const float deviation_deg = out.to ? d : d > 0.0f ? 180.0f - d : -180.0f - d;
    out.dots = std::clamp(deviation_deg * kCdiDotsPerDegree, -kCdiFullScaleDots, kCdiFullScaleDots);
    return out;
}

std::optional<Nav1Reading> read_nav1(std::span<const Navaid> navaids, float nav1_mhz, float obs_deg,
                                     double aircraft_lat, double aircraft_lon) {
    const Navaid* station = nav1_station(navaids, nav1_mhz);
    if (!station) return std::nullopt;
    const GreatCircle path = great_circle(aircraft_lat, aircraft_lon, station->lat, station->lon);
    return Nav1Reading{station, path.distance_nm, path.bearing_deg, cdi_deflection(path.bearing_deg, obs_deg)};
}

// ---------------------------------------------------------------------------
// Transponder
// ---------------------------------------------------------------------------

std::uint16_t squawk_after_edit(int old_code, int new_code, bool typed) {
    const int code = std::clamp(new_code, 0, kMaxSquawk);
    int held = 0;
    if (typed)
        held = digits_held(code);
    else if (code > old_code)
        held = octal_code_at_least(code);
    else
        held = octal_code_at_most(code);
    return static_cast<std::uint16_t>(held);
}

// ---------------------------------------------------------------------------
// Message logs
// ---------------------------------------------------------------------------

void ui_log_lines(const char* id, std::span<const std::string_view> lines, float max_height_pt) {
    // As tall as the wrapped lines (a child without a border has no
    // padding), at least one point so that the toolkit does not take the
    // whole window's height.
    float height_pt = 0.0f;
    {
        UiFontScope small(UiTextStyle::Small);
        const float wrap_pt = ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ScrollbarSize;
        for (const std::string_view line : lines)
            height_pt += ImGui::CalcTextSize(line.data(), line.data() + line.size(), false, wrap_pt).y +
                         ImGui::GetStyle().ItemSpacing.y;
    }
    ImGui::BeginChild(id, ImVec2(0.0f, std::clamp(height_pt, 1.0f, max_height_pt)));
    for (const std::string_view line : lines) ui_text_wrapped(line, UiTextStyle::Small);
    ImGui::EndChild();
}

// ---------------------------------------------------------------------------
// Online network
// ---------------------------------------------------------------------------

FsdFlightPlan online_flight_plan(const App& app) {
    FsdFlightPlan plan;
    plan.callsign = app.profile.callsign;
    plan.aircraft_type = app.profile.vatsim_aircraft_icao;
    plan.departure = app.scene.icao;
    plan.destination = app.fp_destination;
    plan.route = app.fp_route;
    plan.remarks = "/V/ Corvane";
    plan.cruise_altitude_ft = 35000;
    plan.true_airspeed_kt = 450;
    return plan;
}

std::optional<std::string> take_transmit_text(std::string& field) {
    if (std::all_of(field.begin(), field.end(), is_ascii_space)) return std::nullopt;
    return std::exchange(field, std::string());
}

// ---------------------------------------------------------------------------
// Autopilot modes
// ---------------------------------------------------------------------------

bool ui_autopilot_mode_checkbox(const char* label, bool& mode, bool needs_master, const FlightModel& fm,
                                DisplayText& status_text) {
    if (!ui_checkbox(label, mode)) return false;
    if (mode && needs_master && !fm.ap_master) status_text = kAutopilotMasterOff;
    return true;
}

}  // namespace corvane
