#pragma once
// What the radio stack, online network and systems windows work out besides
// drawing (radio_stack.cpp, vatsim.cpp, systems.cpp): the names they show,
// the NAV1 receiver, the transponder's digits, the METAR presets, the
// message logs they list, the online window's flight plan and transmit
// rule, and the autopilot's mode check boxes. Pure except `ui_log_lines` and
// `ui_autopilot_mode_checkbox`, which draw.
//
// [SECTION] Names
// [SECTION] NAV1 receiver
// [SECTION] Transponder
// [SECTION] METAR presets
// [SECTION] Message logs
// [SECTION] Online network
// [SECTION] Autopilot modes
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/app/app.hpp"
#include "corvane/formats/navaids.hpp"
#include "corvane/net/fsd_client.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Names
// ---------------------------------------------------------------------------

// "Idle (File Flight Plan)" (0) .. "Ground (Taxi to Gate)" (8); "" for a
// code beyond 8.
std::string_view atc_phase_name(std::uint8_t phase);
// "NDB", "VOR", "ILS" (localizer), "GS" or "DME".
std::string_view navaid_kind_name(NavaidKind kind);

// ---------------------------------------------------------------------------
// [SECTION] NAV1 receiver
// ---------------------------------------------------------------------------

// A station is received when its stored frequency (kHz for an NDB, compared
// as it stands) differs from the tuned one by less than this, MHz.
inline constexpr float kNav1CaptureMhz = 0.03f;
// Course deviation: four degrees per dot, full scale two and a half dots.
inline constexpr float kCdiDotsPerDegree = 0.25f;
inline constexpr float kCdiFullScaleDots = 2.5f;

// The receiver searches every navaid in range of the airport (the App's
// nav_stations, nearest first), whatever kind crowds the nearest ones.

// The first navaid of the list (nearest first) received on `nav1_mhz`; null
// when none is.
const Navaid* nav1_station(std::span<const Navaid> navaids, float nav1_mhz);

// What NAV1 shows with no station on its frequency: "NAV1: No station in
// range on tuned frequency", with "(try {:.2f} {} VOR)" for the nearest VOR
// in range when there is one.
std::string nav1_no_station_text(std::span<const Navaid> navaids);

// The course deviation indicator for a station at `bearing_deg` from the
// aircraft with the course selector at `obs_deg`: TO while the station lies
// within 90° of the selected course, else FROM, with the deviation measured
// from the reciprocal; dots clamped to ±kCdiFullScaleDots.
struct CdiDeflection {
    float dots = 0.0f;
    bool to = true;
};
CdiDeflection cdi_deflection(float bearing_deg, float obs_deg);

// The NAV1 receiver's reading of the locked station, from the aircraft's
// position at this moment: great-circle distance and bearing from the
// aircraft to the station, and the deflection for `obs_deg`.
struct Nav1Reading {
    const Navaid* station = nullptr;
    float distance_nm = 0.0f;
    float bearing_deg = 0.0f;
    CdiDeflection cdi;
};
std::optional<Nav1Reading> read_nav1(std::span<const Navaid> navaids, float nav1_mhz, float obs_deg,
                                     double aircraft_lat, double aircraft_lon);

// ---------------------------------------------------------------------------
// [SECTION] Transponder
// ---------------------------------------------------------------------------

// The highest transponder code.
inline constexpr int kMaxSquawk = 7777;

// A transponder code has octal digits. After an edit of the decimal field
// from `old_code` to `new_code` (both within 0..7777): a typed code keeps
// each digit at most 7 (1289 → 1277); a dragged one moves to the next code
// in the direction of the drag (1277 dragged to 1278 → 1300, 1300 dragged
// to 1299 → 1277), so a drag never sticks below an 8.
std::uint16_t squawk_after_edit(int old_code, int new_code, bool typed);

// ---------------------------------------------------------------------------
// [SECTION] METAR presets
// ---------------------------------------------------------------------------

struct MetarPreset {
    const char* label;
    std::string_view report;
};
inline constexpr std::array<MetarPreset, 3> kMetarPresets{{
    {"KSEA Clear", "KSEA 021200Z 18006KT 10SM CAVOK"},
    {"Rain & Gusts", "KSEA 021253Z 21014G22KT 3SM -RA OVC012"},
    {"LOWI Snow", "LOWI 021320Z VRB04KT 0800 +SN VV003"},
}};

// ---------------------------------------------------------------------------
// [SECTION] Message logs
// ---------------------------------------------------------------------------

// Windows list a log's newest lines, newest first.
inline constexpr std::size_t kLogLinesShown = 8;

// The newest kLogLinesShown lines of a log kept oldest first, newest first
// (views into `log`).
template <typename Log>
std::vector<std::string_view> newest_log_lines(const Log& log) {
    std::vector<std::string_view> out;
    for (auto it = log.rbegin(); it != log.rend() && out.size() < kLogLinesShown; ++it) out.emplace_back(*it);
    return out;
}

// `lines`, one small label each, in a scroll area `id` as tall as they are
// and at most `max_height_pt`.
void ui_log_lines(const char* id, std::span<const std::string_view> lines, float max_height_pt);

// ---------------------------------------------------------------------------
// [SECTION] Online network
// ---------------------------------------------------------------------------

// The flight plan "File FP" sends: the profile's callsign and aircraft
// type, the scene's airport as departure, the window's destination and
// route (texts as they stand), remarks "/V/ Corvane", FL350 at 450 kt.
FsdFlightPlan online_flight_plan(const App& app);

// The message of the transmit field when it holds more than white space:
// taken out exactly as typed, leaving the field empty; none (the field as it
// was) when it is blank.
std::optional<std::string> take_transmit_text(std::string& field);

// ---------------------------------------------------------------------------
// [SECTION] Autopilot modes
// ---------------------------------------------------------------------------

// The status text when a mode that steers only while the autopilot master
// is on (HDG, NAV, ALT, V/S, VNAV, the coupled ILS approach) is switched on
// while it is off. The mode stays armed: it steers once the master is on.
inline constexpr std::string_view kAutopilotMasterOff = "Autopilot master is off";

// A check box on the autopilot mode `mode`. When the user switches it on
// while `fm`'s master is off and the mode `needs_master`, `status_text`
// becomes kAutopilotMasterOff. True when the user changed it.
bool ui_autopilot_mode_checkbox(const char* label, bool& mode, bool needs_master, const FlightModel& fm,
                                DisplayText& status_text);

}  // namespace corvane
