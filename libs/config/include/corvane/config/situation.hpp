#pragma once
// Situation snapshots (.sit): the user aircraft's state frozen in a small
// key = value text so that a flight can be resumed later. Written in this
// order, one item per line, no section headers:
//
//   # Corvane Flight Situation Snapshot (.sit)
//   airport_icao = "KSEA"
//   pos_x = 12.500            (pos_*, vel_*: 3 decimals; quat_*: 6 decimals)
//   ...
//   gear_down = true
//   flaps = 0.000
//   on_ground = true
//
// The airport text comes back as it was written (the pair of quotes around
// it goes, quotes and blanks inside stay). Loading starts from the defaults
// below; unknown keys, malformed lines and unparsable numbers are skipped.
// Nothing is clamped or normalised, but a number outside the range an
// aircraft's state can have (not finite included) refuses the whole
// snapshot, naming its line and key. Position, speed, fuel and wind have
// the flight model's own bounds (FlightModel::kMaxPositionM, kMaxSpeedMps,
// kMaxFileMassKg, WeatherState::kMaxWindMps), so whatever state the model
// flies in is saved and loaded again; the orientation's parts, the hour,
// the wind's direction and the flaps have ranges of their own. Files
// written before the last line was added load without it (on_ground stays
// none).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "corvane/formats/error.hpp"

namespace corvane {

struct Situation {
    std::string airport_icao = "KSEA";  // airport whose local frame the position uses
    float pos_x = 0.0f, pos_y = 0.0f, pos_z = 0.0f;  // local frame, metres (y up, -z north)
    float quat_x = 0.0f, quat_y = 0.0f, quat_z = 0.0f, quat_w = 1.0f;  // orientation
    float vel_x = 0.0f, vel_y = 0.0f, vel_z = 0.0f;  // local frame, m/s
    float fuel_kg = 100.0f;
    float time_of_day_hours = 10.5f;
    float wind_speed_mps = 3.0f;
    float wind_from_deg = 210.0f;
    bool gear_down = true;  // gear handle down
    float flaps = 0.0f;     // flap handle ratio
    // The aircraft stood or rolled on its gear or on the water; none for a
    // file without the line. "true" reads as true, any other value as false.
    std::optional<bool> on_ground;

    // Reads a snapshot file; the error is the file-system error of reading
    // it (a missing file is an error, not the defaults) or parse's.
    static Result<Situation> load(const std::filesystem::path& path);
    // The same from text already in memory. Error: "line {}: {key} {value}
    // is outside {lo}..{hi}" for the first number out of its range.
    static Result<Situation> parse(std::string_view text);

    // The whole file. The airport text loses CR and LF; the last line is
    // written only with `on_ground` set.
    std::string to_text() const;
    // Writes the file through a temporary file and a rename, creating
    // missing folders; the old file stays whole when the write fails.
    Result<void> save(const std::filesystem::path& path) const;
};

}  // namespace corvane
