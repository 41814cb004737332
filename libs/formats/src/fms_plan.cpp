#include "corvane/formats/fms_plan.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

constexpr std::uint32_t kUnreadableVersion = 1100;

// What a waypoint of a plan can be: on the globe, and at an altitude from a
// field below sea level to above any aircraft's ceiling.
struct WaypointRange {
    std::string_view name;
    double lo, hi;
};
constexpr WaypointRange kLatitudeDeg{"latitude", -90.0, 90.0};
constexpr WaypointRange kLongitudeDeg{"longitude", -180.0, 180.0};
constexpr WaypointRange kAltitudeFt{"altitude", -2'000.0, 100'000.0};

// Why a read value of line `number` is no waypoint's (not finite counts as
// outside); none when it is within its range.
std::optional<std::string> outside(const WaypointRange& r, double v, std::size_t number) {
    if (v >= r.lo && v <= r.hi) return std::nullopt;
    return fmt::format("line {}: {} {} is outside {}..{}", number, r.name, number_text(v), number_text(r.lo),
                       number_text(r.hi));
}

bool is_waypoint_code(std::int32_t code) {
    return code == 1 || code == 2 || code == 3 || code == 11 || code == 28;
}

}  // namespace

Result<FmsPlan> parse_fms_plan(std::string_view text) {
    FmsPlan plan;
    std::vector<std::string_view> w;
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    for (std::size_t number = 1; lines.next(line); ++number) {
        line = trim(line);
        if (line.empty() || line == "I" || line == "A") continue;
        w = split_words(line);

        if (w.size() >= 2) {
            if (iequals_ascii(w[1], "version")) {
                plan.version = parse_u32(w[0]).value_or(kUnreadableVersion);
                continue;
            }
            if (w[0] == "ADEP") {
                plan.departure = std::string(w[1]);
                continue;
            }
            if (w[0] == "ADES") {
                plan.destination = std::string(w[1]);
                continue;
            }
        }

        const auto code = parse_i32(w[0]);
        if (!code || !is_waypoint_code(*code) || w.size() < 5) continue;
        // Six or more words carry a via field in third place.
        const std::size_t alt_at = w.size() == 5 ? 2 : 3;
        const auto alt = parse_f32(w[alt_at]);
        const auto lat = parse_f64(w[alt_at + 1]);
        const auto lon = parse_f64(w[alt_at + 2]);
        if (!alt || !lat || !lon) continue;
        // A row that reads but lies off the globe (or is not finite) is no
        // slip of one row: the whole plan is refused.
        for (const auto& why : {outside(kLatitudeDeg, *lat, number), outside(kLongitudeDeg, *lon, number),
                                outside(kAltitudeFt, *alt, number)})
            if (why) return fail(*why);
        plan.waypoints.push_back(FmsWaypoint{std::string(w[1]), *lat, *lon, *code, *alt});
    }

    if (plan.waypoints.empty()) return fail("No valid waypoints found in .fms plan");
    if (plan.departure.empty()) plan.departure = plan.waypoints.front().ident;
    if (plan.destination.empty()) plan.destination = plan.waypoints.back().ident;
    return plan;
}

Result<FmsPlan> load_fms_plan(const fs::path& path) {
    auto text = read_file_text(path, kFmsPlanMaxBytes);
    if (!text) return tl::unexpected(text.error());
    if (!is_valid_utf8(*text)) return fail(fmt::format("{}: not valid UTF-8 text", path.string()));
    return parse_fms_plan(*text);
}

std::vector<fs::path> list_fms_plans(const fs::path& root) {
    std::vector<fs::path> plans;
    for (const DirEntry& e : list_dir_sorted(root / "Output" / "FMS plans")) {
        const std::string ext = e.path.extension().native();  // with its dot; empty for ".fms" alone
        if (ext.size() == 4 && iequals_ascii(std::string_view(ext).substr(1), "fms")) plans.push_back(e.path);
    }
    std::sort(plans.begin(), plans.end(), [](const fs::path& a, const fs::path& b) { return a.compare(b) < 0; });
    return plans;
}

}  // namespace corvane
