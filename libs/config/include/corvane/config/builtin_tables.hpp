#pragma once
// Window states that start from built-in content rather than files: the
// settings windows with the data-output channel grid, the QuickFlight
// selection and the airport selector with its six built-in airports. Each
// constructor builds fresh values; none of them is ever saved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// One row of the data-output grid; the flags are its columns, in order.
struct DataOutputChannel {
    std::string description;
    std::uint16_t channel_number = 0;
    bool show_in_cockpit = false;  // "Show in Cockpit"
    bool write_to_disk = false;    // "Disk (data.txt)"
    bool data_graph = false;       // "Data Graph"
    bool network_udp = false;      // "Network UDP"
};

struct SettingsState {
    std::string data_output_search;
    std::vector<DataOutputChannel> channels;
    float lateral_fov_deg = 68.0f;  // the Graphics tab's slider runs 50..100
    float master_volume = 0.85f;    // 0..1
    bool draw_scenery_shadows = true;
    bool draw_parked_aircraft = true;  // parked aircraft and static ramp gates
    // 0 General, 1 Sound, 2 Graphics, 3 Network, 4 Data Output, 5 Joystick, 6 Keyboard
    std::uint8_t settings_tab = 2;
    std::uint8_t visual_effects = 4;     // levels 0..4
    std::uint8_t texture_quality = 4;
    std::uint8_t antialiasing = 2;
    std::uint8_t world_objects = 3;
    std::uint8_t reflection_detail = 2;
};

// The settings state with the ten built-in data-output rows.
SettingsState data_output_channels();

struct QuickFlightSetup {
    std::string airport_code = "KSEA";
    std::string aircraft_name = "Cessna 172SP Skyhawk";
    std::size_t weather_preset = 1;  // 0 CAVOK, 1 Scattered, 2 Overcast, 3 Stormy
    std::size_t time_preset = 1;     // 0 Morning (09:30), 1 Sunset (17:30), 2 Dusk (19:12), 3 Night (22:00)
};

struct BuiltinAirport {
    std::string icao;
    std::string name;
    std::vector<std::string> runway_ends;  // designators such as "16L", in list order
    float elevation_ft = 0.0f;
};

// Captions of the start position choices of the airport selector.
inline constexpr std::string_view kStartPositionNames[4] = {
    "Takeoff (Runway Threshold)",
    "Ramp Start / Gate (Cold & Dark)",
    "3 nm Final Approach (ILS)",
    "10 nm Final Approach (ILS)",
};

struct AirportSelectState {
    std::string search_text;
    std::vector<BuiltinAirport> airports;
    std::size_t selected_airport = 0;    // index into airports
    std::size_t selected_runway = 0;     // index into the selected airport's runway_ends
    std::uint8_t start_position = 2;     // index into kStartPositionNames
};

// The airport selector with the six built-in airports (KSEA first).
AirportSelectState builtin_airports();

}  // namespace corvane
