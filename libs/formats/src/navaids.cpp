#include "corvane/formats/navaids.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {

// Both files are read through the line reader's default buffer: the scans
// pass over whole stretches of it at a time.
constexpr std::size_t kReadBufferBytes = FileLineReader::kDefaultBufferBytes;

// The query position with its trigonometry done once per scan.
struct Origin {
    double lat, lon;
    double sin_lat, cos_lat;

    Origin(double lat_deg, double lon_deg)
        : lat(lat_deg), lon(lon_deg), sin_lat(std::sin(lat_deg * kRadiansPerDegreeF64)), cos_lat(std::cos(lat_deg * kRadiansPerDegreeF64)) {}

    GreatCircle to(double lat2, double lon2) const {
        const double phi2 = lat2 * kRadiansPerDegreeF64;
        const double dphi = (lat2 - lat) * kRadiansPerDegreeF64;
        const double dlambda = (lon2 - lon) * kRadiansPerDegreeF64;
        const double cos2 = std::cos(phi2);
        const double s_phi = std::sin(dphi / 2.0);
        const double s_lambda = std::sin(dlambda / 2.0);
        // Rounding can lift `a` a hair above 1 for antipodal points.
        const double a = std::min(s_phi * s_phi + cos_lat * cos2 * s_lambda * s_lambda, 1.0);
        const double distance = 2.0 * std::atan2(std::sqrt(a), std::sqrt(1.0 - a)) * kEarthRadiusNm;
        const double y = std::sin(dlambda) * cos2;
        const double x = cos_lat * std::sin(phi2) - sin_lat * cos2 * std::cos(dlambda);
        const double bearing = std::fmod(std::atan2(y, x) * kDegreesPerRadianF64 + 360.0, 360.0);
        return {static_cast<float>(distance), static_cast<float>(bearing)};
    }
};

// The kind named by a row's first word, written as plain digits ("02" or
// "+2" name no row).
std::optional<NavaidKind> kind_of_code_word(std::string_view word) {
    if (word.empty() || word.size() > 2 || word[0] < '1' || word[0] > '9') return std::nullopt;
    const auto code = parse_i32(word);
    return code ? navaid_kind_for_row(*code) : std::nullopt;
}

// Whether a number word certainly lies outside [lo, hi], judged from its
// integer part alone. Only plain words (sign, digits, fraction) are judged;
// anything else is left to the full parse. Most rows of a world file are far
// from the query, and this spares them the float conversion.
bool certainly_outside(std::string_view w, double lo, double hi) {
    std::size_t i = 0;
    bool neg = false;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) neg = w[i++] == '-';
    const std::size_t first_digit = i;
    std::int64_t whole = 0;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9' && i - first_digit < 9) whole = whole * 10 + (w[i++] - '0');
    if (i == first_digit) return false;
    if (i < w.size()) {
        if (w[i++] != '.') return false;
        for (; i < w.size(); ++i)
            if (w[i] < '0' || w[i] > '9') return false;
    }
    // The value's magnitude lies in [whole, whole + 1]; the margin keeps
    // rounding at the box edge out of the decision.
    constexpr double kMargin = 1e-6;
    const double mag_lo = static_cast<double>(whole), mag_hi = mag_lo + 1.0;
    const double v_lo = neg ? -mag_hi : mag_lo, v_hi = neg ? -mag_lo : mag_hi;
    return v_hi < lo - kMargin || v_lo > hi + kMargin;
}

// Longitude difference in degrees, wrapped into 0..180 (the same meridian
// written as -180 and +180 is one).
double longitude_gap_deg(double lon_a, double lon_b) {
    const double d = std::fmod(std::abs(lon_a - lon_b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// Half-width in longitude of the search box around `lat` whose latitude
// half-width is `lat_box_deg`: the box must hold every point within range
// at the box's edge nearest the pole, where a degree of longitude is
// shortest. Once the box reaches a pole it holds every longitude (180).
double longitude_half_width_deg(double lat, double lat_box_deg) {
    const double edge = std::abs(lat) + lat_box_deg;
    if (!(edge < 90.0)) return 180.0;
    const double half = lat_box_deg / std::cos(edge * kRadiansPerDegreeF64);
    return half < 180.0 ? half : 180.0;
}

// The scans' skip hook: the offset of the first line start in [0, n) whose
// line `rejects` does not rule out, or n. `rejects(line, bytes_in_view)`
// looks at a line's first words only and must not rule out a line it cannot
// judge from the bytes in view. Line feeds are found sixteen bytes at a time,
// so a line that is ruled out costs a few byte tests.
template <class Rejects>
std::size_t skip_rejected_lines(const char* d, std::size_t n, const Rejects& rejects) {
    if (n == 0 || !rejects(d, n)) return 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)), lf)));
        while (mask != 0) {
            const std::size_t start = i + static_cast<std::size_t>(__builtin_ctz(mask)) + 1;
            mask &= mask - 1;
            if (start >= n) return n;
            if (!rejects(d + start, n - start)) return start;
        }
    }
#endif
    for (; i < n; ++i) {
        if (d[i] != '\n') continue;
        const std::size_t start = i + 1;
        if (start >= n) return n;
        if (!rejects(d + start, n - start)) return start;
    }
    return n;
}

// The next word of a line from `at` on (leading blanks passed over): its
// bounds in `word`, and false when the line ends first or the word runs to
// the end of the bytes in view, so it cannot be judged.
bool next_word_in_view(const char* d, std::size_t n, std::size_t& at, std::string_view& word) {
    while (at < n && d[at] != '\n' && is_ascii_space(d[at])) ++at;
    const std::size_t begin = at;
    while (at < n && !is_ascii_space(d[at])) ++at;
    if (at == n || at == begin) return false;
    word = std::string_view(d + begin, at - begin);
    return true;
}

template <class Record>
void sort_nearest_first(std::vector<Record>& list, std::size_t max_count) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Record& a, const Record& b) { return a.distance_nm < b.distance_nm; });
    if (list.size() > max_count) list.resize(max_count);
}

// Collects navaids near the origin, one line at a time.
class NavaidScan {
public:
    NavaidScan(double lat, double lon, float range_nm)
        : origin_(lat, lon), range_nm_(range_nm), box_deg_(static_cast<double>(range_nm) / 45.0),
          // Never narrower than twice the latitude box.
          lon_box_deg_(std::max(2.0 * box_deg_, longitude_half_width_deg(lat, box_deg_))) {}

    // True when the line certainly is no navaid in the latitude band: its
    // first word is no navaid row code, or its latitude lies outside.
    bool rejects(const char* d, std::size_t n) const {
        std::size_t at = 0;
        std::string_view code_word, lat_word;
        if (!next_word_in_view(d, n, at, code_word)) return false;
        if (!kind_of_code_word(code_word)) return true;
        if (!next_word_in_view(d, n, at, lat_word)) return false;
        return certainly_outside(lat_word, origin_.lat - box_deg_, origin_.lat + box_deg_);
    }

    void line(std::string_view raw) {
        std::string_view line = trim(raw);
        Words it(line);
        std::string_view code_word, lat_word, lon_word;
        if (!it.next(code_word)) return;
        // Cheap tests first: the code, then the box around the origin.
        const auto kind = kind_of_code_word(code_word);
        if (!kind) return;
        if (!it.next(lat_word) || !it.next(lon_word)) return;
        if (certainly_outside(lat_word, origin_.lat - box_deg_, origin_.lat + box_deg_)) return;
        const auto lat = parse_f64(lat_word);
        if (!lat || std::abs(*lat - origin_.lat) > box_deg_) return;
        const auto lon = parse_f64(lon_word);
        if (!lon || longitude_gap_deg(*lon, origin_.lon) > lon_box_deg_) return;
        if (!is_valid_utf8(line)) {
            decoded_ = utf8_lossy(line);
            line = decoded_;
        }
        split_into(line, w_);
        if (w_.size() < 9) return;
        const GreatCircle gc = origin_.to(*lat, *lon);
        // Also drops a position of NaN, whose distance compares with nothing.
        if (!(gc.distance_nm <= range_nm_)) return;
        Navaid n;
        n.ident = std::string(w_[7]);
        n.name = join_words(w_, 8);
        n.lat = *lat;
        n.lon = *lon;
        n.elevation_ft = parse_f32(w_[3]).value_or(0.0f);
        n.frequency = parse_f32(w_[4]).value_or(0.0f);
        if (*kind != NavaidKind::Ndb) n.frequency /= 100.0f;
        n.range_nm = parse_f32(w_[5]).value_or(25.0f);
        n.distance_nm = gc.distance_nm;
        n.bearing_deg = gc.bearing_deg;
        n.kind = *kind;
        found_.push_back(std::move(n));
    }

    std::vector<Navaid> finish(std::size_t max_count) && {
        sort_nearest_first(found_, max_count);
        return std::move(found_);
    }

private:
    Origin origin_;
    float range_nm_;
    double box_deg_;
    double lon_box_deg_;
    std::vector<std::string_view> w_;
    std::string decoded_;
    std::vector<Navaid> found_;
};

// Collects fixes near the origin, one line at a time.
class FixScan {
public:
    FixScan(double lat, double lon, float range_nm) : origin_(lat, lon), range_nm_(range_nm) {
        lat_box_deg_ = static_cast<double>(range_nm) / 60.0 + 0.1;
        lon_box_deg_ = longitude_half_width_deg(lat, lat_box_deg_);
    }

    // True when the line's latitude certainly lies outside the band.
    bool rejects(const char* d, std::size_t n) const {
        std::size_t at = 0;
        std::string_view lat_word;
        if (!next_word_in_view(d, n, at, lat_word)) return false;
        return certainly_outside(lat_word, origin_.lat - lat_box_deg_, origin_.lat + lat_box_deg_);
    }

    void line(std::string_view raw) {
        const std::string_view line = trim(raw);
        if (line.empty() || line == "I" || line == "A" || line == "99") return;
        // The latitude decides most rows; the other words are split only
        // for those it lets through.
        Words it(line);
        std::string_view lat_word, lon_word, ident;
        if (!it.next(lat_word)) return;
        if (certainly_outside(lat_word, origin_.lat - lat_box_deg_, origin_.lat + lat_box_deg_)) return;
        const auto lat = parse_f64(lat_word);
        if (!lat || std::abs(*lat - origin_.lat) > lat_box_deg_) return;
        if (!it.next(lon_word) || !it.next(ident)) return;
        const auto lon = parse_f64(lon_word);
        if (!lon || longitude_gap_deg(*lon, origin_.lon) > lon_box_deg_) return;
        const GreatCircle gc = origin_.to(*lat, *lon);
        if (!(range_nm_ >= gc.distance_nm)) return;
        Fix f;
        f.ident = is_valid_utf8(ident) ? std::string(ident) : utf8_lossy(ident);
        f.lat = *lat;
        f.lon = *lon;
        f.distance_nm = gc.distance_nm;
        f.bearing_deg = gc.bearing_deg;
        found_.push_back(std::move(f));
    }

    std::vector<Fix> finish(std::size_t max_count) && {
        sort_nearest_first(found_, max_count);
        return std::move(found_);
    }

private:
    Origin origin_;
    float range_nm_;
    double lat_box_deg_ = 0.0;
    double lon_box_deg_ = 0.0;
    std::vector<Fix> found_;
};

// One pass over the lines of a LineSplitter or a FileLineReader: the lines
// the scan's skip hook rules out are passed over in blocks.
template <class Lines, class Scan>
void scan_lines(Lines& lines, Scan& scan) {
    const auto skip = [&scan](const char* d, std::size_t n) {
        return skip_rejected_lines(d, n, [&scan](const char* l, std::size_t m) { return scan.rejects(l, m); });
    };
    std::string_view line;
    while (lines.next_candidate(line, skip)) scan.line(line);
}

template <class Scan>
auto scan_text(std::string_view text, Scan scan, std::size_t max_count) {
    LineSplitter lines(text, LineBreaks::Lf);
    scan_lines(lines, scan);
    return std::move(scan).finish(max_count);
}

template <class Scan>
auto scan_file(const std::filesystem::path& path, Scan scan, std::size_t max_count)
    -> Result<decltype(std::move(scan).finish(max_count))> {
    auto reader = FileLineReader::open(path, kReadBufferBytes);
    if (!reader) return tl::unexpected(reader.error());
    scan_lines(*reader, scan);
    if (reader->error()) return tl::unexpected(*reader->error());
    return std::move(scan).finish(max_count);
}

}  // namespace

std::optional<NavaidKind> navaid_kind_for_row(int row_code) {
    switch (row_code) {
    case 2: return NavaidKind::Ndb;
    case 3: return NavaidKind::Vor;
    case 4:
    case 5: return NavaidKind::Localizer;
    case 6: return NavaidKind::Glideslope;
    case 12:
    case 13: return NavaidKind::Dme;
    default: return std::nullopt;
    }
}

GreatCircle great_circle(double lat1, double lon1, double lat2, double lon2) {
    return Origin(lat1, lon1).to(lat2, lon2);
}

Result<std::vector<Navaid>> load_navaids_near(const std::filesystem::path& path, double lat, double lon,
                                              float range_nm, std::size_t max_count) {
    return scan_file(path, NavaidScan(lat, lon, range_nm), max_count);
}

Result<std::vector<Fix>> load_fixes_near(const std::filesystem::path& path, double lat, double lon, float range_nm,
                                         std::size_t max_count) {
    return scan_file(path, FixScan(lat, lon, range_nm), max_count);
}

std::vector<Navaid> parse_navaids_near(std::string_view text, double lat, double lon, float range_nm,
                                       std::size_t max_count) {
    return scan_text(text, NavaidScan(lat, lon, range_nm), max_count);
}

std::vector<Fix> parse_fixes_near(std::string_view text, double lat, double lon, float range_nm,
                                  std::size_t max_count) {
    return scan_text(text, FixScan(lat, lon, range_nm), max_count);
}

}  // namespace corvane
