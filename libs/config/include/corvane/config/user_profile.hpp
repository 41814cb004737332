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
// A text is written between double quotes as it is held (only CR and LF
// dropped) and read back as it was written: the one pair of quotes around
// it goes, any quote, "=", "#" or blank inside stays.
//
// The writer writes only lines the reader takes: every value is held to
// what the reader takes back as it stands (a text to its limit below and to
// UTF-8, a number to its range), so a file the program wrote is always read
// whole.
//
// Loading never fails: a missing file gives the defaults, a bad line is
// skipped, a bad number keeps the field's previous value, and numbers are
// brought into their ranges (see the field comments). A quick look, a
// logbook total, a weather or joystick value or a text beyond the limits
// below is skipped as a bad line.
//
// A save writes the record over the file, so whatever the reader could not
// take would be lost with it. The loader records what it met
// (ProfileFileRecord) and every save follows one rule: a file that could not
// be read at start-up is never replaced, and the run's first save keeps the
// old file as "corvane.toml.bak" beside it unless the run read that file
// whole (every line used). Since the program writes no line it cannot read,
// only lines someone else wrote make a copy: the copy of the user's file
// outlives the later runs that read the files the program wrote.
#include <array>
#include <cstddef>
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

// The ranges a loaded value must keep; a line outside them is skipped like
// one that does not read (it counts in ProfileFileRecord::unused_lines).
// Quick looks: each head offset within ±5 m of the pilot's eye point (on
// the flight deck of any aircraft), yaw within ±180°, pitch within ±90°.
inline constexpr float kQuickLookOffsetMaxM = 5.0f;
inline constexpr float kQuickLookYawMaxDeg = 180.0f;
inline constexpr float kQuickLookPitchMaxDeg = 90.0f;
// Logbook: about 317 years flown, Mach 50, 1,000,000 ft (either sign: a
// negative total within them reads as 0). A save writes each total held to
// 0..its limit, so what is saved reads back.
inline constexpr double kTotalFlightMaxSec = 1e10;
inline constexpr float kMaxMachLimit = 50.0f;
inline constexpr float kMaxAltitudeLimitFt = 1'000'000.0f;
// Weather and joystick values are clamped (the wind direction wrapped) into
// their ranges as they are read; beyond these limits a value is no slip of a
// hand edit but a damaged file, and the line is skipped: a time of day more
// than a day off the clock (-24..48 h), a wind faster than any measured
// (±150 m/s), a direction more than ten turns round (±3600°), a dead zone
// past the whole stick travel (±1) and a response exponent offset past ±10.
inline constexpr float kTimeOfDayMinH = -24.0f;
inline constexpr float kTimeOfDayMaxH = 48.0f;
inline constexpr float kWindSpeedLimitMps = 150.0f;
inline constexpr float kWindFromLimitDeg = 3600.0f;
inline constexpr float kJoyDeadzoneLimit = 1.0f;
inline constexpr float kJoyResponseCurveLimit = 10.0f;
// Texts, by what takes them: an online-network callsign, CID and aircraft
// type; an airport code as the ICAO fields take it; "host:port" addresses
// (a 253-byte host name); the pilot's name, shown in one line; paths; the
// livery, a folder's name, which no file system makes longer than a path;
// the sender list.
inline constexpr std::size_t kProfileCallsignMaxBytes = 16;
inline constexpr std::size_t kProfileCidMaxBytes = 16;
inline constexpr std::size_t kProfileAircraftTypeMaxBytes = 16;
inline constexpr std::size_t kProfileAirportMaxBytes = 16;
inline constexpr std::size_t kProfileAddressMaxBytes = 262;
inline constexpr std::size_t kProfileNameMaxBytes = 128;
inline constexpr std::size_t kProfilePathMaxBytes = 4096;
inline constexpr std::size_t kProfileLiveryMaxBytes = kProfilePathMaxBytes;
inline constexpr std::size_t kProfileSenderListMaxBytes = 4096;

// What the loader found at the profile's path.
enum class ProfileFileState : std::uint8_t {
    NotLoaded,   // the record was made in memory (defaults or parse)
    Missing,     // no file yet
    Read,        // read; see unused_lines
    Unreadable,  // a file that could not be read: the record holds the defaults
};

// The profile file as the loader met it, and what this run's saves did with
// it. Kept beside the values; never written to the file.
struct ProfileFileRecord {
    ProfileFileState state = ProfileFileState::NotLoaded;
    std::string read_error;        // why the file could not be read (Unreadable)
    // Lines the record did not take whole: without "=", unknown keys, numbers
    // that do not parse, are not finite or lie beyond their limits above,
    // quick looks without five numbers, texts too long, bytes that are not
    // UTF-8. A save does not write them back.
    std::size_t unused_lines = 0;
    bool first_save_done = false;  // a save of this run succeeded (the old file is kept)

    // The file was read at start-up and every line of it used: a save
    // writes back all it held, so there is nothing to keep a copy of.
    bool read_whole() const { return state == ProfileFileState::Read && unused_lines == 0; }
};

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
    // Seconds flown: double, so every frame's step counts in full after
    // thousands of hours (at 60 frames a second a float total counts an
    // hour as 0.94 h past 10 h, as 1.88 h past 73 h, and stops at about
    // 146 h). Loaded finite and not negative, as are the two maxima.
    double total_flight_sec = 0.0;
    std::uint32_t total_landings = 0;
    float max_mach = 0.0f;
    float max_altitude_ft = 0.0f;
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

    // Not part of the file: what the loader found and what saves did.
    ProfileFileRecord file_record;

    // Reads the file over the defaults. Never fails: a missing or unreadable
    // file gives the defaults; bytes that are not UTF-8 are replaced and the
    // readable lines still count. `file_record` says which.
    static UserProfile load(const std::filesystem::path& path);
    // The same from text already in memory (state NotLoaded; unused lines
    // counted).
    static UserProfile parse(std::string_view text);

    // The whole file from the fixed template, every value as the loader
    // takes it back: texts lose CR and LF, bytes that are not UTF-8 become
    // U+FFFD and a text past its limit is cut (cut_text); the weather and
    // joystick numbers, the quick looks and the logbook totals are written
    // held to their ranges (the direction wrapped; not a number: the default,
    // 0 for a quick look or a total).
    std::string to_text() const;
    // Every saver of the profile goes through here. Refused when the file
    // could not be read at start-up (it is never replaced). The run's first
    // save copies an existing file to "<path>.bak" first (a failed copy fails
    // the save), unless this run read it whole (read_whole), which leaves an
    // earlier run's copy as it is. Then the file is written through a temporary file and a
    // rename, creating missing folders; the old file stays whole when the
    // write fails.
    Result<void> save(const std::filesystem::path& path);
};

// "corvane/corvane.toml" under the installation root.
std::filesystem::path profile_path(const std::filesystem::path& root);
// Where the run's first save keeps the old file: `path` + ".bak".
std::filesystem::path profile_backup_path(const std::filesystem::path& path);

// One line for the user when the record holds less than the file did: the
// file could not be read (saving is refused), or some lines were not used
// (the first save keeps the old file). Empty when nothing was lost.
std::string profile_load_notice(const UserProfile& profile);

}  // namespace corvane
