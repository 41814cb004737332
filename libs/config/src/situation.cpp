#include "corvane/config/situation.hpp"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "corvane/fdm/flight_model.hpp"
#include "corvane/fdm/weather.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "key_value.hpp"

namespace corvane {

namespace {

// Each number of a snapshot with the range an aircraft's state can have
// there. A value outside it (or not finite) is no state to fly from, so the
// whole snapshot is refused rather than applied in part.
struct FloatKey {
    std::string_view key;
    float Situation::*field;
    float lo, hi;
};

// A written orientation need not be of unit length (it is normalised when
// applied); this bounds it well above any rounding of a unit one.
constexpr float kQuatPartMax = 16.0f;
constexpr float kHoursPerDay = 24.0f;
constexpr float kTurnDeg = 360.0f;

// Position, velocity, fuel and wind within the flight model's own bounds,
// the ones its step holds the aircraft to: every state the model flies in
// is saved and loaded again.
constexpr float kPositionMaxM = FlightModel::kMaxPositionM;
constexpr float kSpeedMaxMps = FlightModel::kMaxSpeedMps;

constexpr FloatKey kFloatKeys[] = {
    {"pos_x", &Situation::pos_x, -kPositionMaxM, kPositionMaxM},
    {"pos_y", &Situation::pos_y, -kPositionMaxM, kPositionMaxM},
    {"pos_z", &Situation::pos_z, -kPositionMaxM, kPositionMaxM},
    {"quat_x", &Situation::quat_x, -kQuatPartMax, kQuatPartMax},
    {"quat_y", &Situation::quat_y, -kQuatPartMax, kQuatPartMax},
    {"quat_z", &Situation::quat_z, -kQuatPartMax, kQuatPartMax},
    {"quat_w", &Situation::quat_w, -kQuatPartMax, kQuatPartMax},
    {"vel_x", &Situation::vel_x, -kSpeedMaxMps, kSpeedMaxMps},
    {"vel_y", &Situation::vel_y, -kSpeedMaxMps, kSpeedMaxMps},
    {"vel_z", &Situation::vel_z, -kSpeedMaxMps, kSpeedMaxMps},
    {"fuel_kg", &Situation::fuel_kg, 0.0f, FlightModel::kMaxFileMassKg},
    {"time_of_day_hours", &Situation::time_of_day_hours, 0.0f, kHoursPerDay},
    {"wind_speed_mps", &Situation::wind_speed_mps, 0.0f, WeatherState::kMaxWindMps},
    {"wind_from_deg", &Situation::wind_from_deg, -kTurnDeg, kTurnDeg},
    {"flaps", &Situation::flaps, 0.0f, 1.0f},
};

}  // namespace

Result<Situation> Situation::parse(std::string_view text) {
    Situation s;
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    for (std::size_t number = 1; lines.next(line); ++number) {
        const auto kv = detail::split_key_value(line, false);
        if (!kv) continue;
        if (kv->key == "airport_icao") {
            s.airport_icao = std::string(kv->value);
        } else if (kv->key == "gear_down") {
            s.gear_down = kv->value == "true";
        } else if (kv->key == "on_ground") {
            s.on_ground = kv->value == "true";
        } else {
            for (const FloatKey& f : kFloatKeys) {
                if (kv->key != f.key) continue;
                const std::optional<float> v = parse_f32(kv->value);
                if (!v) break;  // not a number: skipped
                if (!(*v >= f.lo && *v <= f.hi))
                    return fail(fmt::format("line {}: {} {} is outside {}..{}", number, f.key, number_text(*v),
                                            number_text(f.lo), number_text(f.hi)));
                s.*f.field = *v;
                break;
            }
        }
    }
    return s;
}

Result<Situation> Situation::load(const std::filesystem::path& path) {
    Result<std::string> text = read_file_text(path, kSituationFileMaxBytes);
    if (!text) return tl::unexpected(text.error());
    if (!is_valid_utf8(*text)) return fail(fmt::format("{}: not UTF-8 text", path.string()));
    return parse(*text);
}

std::string Situation::to_text() const {
    fmt::memory_buffer b;
    auto out = std::back_inserter(b);
    fmt::format_to(out, "# Corvane Flight Situation Snapshot (.sit)\n");
    fmt::format_to(out, "airport_icao = \"{}\"\n", detail::strip_line_breaks(airport_icao));
    fmt::format_to(out, "pos_x = {:.3f}\npos_y = {:.3f}\npos_z = {:.3f}\n", pos_x, pos_y, pos_z);
    fmt::format_to(out, "quat_x = {:.6f}\nquat_y = {:.6f}\nquat_z = {:.6f}\nquat_w = {:.6f}\n", quat_x, quat_y, quat_z,
                   quat_w);
    fmt::format_to(out, "vel_x = {:.3f}\nvel_y = {:.3f}\nvel_z = {:.3f}\n", vel_x, vel_y, vel_z);
    fmt::format_to(out, "fuel_kg = {:.2f}\n", fuel_kg);
    fmt::format_to(out, "time_of_day_hours = {:.2f}\n", time_of_day_hours);
    fmt::format_to(out, "wind_speed_mps = {:.2f}\n", wind_speed_mps);
    fmt::format_to(out, "wind_from_deg = {:.1f}\n", wind_from_deg);
    fmt::format_to(out, "gear_down = {}\n", gear_down ? "true" : "false");
    fmt::format_to(out, "flaps = {:.3f}\n", flaps);
    if (on_ground) fmt::format_to(out, "on_ground = {}\n", *on_ground ? "true" : "false");
    return fmt::to_string(b);
}

Result<void> Situation::save(const std::filesystem::path& path) const { return write_file_atomic(path, to_text()); }

}  // namespace corvane
