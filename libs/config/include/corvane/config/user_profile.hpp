#pragma once
// The user profile: what the user keeps from one run to the next (identity,
// last flight's choices, start-up weather, network identities, logbook,
// joystick calibration and ten saved head views). It lives in
// "corvane/corvane.toml" under the installation root, read once at start-up
// and rewritten whole only on an explicit user action.
//
// The file looks like TOML but is read as key = value lines; section headers
// and "#" comments are skipped and a key counts under any header:
//
//   # Corvane User Profile
//   [profile]
//   profile_name = "Default Pilot"
//   time_of_day_hours = 10.50
//   ...
//   [quick_looks]
//   quick_look_1 = "0.000,0.080,0.000,0.0,42.0"
//
// Loading never fails: a missing file gives the defaults, a bad line is
// skipped, a bad number keeps the field's previous value, and numbers are
// brought into their ranges (see the field comments).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "corvane/formats/error.hpp"

namespace corvane {

// One saved cockpit head view.
struct QuickLook {
    float x_m = 0.0f;  // head offset, metres
    float y_m = 0.0f;
    float z_m = 0.0f;
    float yaw_deg = 0.0f;
    float pitch_deg = 0.0f;

    bool operator==(const QuickLook&) const = default;
};

inline constexpr std::size_t kQuickLookSlots = 10;

struct UserProfile {
    // [profile]
    std::string profile_name = "Default Pilot";
    std::string callsign = "N172SP";
    std::filesystem::path zephra_dir = ".";
    std::string last_aircraft = "Aircraft/General Aviation/Cessna 172SP/Cessna_172SP.acf";  // relative to the root
    std::string last_livery = "Default";
    std::string last_airport = "KSEA";
    float time_of_day_hours = 10.5f;  // loaded within 0..24
    float wind_speed_mps = 3.0f;      // loaded within 0..50
    float wind_from_deg = 210.0f;     // loaded within 0..360
    bool audio_muted = false;
    bool mp_enabled = false;
    std::string mp_bind_addr = "0.0.0.0:49050";
    std::string mp_peer_addr = "127.0.0.1:49051";
    bool auto_hide_menubar = true;
    std::string vatsim_cid = "1000000";
    std::string vatsim_server = "127.0.0.1:6809";
    std::string vatsim_aircraft_icao = "B738";
    // Extra senders the UDP data exchange hears besides this machine:
    // comma-separated addresses or prefixes ("192.168.1.20, 10.0.0.0/8").
    // Empty: this machine only.
    std::string udp_allowed_senders;
    // [logbook]
    float total_flight_sec = 0.0f;  // loaded not negative
    std::uint32_t total_landings = 0;
    float max_mach = 0.0f;          // loaded not negative
    float max_altitude_ft = 0.0f;   // loaded not negative
    std::uint32_t aircraft_flown = 0;
    // [joystick]
    bool joy_enabled = true;
    float joy_deadzone = 0.04f;        // fraction of travel, loaded within 0..0.35
    float joy_response_curve = 0.35f;  // exponent offset, loaded within 0..2.5
    bool joy_invert_pitch = false;
    bool joy_invert_throttle = false;
    // [quick_looks]
    std::array<QuickLook, kQuickLookSlots> quick_looks = {
        QuickLook{},
        QuickLook{0.0f, 0.08f, 0.0f, 0.0f, 42.0f},
        QuickLook{0.0f, -0.06f, 0.0f, 0.0f, -36.0f},
        QuickLook{},
        QuickLook{-0.04f, 0.0f, 0.0f, -68.0f, -4.0f},
        QuickLook{},
        QuickLook{0.04f, 0.0f, 0.0f, 68.0f, -4.0f},
        QuickLook{},
        QuickLook{0.0f, 0.02f, -0.14f, 0.0f, -10.0f},
        QuickLook{},
    };

    // Reads the file over the defaults. Never fails: a missing or unreadable
    // file gives the defaults; bytes that are not UTF-8 are replaced and the
    // readable lines still count.
    static UserProfile load(const std::filesystem::path& path);
    // The same from text already in memory.
    static UserProfile parse(std::string_view text);

    // The whole file from the fixed template. Text values lose CR and LF.
    std::string to_text() const;
    // Writes the file through a temporary file and a rename, creating
    // missing folders; the old file stays whole when the write fails.
    Result<void> save(const std::filesystem::path& path) const;
};

// "corvane/corvane.toml" under the installation root.
std::filesystem::path profile_path(const std::filesystem::path& root);

}  // namespace corvane
