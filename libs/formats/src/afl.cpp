/*
 * Loads airfoil tables and answers lift, drag and moment for an angle by linear interpolation
 * between rows. parse_afl drops unusable rows and sorts the rest by angle, which
 * AirfoilTable::coefficients relies on for its search. load_afl adds reading and the encoding
 * check, and find_airfoil_file looks up the path for a name. default_symmetric computes a full
 * table without any file.
 */
#include "corvane/formats/afl.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"

namespace fs = std::filesystem;

namespace corvane {

namespace {

// Room for a half-degree table from -180 to +180.
constexpr std::size_t kTypicalRows = 721;

// A NaN angle would break the ordering that the sort in parse_afl needs, so rows are tested before
// they are stored.
bool all_finite(const AirfoilRow& r) {
    return std::isfinite(r.alpha_deg) && std::isfinite(r.lift) && std::isfinite(r.drag) && std::isfinite(r.moment);
}

// A row is the first four words when all of them are numbers.
std::optional<AirfoilRow> parse_row(std::string_view line) {
    Words words(line);
    std::array<float, 4> v{};
    for (float& x : v) {
        std::string_view w;
        if (!words.next(w)) return std::nullopt;
        const auto f = parse_f32(w);
        if (!f) return std::nullopt;
        x = *f;
    }
    return AirfoilRow{v[0], v[1], v[2], v[3]};
}

// Empty text stands for a stem that is not UTF-8: load_afl then uses "unknown", and
// find_airfoil_file gives up.
std::string stem_text(const fs::path& p) {
    std::string stem = p.stem().string();
    return is_valid_utf8(stem) ? stem : std::string();
}

// True for names that would escape the folder they are joined to.
bool escapes_folder(const fs::path& name) {
    // Joining a path with an absolute one discards the left side, so such a name would leave the
    // folder without any "..".
    if (name.is_absolute() || name.has_root_path()) return true;
    for (const fs::path& part : name) {
        if (part == "..") return true;
    }
    return false;
}

// The error_code overload makes a missing or unreadable path return false instead of throwing.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::optional<AirfoilTable> parse_afl(std::string_view name, std::string_view text) {
    LineSplitter lines(text, LineBreaks::Lf);
    std::string_view line;
    // The first line only has to exist; its content is not used.
    if (!lines.next(line)) return std::nullopt;  // no first line
    if (!lines.next(line)) return std::nullopt;  // no second line

    AirfoilTable table;
    table.name = std::string(name);
    {
        Words words(trim(line));
        std::string_view first;
        table.version = 900;
        if (words.next(first)) {
            if (const auto v = parse_u32(first)) table.version = *v;
        }
    }

    bool in_table = false;
    table.rows.reserve(kTypicalRows);
    while (lines.next(line)) {
        line = trim(line);
        if (line.empty()) continue;
        if (!in_table) {
            // Switches from header to rows for good. The match is case-sensitive and covers the
            // first five characters only.
            if (line.substr(0, 5) == "alpha") {
                in_table = true;
                continue;
            }
            float first = 0.0f, second = 0.0f;
            std::size_t count = 0;
            Words words(line);
            std::string_view w;
            while (words.next(w)) {
                const auto f = parse_f32(w);
                if (!f) continue;
                if (count == 0) first = *f;
                if (count == 1) second = *f;
                ++count;
            }
            // Words that are no numbers are not counted. If several header lines hold ten or more
            // numbers, the last of them supplies both values.
            if (count >= 10) {
                table.header_a = first;
                table.header_b = second;
            }
            continue;
        }
        if (const auto row = parse_row(line); row && all_finite(*row)) table.rows.push_back(*row);
    }
    if (table.rows.empty()) return std::nullopt;
    // Stable, so rows with the same angle keep their order from the file.
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const AirfoilRow& a, const AirfoilRow& b) { return a.alpha_deg < b.alpha_deg; });
    return table;
}

Result<AirfoilTable> load_afl(const fs::path& path) {
    auto text = read_file_text(path, kAirfoilFileMaxBytes);
    if (!text) return tl::unexpected(text.error());
    if (!is_valid_utf8(*text)) return fail(path.string() + ": not valid UTF-8 text");
    std::string name = stem_text(path);
    if (name.empty()) name = "unknown";
    auto table = parse_afl(name, *text);
    if (!table) return fail(path.string() + ": no airfoil rows");
    return std::move(*table);
}

AirfoilTable AirfoilTable::default_symmetric() {
    AirfoilTable t;
    t.name = "default_symmetric";
    t.version = 900;
    t.header_a = 3.0f;
    t.header_b = 0.12f;
    t.rows.reserve(361);
    for (int i = -180; i <= 180; ++i) {
        const float deg = static_cast<float>(i);
        const float a = deg * 0.017453292f;
        float lift = 0.0f;
        // The linear part reaches its cap early: 10 degrees gives about 1.10, while 12 degrees
        // would give 1.32 and is held at 1.3. Outside it the sine takes over, so 16 degrees drops
        // to about 0.58.
        if (i >= -15 && i <= 15) {
            lift = std::clamp(6.2831855f * a, -1.3f, 1.3f);
        } else {
            lift = 1.1f * std::sin(2.0f * a);
        }
        const float s = std::sin(a);
        // Runs from 0.012 at 0 degrees to 1.812 at 90.
        const float drag = 0.012f + 1.8f * (s * s);
        t.rows.push_back(AirfoilRow{deg, lift, drag, 0.0f});
    }
    return t;
}

AirfoilCoefficients AirfoilTable::coefficients(float alpha_deg) const {
    if (rows.empty()) return {};  // only a default-constructed table
    const AirfoilRow& first = rows.front();
    const AirfoilRow& last = rows.back();
    // NaN compares false with every angle, so the search could not place it; the first row answers
    // instead.
    if (!std::isfinite(alpha_deg)) return {first.lift, first.drag, first.moment};
    float x = alpha_deg;
    // Bring huge angles near the range first, so the loops below stay short.
    if (x > 1.0e4f || x < -1.0e4f) x = std::fmod(x, 360.0f);
    while (x > 180.0f) x -= 360.0f;
    while (x < -180.0f) x += 360.0f;

    // Nothing is extrapolated beyond the table. Past these two returns x lies strictly between the
    // end angles, so there are at least two rows.
    if (x <= first.alpha_deg) return {first.lift, first.drag, first.moment};
    if (x >= last.alpha_deg) return {last.lift, last.drag, last.moment};

    // The first row at or past x, by halving over the plain array: the
    // flight model asks this for every element four times a frame, and in a
    // build without optimisation std::lower_bound's iterator layers cost
    // several times the search itself.
    const AirfoilRow* row = rows.data();
    std::size_t lo = 0, hi = rows.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (row[mid].alpha_deg < x) lo = mid + 1; else hi = mid;
    }
    // Keeps both k - 1 and k inside the table.
    const std::size_t k = std::clamp<std::size_t>(lo, 1, rows.size() - 1);
    const AirfoilRow& a = rows[k - 1];
    const AirfoilRow& b = rows[k];
    // The minimum span keeps the division away from zero. For rows at 4 and 6 degrees, x = 5 gives
    // t = 0.5, the mean of the two.
    const float span = std::max(b.alpha_deg - a.alpha_deg, 1e-6f);
    const float t = std::clamp((x - a.alpha_deg) / span, 0.0f, 1.0f);
    return {a.lift + (b.lift - a.lift) * t, a.drag + (b.drag - a.drag) * t, a.moment + (b.moment - a.moment) * t};
}

// Tries the exact name first, in the aircraft's folders before the shared one, then any file whose
// name begins with the same stem.
std::optional<fs::path> find_airfoil_file(const fs::path& root, const fs::path& aircraft_dir, std::string_view name) {
    if (name.empty()) return std::nullopt;
    const fs::path name_path(std::string{name});
    if (!escapes_folder(name_path)) {
        for (const fs::path& candidate :
             {aircraft_dir / "airfoils" / name_path, aircraft_dir / "Airfoils" / name_path, root / "Airfoils" / name_path}) {
            if (is_file(candidate)) return candidate;
        }
    }
    // Only the last component is used from here on, so folders in the name, including "..", have
    // no effect on the search.
    const std::string stem = stem_text(name_path.filename());
    if (stem.empty()) return std::nullopt;
    const std::string stem_lower = to_lower_ascii(stem);
    for (const fs::path& dir : {aircraft_dir / "airfoils", root / "Airfoils"}) {
        for (const DirEntry& e : list_dir_sorted(dir)) {
            const std::string file = to_lower_ascii(e.path.filename().string());
            // Ignores ASCII case and accepts longer names: "wing.afl" can find "Wing_2.AFL". The
            // first match in listing order wins.
            if (file.starts_with(stem_lower) && file.ends_with(".afl")) return e.path;
        }
    }
    return std::nullopt;
}

}  // namespace corvane
