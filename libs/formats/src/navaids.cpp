#include "corvane/formats/navaids.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"

namespace corvane {

namespace {

// Every line reaches the scans' tests; the exponent marks let them reject a
// row by its latitude's leading digits.
constexpr LineScan kRowScan{.exponent_marks = true};

// The blanks the tests' quick path passes over: the ones rows are laid out
// with. Other white space in a row sends it down the word-by-word path.
constexpr bool is_nav_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The tests' quick path reads a code word of at most two bytes, a blank and
// the first three bytes of a latitude, all within a whole line's first
// kLineTestBytes; blanks before and between them take up the rest.
constexpr std::size_t kLatitudeTestBytes = 3;
constexpr std::size_t kCodeTestBytes = 3;  // a code word of two bytes and a blank
static_assert(kLineTestBytes >= kCodeTestBytes + kLatitudeTestBytes);

// The offset of the first byte at or after `at` that is no blank. A whole
// line's line feed lies in view and is no blank, so the run ends there at
// the latest.
std::size_t skip_blanks(const char* d, std::size_t at) {
    while (is_nav_blank(d[at])) ++at;
    return at;
}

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
    double d = std::abs(lon_a - lon_b);
    if (d >= 360.0) d = std::fmod(d, 360.0);  // not NaN: a gap beyond a full turn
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

// Whether a latitude word may lie within a band, from its first bytes alone:
// an optional "-" and the first two bytes after it. Exact for the word's
// integer part; sound for every word without an exponent (the scans' marks
// hand out every line that may hold one), since a word that does not read
// as a number is skipped anyway.
class LatitudeBand {
public:
    LatitudeBand(double lo, double hi) {
        // The margin keeps rounding at the band's edge out of the decision.
        constexpr double kMargin = 1e-6;
        constexpr double kInf = std::numeric_limits<double>::infinity();
        // A word led by anything but a digit after the sign is let through.
        std::memset(bits_, 0xFF, sizeof bits_);
        for (unsigned neg = 0; neg < 2; ++neg) {
            // Whether a word of this sign and a magnitude in [m_lo, m_hi] may
            // lie in the band.
            const auto meets = [&](double m_lo, double m_hi) {
                const double v_lo = neg ? -m_hi : m_lo, v_hi = neg ? -m_lo : m_hi;
                return v_hi >= lo - kMargin && v_lo <= hi + kMargin;
            };
            for (unsigned x = 0; x < 10; ++x) {
                for (unsigned second = 0; second < 256; ++second) {
                    // "4" and "4.7" lie in [4, 5]; "47" and "47.1" in [47, 48],
                    // "470" and longer from 100 up; a leading zero hides the
                    // integer part.
                    const unsigned y = second - unsigned{'0'};
                    bool may = true;
                    if (y > 9) {
                        may = meets(x, x + 1.0);
                    } else if (x != 0) {
                        const double whole = 10.0 * x + y;
                        may = meets(whole, whole + 1.0) || meets(100.0, kInf);
                    }
                    const unsigned k = key('0' + x, second);
                    if (!may) bits_[neg][k / 8] &= static_cast<std::uint8_t>(~(1u << (k % 8)));
                }
            }
        }
    }

    // `w` may be read up to w[3).
    bool may_hold(const char* w) const {
        const std::size_t neg = w[0] == '-';
        const unsigned k = key(static_cast<unsigned char>(w[neg]), static_cast<unsigned char>(w[neg + 1]));
        return (bits_[neg][k / 8] >> (k % 8)) & 1;
    }

private:
    // The two bytes after the sign as one index.
    static constexpr unsigned key(unsigned first, unsigned second) { return first << 8 | second; }

    std::uint8_t bits_[2][65536 / 8];  // by sign and key: whether the word may lie in the band
};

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

struct LatLon {
    double lat, lon;  // degrees
};

// The box around the query position that spares most rows the distance
// test, and its latitude band's quick test on raw bytes.
struct SearchBox {
    Origin origin;
    double lat_half_deg, lon_half_deg;
    LatitudeBand band;

    SearchBox(double lat, double lon, double lat_half, double lon_half)
        : origin(lat, lon), lat_half_deg(lat_half), lon_half_deg(lon_half), band(lat - lat_half, lat + lat_half) {}

    // Whether a latitude word certainly lies outside the band, judged by its
    // integer part when it is a plain decimal.
    bool outside_band(std::string_view lat_word) const {
        return certainly_outside(lat_word, origin.lat - lat_half_deg, origin.lat + lat_half_deg);
    }

    // Whether a longitude word may lie in the box, judged by its sign and
    // integer part; sound for every word without an exponent, like the
    // latitude band.
    bool may_hold_longitude(std::string_view w) const {
        std::size_t i = w.size() > 0 && w[0] == '-';
        const std::size_t first_digit = i;
        int whole = 0;
        while (i < w.size() && i - first_digit < 4 && w[i] >= '0' && w[i] <= '9') whole = whole * 10 + (w[i++] - '0');
        if (i == first_digit || i - first_digit == 4 || (i < w.size() && w[i] != '.')) return true;
        // The value lies within half a degree of the middle of [whole, whole + 1].
        const double middle = (first_digit ? -1.0 : 1.0) * (whole + 0.5);
        constexpr double kMargin = 1e-6;
        return longitude_gap_deg(middle, origin.lon) <= lon_half_deg + 0.5 + kMargin;
    }

    // The position two words give when both read and it lies in the box.
    std::optional<LatLon> place(std::string_view lat_word, std::string_view lon_word) const {
        const auto lat = parse_f64(lat_word);
        if (!lat || std::abs(*lat - origin.lat) > lat_half_deg) return std::nullopt;
        const auto lon = parse_f64(lon_word);
        if (!lon || longitude_gap_deg(*lon, origin.lon) > lon_half_deg) return std::nullopt;
        return LatLon{*lat, *lon};
    }
};

// Collects navaids near the origin, one line at a time.
class NavaidScan {
public:
    NavaidScan(double lat, double lon, float range_nm)
        : range_nm_(range_nm), box_(lat, lon, static_cast<double>(range_nm) / 45.0,
                                    // Never narrower than twice the latitude box.
                                    std::max(2.0 * range_nm / 45.0, longitude_half_width_deg(lat, range_nm / 45.0))) {}

    // The scan's line test: false when the line certainly is no navaid in
    // the box. A whole row laid out as files do ("3 47.44 ...",
    // "2  38.08 ...", " 12\t-7.5 ...": a code of one or two digits, blanks
    // before and after it) is judged by its code and its latitude's first
    // bytes, and when those let it through by its position; any other line
    // word by word.
    bool may_want(const char* d, std::size_t n, bool whole) const {
        if (!whole) [[unlikely]]
            return !rejects(d, n);
        const std::size_t code = skip_blanks(d, 0);
        if (code > kLineTestBytes - kCodeTestBytes - kLatitudeTestBytes) [[unlikely]]
            return !rejects(d, n);
        const bool short_code = is_nav_blank(d[code + 1]);
        if (!short_code && !(is_digit(d[code + 1]) && is_nav_blank(d[code + 2]))) [[unlikely]]
            return !rejects(d, n);
        const char c0 = d[code], c1 = d[code + 1];
        const bool navaid = short_code ? c0 >= '2' && c0 <= '6' : c0 == '1' && (c1 == '2' || c1 == '3');
        if (!navaid) [[likely]]
            return false;
        const std::size_t lat = skip_blanks(d, code + (short_code ? 1 : 2));
        if (lat > kLineTestBytes - kLatitudeTestBytes) [[unlikely]]
            return !rejects(d, n);
        if (!box_.band.may_hold(d + lat)) [[likely]]
            return false;
        return in_box(std::string_view(d, n));
    }

    // Whether the position of the whole row at the start of `text` lies in
    // the box. The words are taken from the text on: a row short of them is
    // skipped by line() whatever the words after it say. Out of line, like
    // rejects(): the test's quick path is run on every row.
    [[gnu::noinline]] bool in_box(std::string_view text) const {
        Words it(text);
        std::string_view code_word, lat_word, lon_word;
        return it.next(code_word) && it.next(lat_word) && it.next(lon_word) && box_.may_hold_longitude(lon_word) &&
               box_.place(lat_word, lon_word);
    }

    // True when the line certainly is no navaid in the latitude band: its
    // first word is no navaid row code, or its latitude lies outside. Judged
    // word by word from the bytes in view.
    [[gnu::noinline]] bool rejects(const char* d, std::size_t n) const {
        std::size_t at = 0;
        std::string_view code_word, lat_word;
        if (!next_word_in_view(d, n, at, code_word)) return false;
        if (!kind_of_code_word(code_word)) return true;
        if (!next_word_in_view(d, n, at, lat_word)) return false;
        return box_.outside_band(lat_word);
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
        const auto at = box_.place(lat_word, lon_word);
        if (!at) return;
        if (!is_valid_utf8(line)) {
            decoded_ = utf8_lossy(line);
            line = decoded_;
        }
        split_into(line, w_);
        if (w_.size() < 9) return;
        const GreatCircle gc = box_.origin.to(at->lat, at->lon);
        // Also drops a position of NaN, whose distance compares with nothing.
        if (!(gc.distance_nm <= range_nm_)) return;
        Navaid n;
        n.ident = std::string(w_[7]);
        n.name = join_words(w_, 8);
        n.lat = at->lat;
        n.lon = at->lon;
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
    float range_nm_;
    SearchBox box_;
    std::vector<std::string_view> w_;
    std::string decoded_;
    std::vector<Navaid> found_;
};

// Collects fixes near the origin, one line at a time.
class FixScan {
public:
    FixScan(double lat, double lon, float range_nm)
        : range_nm_(range_nm), box_(lat, lon, static_cast<double>(range_nm) / 60.0 + 0.1,
                                    longitude_half_width_deg(lat, static_cast<double>(range_nm) / 60.0 + 0.1)) {}

    // The scan's line test: false when the line certainly holds no fix in
    // the box. A whole line is judged by its latitude's first bytes (after
    // the blanks that lead it, as in " 39.95 ..."), and when those let it
    // through by its position; a cut-off one word by word.
    bool may_want(const char* d, std::size_t n, bool whole) const {
        if (!whole) [[unlikely]]
            return !rejects(d, n);
        const std::size_t lat = skip_blanks(d, 0);
        if (lat > kLineTestBytes - kLatitudeTestBytes) [[unlikely]]
            return !rejects(d, n);
        if (!box_.band.may_hold(d + lat)) [[likely]]
            return false;
        return in_box(std::string_view(d, n));
    }

    // Whether the position of the whole row at the start of `text` lies in
    // the box, as for navaids.
    [[gnu::noinline]] bool in_box(std::string_view text) const {
        Words it(text);
        std::string_view lat_word, lon_word;
        return it.next(lat_word) && it.next(lon_word) && box_.may_hold_longitude(lon_word) &&
               box_.place(lat_word, lon_word);
    }

    // True when the line's latitude certainly lies outside the band, judged
    // word by word from the bytes in view.
    [[gnu::noinline]] bool rejects(const char* d, std::size_t n) const {
        std::size_t at = 0;
        std::string_view lat_word;
        if (!next_word_in_view(d, n, at, lat_word)) return false;
        return box_.outside_band(lat_word);
    }

    void line(std::string_view raw) {
        const std::string_view line = trim(raw);
        if (line.empty() || line == "I" || line == "A" || line == "99") return;
        Words it(line);
        std::string_view lat_word, lon_word, ident;
        if (!it.next(lat_word) || !it.next(lon_word) || !it.next(ident)) return;
        const auto at = box_.place(lat_word, lon_word);
        if (!at) return;
        const GreatCircle gc = box_.origin.to(at->lat, at->lon);
        if (!(range_nm_ >= gc.distance_nm)) return;
        Fix f;
        f.ident = is_valid_utf8(ident) ? std::string(ident) : utf8_lossy(ident);
        f.lat = at->lat;
        f.lon = at->lon;
        f.distance_nm = gc.distance_nm;
        f.bearing_deg = gc.bearing_deg;
        found_.push_back(std::move(f));
    }

    std::vector<Fix> finish(std::size_t max_count) && {
        sort_nearest_first(found_, max_count);
        return std::move(found_);
    }

private:
    float range_nm_;
    SearchBox box_;
    std::vector<Fix> found_;
};

// One pass over the lines of a LineSplitter or a FileLineReader: the lines
// the scan's test rules out are passed over unsplit.
template <class Lines, class Scan>
void scan_lines(Lines& lines, Scan& scan) {
    const auto test = [&scan](const char* d, std::size_t n, bool whole) { return scan.may_want(d, n, whole); };
    std::string_view line;
    while (lines.next_candidate(line, kRowScan, test)) scan.line(line);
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
    auto reader = FileLineReader::open(path, kNavDataBufferBytes);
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
