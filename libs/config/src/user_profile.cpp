#include "corvane/config/user_profile.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <vector>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"
#include "key_value.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

using detail::strip_line_breaks;

// A number for a field with a range: NaN never parses, so the field keeps
// its value and the range holds.
std::optional<float> parse_number(std::string_view v) {
    const std::optional<float> f = parse_f32(v);
    if (!f || std::isnan(*f)) return std::nullopt;
    return f;
}

// Each reader below returns whether the line's value was taken (clamped or
// wrapped counts as taken); a value it refuses leaves the field as it was.

// A value clamped into lo..hi, refused beyond limit_lo..limit_hi (a value
// no hand edit means; infinities included).
bool read_clamped(std::string_view v, float& field, float lo, float hi, float limit_lo, float limit_hi) {
    const auto f = parse_number(v);
    if (!f || *f < limit_lo || *f > limit_hi) return false;
    field = std::clamp(*f, lo, hi) + 0.0f;  // + 0: -0 becomes 0
    return true;
}

template <class N>
bool read_count(std::optional<N> n, N& field) {
    if (n) field = *n;
    return n.has_value();
}

// A logbook total: refused beyond ±`max`, a value no flight of this program
// reaches (not finite included: a total of infinity would never move
// again); negative becomes 0.
template <class F>
bool read_total(std::optional<F> f, F& field, F max) {
    if (!f || !(*f >= -max && *f <= max)) return false;
    field = *f < F(0) ? F(0) : *f + F(0);
    return true;
}

// A logbook total as the file holds it: 0..max, not a number as 0, so that
// read_total takes back what was written.
template <class F>
F saved_total(F v, F max) {
    return std::isnan(v) ? F(0) : std::clamp(v, F(0), max) + F(0);
}

// Where a saved head view can look from: on the flight deck, turned at
// most half a turn and looking at most straight up or down.
bool quick_look_in_range(const QuickLook& q) {
    const auto within = [](float v, float limit) { return v >= -limit && v <= limit; };
    return within(q.x_m, kQuickLookOffsetMaxM) && within(q.y_m, kQuickLookOffsetMaxM) &&
           within(q.z_m, kQuickLookOffsetMaxM) && within(q.yaw_deg, kQuickLookYawMaxDeg) &&
           within(q.pitch_deg, kQuickLookPitchMaxDeg);
}

bool read_quick_look(std::string_view v, QuickLook& slot) {
    std::vector<float> nums;
    while (true) {
        const std::size_t comma = v.find(',');
        const std::string_view piece = trim(v.substr(0, comma));
        // Pieces that do not parse are dropped; a non-finite one would put
        // the camera nowhere, so it is dropped too.
        if (const auto f = parse_f32(piece); f && std::isfinite(*f)) nums.push_back(*f);
        if (comma == std::string_view::npos) break;
        v.remove_prefix(comma + 1);
    }
    if (nums.size() != 5) return false;
    const QuickLook read{nums[0], nums[1], nums[2], nums[3], nums[4]};
    if (!quick_look_in_range(read)) return false;
    slot = read;
    return true;
}

// The texts of the file with the longest value each takes, bytes: the
// reader skips a longer one, and the writer writes none longer.
struct TextKey {
    std::string_view key;
    std::string UserProfile::*field;
    std::size_t max_bytes;
};
constexpr TextKey kTextKeys[] = {
    {"profile_name", &UserProfile::profile_name, kProfileNameMaxBytes},
    {"callsign", &UserProfile::callsign, kProfileCallsignMaxBytes},
    {"last_aircraft", &UserProfile::last_aircraft, kProfilePathMaxBytes},
    {"last_livery", &UserProfile::last_livery, kProfileLiveryMaxBytes},
    {"last_airport", &UserProfile::last_airport, kProfileAirportMaxBytes},
    {"mp_bind_addr", &UserProfile::mp_bind_addr, kProfileAddressMaxBytes},
    {"mp_peer_addr", &UserProfile::mp_peer_addr, kProfileAddressMaxBytes},
    {"vatsim_cid", &UserProfile::vatsim_cid, kProfileCidMaxBytes},
    {"vatsim_server", &UserProfile::vatsim_server, kProfileAddressMaxBytes},
    {"vatsim_aircraft_icao", &UserProfile::vatsim_aircraft_icao, kProfileAircraftTypeMaxBytes},
    {"udp_allowed_senders", &UserProfile::udp_allowed_senders, kProfileSenderListMaxBytes},
};

// A text as the writer puts it between its quotes: on one line, UTF-8 (a
// byte that is not becomes U+FFFD) and no longer than `max_bytes` (a longer
// one is cut as cut_text cuts), so that the reader takes it back whole.
std::string saved_text(std::string_view s, std::size_t max_bytes) {
    return cut_text(utf8_lossy(strip_line_breaks(s)), max_bytes);
}

// The numbers the reader clamps into a range (a value past the limits is
// skipped); the writer writes them held to that range.
struct ClampedKey {
    std::string_view key;
    float UserProfile::*field;
    float lo, hi;              // the range a read value is clamped into
    float limit_lo, limit_hi;  // a value beyond these is refused
};
constexpr ClampedKey kClampedKeys[] = {
    {"time_of_day_hours", &UserProfile::time_of_day_hours, 0.0f, 24.0f, kTimeOfDayMinH, kTimeOfDayMaxH},
    {"wind_speed_mps", &UserProfile::wind_speed_mps, 0.0f, 50.0f, -kWindSpeedLimitMps, kWindSpeedLimitMps},
    {"joy_deadzone", &UserProfile::joy_deadzone, 0.0f, 0.35f, -kJoyDeadzoneLimit, kJoyDeadzoneLimit},
    {"joy_response_curve", &UserProfile::joy_response_curve, 0.0f, 2.5f, -kJoyResponseCurveLimit,
     kJoyResponseCurveLimit},
};

// A number as the writer puts it: within lo..hi, not a number as
// `fallback`, so that the reader takes it back as it stands.
float saved_clamped(float v, float lo, float hi, float fallback) {
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi) + 0.0f;
}

// A direction wrapped into 0..360, as the reader wraps it.
float wrapped_deg(float v) {
    const float r = std::fmod(v, 360.0f);
    return (r < 0.0f ? r + 360.0f : r) + 0.0f;  // -0 becomes 0
}

// Applies one key line; whether the record took it.
bool apply(UserProfile& p, std::string_view key, std::string_view v) {
    struct FlagKey {
        std::string_view key;
        bool UserProfile::*field;
    };
    static const FlagKey flags[] = {
        {"audio_muted", &UserProfile::audio_muted},
        {"mp_enabled", &UserProfile::mp_enabled},
        {"auto_hide_menubar", &UserProfile::auto_hide_menubar},
        {"joy_enabled", &UserProfile::joy_enabled},
        {"joy_invert_pitch", &UserProfile::joy_invert_pitch},
        {"joy_invert_throttle", &UserProfile::joy_invert_throttle},
    };

    for (const TextKey& t : kTextKeys)
        if (key == t.key) {
            if (v.size() > t.max_bytes) return false;
            p.*t.field = std::string(v);
            return true;
        }
    for (const FlagKey& f : flags)
        if (key == f.key) {
            p.*f.field = v == "true";
            return true;
        }

    if (key == "zephra_dir") {
        if (v.size() > kProfilePathMaxBytes) return false;
        p.zephra_dir = fs::path(std::string(v));
        return true;
    }
    for (const ClampedKey& c : kClampedKeys)
        if (key == c.key) return read_clamped(v, p.*c.field, c.lo, c.hi, c.limit_lo, c.limit_hi);
    if (key == "wind_from_deg") {
        const auto f = parse_number(v);
        if (!f || *f < -kWindFromLimitDeg || *f > kWindFromLimitDeg) return false;
        p.wind_from_deg = wrapped_deg(*f);
        return true;
    }
    if (key == "total_flight_sec") return read_total(parse_f64(v), p.total_flight_sec, kTotalFlightMaxSec);
    if (key == "max_mach") return read_total(parse_f32(v), p.max_mach, kMaxMachLimit);
    if (key == "max_altitude_ft") return read_total(parse_f32(v), p.max_altitude_ft, kMaxAltitudeLimitFt);
    if (key == "total_landings") return read_count(parse_u32(v), p.total_landings);
    if (key == "aircraft_flown") return read_count(parse_u32(v), p.aircraft_flown);
    if (key.starts_with("quick_look_")) {
        const auto index = parse_usize(key.substr(11));
        return index && *index < kQuickLookSlots && read_quick_look(v, p.quick_looks[*index]);
    }
    return false;
}

// Whether a line holds anything a save would write back: not empty, not a
// comment, not a section header.
bool holds_content(std::string_view line) {
    const std::string_view t = trim(line);
    return !t.empty() && t.front() != '#' && t.front() != '[';
}

// Whether a failed read found no file there (rather than one it could not
// read): the load and the first save's copy agree on it.
bool no_file(const Error& e) { return e.os_code == ENOENT || e.os_code == ENOTDIR; }

// The old file, copied to the backup path before the run's first save
// replaces it; nothing to do when there is no file.
Result<void> keep_old_file(const fs::path& path) {
    const Result<std::string> old = read_file_text(path, kProfileFileMaxBytes);
    if (!old) {
        if (no_file(old.error())) return {};
        return fail(fmt::format("cannot keep the old profile: {}", old.error().text));
    }
    if (auto kept = write_file_atomic(profile_backup_path(path), *old); !kept)
        return fail(fmt::format("cannot keep the old profile: {}", kept.error().text));
    return {};
}

}  // namespace

UserProfile UserProfile::parse(std::string_view text) {
    UserProfile p;
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    std::string repaired;
    while (lines.next(line)) {
        // A damaged byte costs at most the line it sits in, never the whole
        // profile; the line's readable part still counts.
        bool whole = true;
        if (!is_valid_utf8(line)) {
            repaired = utf8_lossy(line);
            line = repaired;
            whole = false;
        }
        if (const auto kv = detail::split_key_value(line, true))
            whole = apply(p, kv->key, kv->value) && whole;
        else
            whole = whole && !holds_content(line);
        if (!whole) ++p.file_record.unused_lines;
    }
    return p;
}

UserProfile UserProfile::load(const fs::path& path) {
    const Result<std::string> text = read_file_text(path, kProfileFileMaxBytes);
    UserProfile p;
    if (!text) {
        if (no_file(text.error())) {
            p.file_record.state = ProfileFileState::Missing;
        } else {
            p.file_record.state = ProfileFileState::Unreadable;
            p.file_record.read_error = text.error().text;
        }
        return p;
    }
    p = parse(*text);
    p.file_record.state = ProfileFileState::Read;
    return p;
}

std::string UserProfile::to_text() const {
    // Every value held to what the reader takes, so that a save never writes
    // a line the next start cannot use.
    const UserProfile defaults;
    const auto flag = [](bool b) { return b ? "true" : "false"; };
    const auto text = [this](std::string_view key) {
        const auto t = std::find_if(std::begin(kTextKeys), std::end(kTextKeys),
                                    [&](const TextKey& k) { return k.key == key; });
        assert(t != std::end(kTextKeys) && "UserProfile::to_text(): a text key of kTextKeys");
        return saved_text(this->*t->field, t->max_bytes);
    };
    const auto clamped = [&](std::string_view key) {
        const auto c = std::find_if(std::begin(kClampedKeys), std::end(kClampedKeys),
                                    [&](const ClampedKey& k) { return k.key == key; });
        assert(c != std::end(kClampedKeys) && "UserProfile::to_text(): a number key of kClampedKeys");
        return saved_clamped(this->*c->field, c->lo, c->hi, defaults.*c->field);
    };
    const auto look_part = [](float v, float limit) { return saved_clamped(v, -limit, limit, 0.0f); };
    fmt::memory_buffer b;
    auto out = std::back_inserter(b);
    fmt::format_to(out, "# Corvane User Profile\n[profile]\n");
    fmt::format_to(out, "profile_name = \"{}\"\n", text("profile_name"));
    fmt::format_to(out, "callsign = \"{}\"\n", text("callsign"));
    fmt::format_to(out, "zephra_dir = \"{}\"\n", saved_text(zephra_dir.string(), kProfilePathMaxBytes));
    fmt::format_to(out, "last_aircraft = \"{}\"\n", text("last_aircraft"));
    fmt::format_to(out, "last_livery = \"{}\"\n", text("last_livery"));
    fmt::format_to(out, "last_airport = \"{}\"\n", text("last_airport"));
    fmt::format_to(out, "time_of_day_hours = {:.2f}\n", clamped("time_of_day_hours"));
    fmt::format_to(out, "wind_speed_mps = {:.2f}\n", clamped("wind_speed_mps"));
    fmt::format_to(out, "wind_from_deg = {:.1f}\n",
                   std::isfinite(wind_from_deg) ? wrapped_deg(wind_from_deg) : defaults.wind_from_deg);
    fmt::format_to(out, "audio_muted = {}\n", flag(audio_muted));
    fmt::format_to(out, "mp_enabled = {}\n", flag(mp_enabled));
    fmt::format_to(out, "mp_bind_addr = \"{}\"\n", text("mp_bind_addr"));
    fmt::format_to(out, "mp_peer_addr = \"{}\"\n", text("mp_peer_addr"));
    fmt::format_to(out, "auto_hide_menubar = {}\n", flag(auto_hide_menubar));
    fmt::format_to(out, "vatsim_cid = \"{}\"\n", text("vatsim_cid"));
    fmt::format_to(out, "vatsim_server = \"{}\"\n", text("vatsim_server"));
    fmt::format_to(out, "vatsim_aircraft_icao = \"{}\"\n", text("vatsim_aircraft_icao"));
    fmt::format_to(out, "udp_allowed_senders = \"{}\"\n", text("udp_allowed_senders"));
    fmt::format_to(out, "\n[logbook]\n");
    fmt::format_to(out, "total_flight_sec = {:.1f}\n", saved_total(total_flight_sec, kTotalFlightMaxSec));
    fmt::format_to(out, "total_landings = {}\n", total_landings);
    fmt::format_to(out, "max_mach = {:.2f}\n", saved_total(max_mach, kMaxMachLimit));
    fmt::format_to(out, "max_altitude_ft = {:.0f}\n", saved_total(max_altitude_ft, kMaxAltitudeLimitFt));
    fmt::format_to(out, "aircraft_flown = {}\n", aircraft_flown);
    fmt::format_to(out, "\n[joystick]\n");
    fmt::format_to(out, "joy_enabled = {}\n", flag(joy_enabled));
    fmt::format_to(out, "joy_deadzone = {:.3f}\n", clamped("joy_deadzone"));
    fmt::format_to(out, "joy_response_curve = {:.3f}\n", clamped("joy_response_curve"));
    fmt::format_to(out, "joy_invert_pitch = {}\n", flag(joy_invert_pitch));
    fmt::format_to(out, "joy_invert_throttle = {}\n", flag(joy_invert_throttle));
    fmt::format_to(out, "\n[quick_looks]\n");
    for (std::size_t i = 0; i < quick_looks.size(); ++i) {
        const QuickLook& q = quick_looks[i];
        fmt::format_to(out, "quick_look_{} = \"{:.3f},{:.3f},{:.3f},{:.1f},{:.1f}\"\n", i,
                       look_part(q.x_m, kQuickLookOffsetMaxM), look_part(q.y_m, kQuickLookOffsetMaxM),
                       look_part(q.z_m, kQuickLookOffsetMaxM), look_part(q.yaw_deg, kQuickLookYawMaxDeg),
                       look_part(q.pitch_deg, kQuickLookPitchMaxDeg));
    }
    return fmt::to_string(b);
}

Result<void> UserProfile::save(const fs::path& path) {
    if (file_record.state == ProfileFileState::Unreadable)
        return fail(fmt::format("the profile could not be read at start-up ({}), so it is not replaced",
                                file_record.read_error));
    if (!file_record.first_save_done && !file_record.read_whole())
        if (auto kept = keep_old_file(path); !kept) return kept;
    auto written = write_file_atomic(path, to_text());
    if (written) file_record.first_save_done = true;
    return written;
}

fs::path profile_path(const fs::path& root) { return root / "corvane" / "corvane.toml"; }

fs::path profile_backup_path(const fs::path& path) {
    fs::path backup = path;
    backup += ".bak";
    return backup;
}

std::string profile_load_notice(const UserProfile& profile) {
    const ProfileFileRecord& r = profile.file_record;
    if (r.state == ProfileFileState::Unreadable)
        return fmt::format("The profile could not be read at start-up ({}); saves will not replace it.",
                           r.read_error);
    if (r.unused_lines == 0) return {};
    const std::string lines = fmt::format("{} line{}", r.unused_lines, r.unused_lines == 1 ? "" : "s");
    if (r.first_save_done)
        return fmt::format("{} of corvane.toml could not be used; the old file is kept as corvane.toml.bak.", lines);
    return fmt::format("{} of corvane.toml could not be used; the first save keeps the old file as corvane.toml.bak.",
                       lines);
}

}  // namespace corvane
