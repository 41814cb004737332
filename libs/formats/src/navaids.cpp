#include "corvane/formats/navaids.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "corvane/formats/text.hpp"
#include "corvane/formats/units.hpp"
#include "line_head.hpp"

namespace corvane {

namespace {

// Every line reaches the scans' tests, which judge a row by its columns or
// by the words in its head (see kNavRowColumns and LineHead).
constexpr LineScan kRowScan{};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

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

// The columns of the published files' rows (an "e" elsewhere in the first
// bytes, where it may stand in the latitude, sends a row to the test by
// words). A navaid row, for example
//   12 -09.43000000  147.21000000    128 11010  18       0.200 IXX  TEST 14L DME-ILS
//   2   47.63252778 -122.38952778      0   362  25       0.000 BF   NOLLA NDB
// has its code in columns 0 and 1, a blank in 2, the latitude's sign in 3
// (a blank or "-"), its point in 6 and the blank after its eight decimals
// in 15; a row whose code of one digit has a field of one column,
//   2 -09.43000000  147.21000000 ...
//   2  47.63252778 -122.38952778 ...
// the same one column to the left.
constexpr ColumnLayout kNavRowColumns = column_layout({{2, ' ', ' '}, {3, ' ', '-'}, {6, '.', '.'}, {15, ' ', ' '}});
constexpr ColumnLayout kNarrowNavRowColumns =
    column_layout({{1, ' ', ' '}, {2, ' ', '-'}, {5, '.', '.'}, {14, ' ', ' '}});
// A fix row comes in two published layouts. The newer one, for example
//    39.955873123  -77.324916670 ABCDE ENRT K1 4530263
//   -22.073886490   74.724711663 5040N ENRT K1 4530263
// has the latitude's sign in column 0, its point in 3 and the blank after
// its nine decimals in 13; the older one, still distributed,
//    45.842389 -115.000000 10067
//   -22.073886   74.724712 5040N
// the same with six decimals and the blank in 10. Both are read alike once
// the latitude's end is found.
constexpr ColumnLayout kFixRowColumns = column_layout({{0, ' ', '-'}, {3, '.', '.'}, {13, ' ', ' '}});
constexpr ColumnLayout kOlderFixRowColumns = column_layout({{0, ' ', '-'}, {3, '.', '.'}, {10, ' ', ' '}});

// Whether a row's first word, `len` bytes at `w` followed by white space,
// names a navaid (as kind_of_code_word does), without a branch.
bool is_navaid_code(const char* w, std::size_t len) {
    const unsigned first = static_cast<unsigned char>(w[0]), second = static_cast<unsigned char>(w[1]);
    return ((len == 1) & (first - '2' <= 4u)) | ((len == 2) & (first == '1') & (second - '2' <= 1u));
}

// Whether the first two bytes of a row, followed by a blank, hold a code
// word that names a navaid as line() reads the row ("2 ", " 3", "12"): the
// classes of the two bytes share a bit. Bit 0: a code digit and white space,
// bit 1: white space and a code digit, bit 2: "1" and "2" or "3". A line
// feed ends the line, which is then too short for a row.
struct NavaidCodeClasses {
    std::array<std::uint8_t, 256> first{}, second{};
};
constexpr NavaidCodeClasses kNavaidCodeClasses = [] {
    NavaidCodeClasses c;
    for (unsigned b = 0; b < 256; ++b) {
        const auto ch = static_cast<char>(b);
        const bool digit = ch >= '2' && ch <= '6', white = is_ascii_space(ch) && ch != '\n';
        c.first[b] = static_cast<std::uint8_t>((digit ? 1 : 0) | (white ? 2 : 0) | (ch == '1' ? 4 : 0));
        c.second[b] = static_cast<std::uint8_t>((white ? 1 : 0) | (digit ? 2 : 0) | (ch == '2' || ch == '3' ? 4 : 0));
    }
    return c;
}();

bool navaid_code_in_columns(char first, char second) {
    return (kNavaidCodeClasses.first[static_cast<unsigned char>(first)] &
            kNavaidCodeClasses.second[static_cast<unsigned char>(second)]) != 0;
}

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

// Whether a latitude word may lie within a band, judged from its first
// bytes alone, in two forms:
//  - may_hold(): a word anywhere, by an optional "-", one leading zero
//    before a digit, and the two bytes after them;
//  - may_hold_column(): a word in the column layout of the published files,
//    by its sign column (a blank or "-") and the two bytes before its point
//    (" 47.", "-09.", "  9.", " -9.").
// Exact for the word's integer part; sound for every word without an
// exponent (the scans' tests judge a word with an "e" word by word), since
// a word that does not read as a number is skipped anyway.
class LatitudeBand {
public:
    LatitudeBand(double lo, double hi) : lo_(lo), hi_(hi) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        // Whatever is not ruled out below is let through.
        std::memset(words_, 0xFF, sizeof words_);
        columns_.assign(65536, 0b11);
        for (unsigned neg = 0; neg < 2; ++neg) {
            for (unsigned x = 0; x < 10; ++x) {
                for (unsigned second = 0; second < 256; ++second) {
                    // "4" and "4.7" lie in [4, 5]; "47" and "47.1" in [47, 48],
                    // "470" and longer from 100 up; a leading zero hides the
                    // integer part.
                    const unsigned y = second - unsigned{'0'};
                    bool may = true;
                    if (y > 9) {
                        may = meets(neg, x, x + 1.0);
                    } else if (x != 0) {
                        const double whole = 10.0 * x + y;
                        may = meets(neg, whole, whole + 1.0) || meets(neg, 100.0, kInf);
                    }
                    if (!may) clear(words_[neg], key('0' + x, second));
                }
                // In the columns: "47." and "-09." by their two digits.
                for (unsigned y = 0; y < 10; ++y) {
                    const double whole = 10.0 * x + y;
                    if (!meets(neg, whole, whole + 1.0)) clear_column(neg, key('0' + x, '0' + y));
                }
                // "  9." and " -9." (a blank in the sign column).
                if (!meets(false, x, x + 1.0)) clear_column(false, key(' ', '0' + x));
                if (!meets(true, x, x + 1.0)) clear_column(false, key('-', '0' + x));
            }
            // By tenths: "47.3" lies in [47.3, 47.4].
            for (unsigned tenths = 0; tenths < kTenthsEnd; ++tenths)
                tenths_[neg][tenths] = meets(neg, tenths / 10.0, (tenths + 1) / 10.0);
        }
    }

    // `w` begins a word followed by white space and may be read up to
    // w[4), or to the byte after that white space where the word is shorter.
    bool may_hold(const char* w) const {
        const std::size_t neg = w[0] == '-';
        // "09.43" is 9.43: the zero says nothing of the integer part.
        const std::size_t zero = (w[neg] == '0') & is_digit(w[neg + 1]);
        const char* p = w + neg + zero;
        return test(words_[neg], key(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1])));
    }

    // A word in the columns: `sign` the byte of its sign column, a blank or
    // "-" (told apart by their lowest bit), `first` and `second` the bytes
    // between that column and the point.
    bool may_hold_column(char sign, unsigned char first, unsigned char second) const {
        static_assert((' ' & 1) == 0 && ('-' & 1) == 1);
        return (columns_[key(first, second)] >> (sign & 1)) & 1;
    }

    // A word in the columns that may_hold_column() let through, judged again
    // with `tenth`, the byte after its point: a digit, or white space after
    // "47." (anything else makes no number).
    // Without branches: rows come here at random.
    bool may_hold_column_tenths(bool neg, unsigned char first, unsigned char second, unsigned char tenth) const {
        const unsigned a = first - unsigned{'0'}, b = second - unsigned{'0'}, t = tenth - unsigned{'0'};
        const bool two_digits = a <= 9, minus = first == '-';  // "47." or " -9."
        const bool known = (b <= 9) & (two_digits | (first == ' ') | (minus & !neg));
        const unsigned whole = (10 * a & -unsigned{two_digits}) + b;
        const unsigned tenths = (10 * whole + (t & -unsigned{t <= 9})) & -unsigned{known};
        return !known | tenths_[neg | minus][tenths];
    }

private:
    using Bits = std::uint8_t[65536 / 8];  // by key: whether the word may lie in the band

    // Two bytes as one index.
    static constexpr unsigned key(unsigned first, unsigned second) { return first | second << 8; }
    static void clear(Bits& bits, unsigned k) { bits[k / 8] &= static_cast<std::uint8_t>(~(1u << (k % 8))); }
    static bool test(const Bits& bits, unsigned k) { return (bits[k / 8] >> (k % 8)) & 1; }
    // Whether a word of this sign and a magnitude in [m_lo, m_hi] may lie in
    // the band. The margin keeps rounding at the band's edge out of the
    // decision.
    bool meets(bool neg, double m_lo, double m_hi) const {
        constexpr double kMargin = 1e-6;
        const double v_lo = neg ? -m_hi : m_lo, v_hi = neg ? -m_lo : m_hi;
        return v_hi >= lo_ - kMargin && v_lo <= hi_ + kMargin;
    }
    void clear_column(bool neg, unsigned k) { columns_[k] &= static_cast<std::uint8_t>(neg ? 0b01 : 0b10); }

    static constexpr unsigned kTenthsEnd = 1000;  // up to 99.9

    double lo_, hi_;
    Bits words_[2];  // by sign
    std::bitset<kTenthsEnd> tenths_[2];  // by sign and magnitude in tenths
    // By key: bit 0 whether the word may lie in the band with a blank in its
    // sign column, bit 1 with "-" there. Bytes, not bits: one load per row.
    std::vector<std::uint8_t> columns_;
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

// The sign and integer part of a number word of up to three digits before
// its point: "-122.3", "7.5", "-0.25", "179". `known` is false for any other
// form (more digits, no digit, anything but a point after them), which the
// caller lets through. Reads w[0, kWholeDegreesBytes) whatever `len` is,
// and decides without branches.
struct WholeDegrees {
    bool known, neg;
    unsigned whole;
};
constexpr std::size_t kWholeDegreesBytes = 5;
constexpr unsigned kWholeDegreesEnd = 1000;

WholeDegrees whole_degrees(const char* w, std::size_t len) {
    const bool neg = w[0] == '-';
    const char* p = w + neg;
    const unsigned x0 = static_cast<unsigned char>(p[0]) - unsigned{'0'},
                   x1 = static_cast<unsigned char>(p[1]) - unsigned{'0'},
                   x2 = static_cast<unsigned char>(p[2]) - unsigned{'0'},
                   x3 = static_cast<unsigned char>(p[3]) - unsigned{'0'};
    const bool d0 = x0 <= 9, d1 = d0 & (x1 <= 9), d2 = d1 & (x2 <= 9), d3 = d2 & (x3 <= 9);
    const std::size_t after = static_cast<std::size_t>(neg) + d0 + d1 + d2;
    const bool ends = (after >= len) | (w[after] == '.');
    // Digit by digit, each kept by a mask rather than a branch: the number
    // of digits is as good as random.
    unsigned whole = x0 & -unsigned{d0};
    whole = ((10 * whole + x1) & -unsigned{d1}) | (whole & -unsigned{!d1});
    whole = ((10 * whole + x2) & -unsigned{d2}) | (whole & -unsigned{!d2});
    const bool known = d0 & !d3 & ends;
    return {known, neg, whole & -unsigned{known}};
}

// The bytes the tests read from the start of a row's head: the head, and
// after a word ending at its last byte the bytes whole_degrees() reads.
constexpr std::size_t kRowHeadView = kLineHeadBytes + kWholeDegreesBytes;

// The box around the query position that spares most rows the distance
// test, and its latitude band's quick test on raw bytes.
struct SearchBox {
    Origin origin;
    double lat_half_deg, lon_half_deg;
    LatitudeBand band;
    std::bitset<kWholeDegreesEnd> lon_whole_in_box[2];  // by sign and integer part: whether it may lie in the box

    SearchBox(double lat, double lon, double lat_half, double lon_half)
        : origin(lat, lon), lat_half_deg(lat_half), lon_half_deg(lon_half), band(lat - lat_half, lat + lat_half) {
        // A longitude of this sign and integer part lies within half a degree
        // of the middle of [whole, whole + 1]; the margin keeps rounding at
        // the box's edge out of the decision.
        constexpr double kMargin = 1e-6;
        for (unsigned neg = 0; neg < 2; ++neg)
            for (unsigned whole = 0; whole < kWholeDegreesEnd; ++whole)
                lon_whole_in_box[neg][whole] =
                    longitude_gap_deg((neg ? -1.0 : 1.0) * (whole + 0.5), lon) <= lon_half + 0.5 + kMargin;
    }

    // Whether a latitude word certainly lies outside the band, judged by its
    // integer part when it is a plain decimal.
    bool outside_band(std::string_view lat_word) const {
        return certainly_outside(lat_word, origin.lat - lat_half_deg, origin.lat + lat_half_deg);
    }

    // Whether a longitude word, `len` bytes at `w`, may lie in the box,
    // judged by its sign and integer part; sound for every word without an
    // exponent, like the latitude band. Reads w[0, kWholeDegreesBytes).
    bool may_hold_longitude(const char* w, std::size_t len) const {
        const WholeDegrees lon = whole_degrees(w, len);
        return !lon.known | lon_whole_in_box[lon.neg][lon.whole];
    }

    // Whether the word of a row's head that begins at or after `from`, the
    // row's longitude, may lie in the box; true when it cannot be judged
    // from the head. Reads kRowHeadView bytes.
    bool may_hold_longitude_from(const LineHead& head, const char* d, unsigned from) const {
        const HeadWord lon = head.word_from(from);
        const bool judged = head.ends_on_first_line(lon) & !head.has_e(lon);
        return !judged | may_hold_longitude(d + lon.begin, lon.end - lon.begin);
    }

    // For a row in the columns whose latitude's integer part lies in the
    // band: whether its latitude's tenths, then its longitude (the word
    // after the one holding the point at d[point]) may lie in the box. The
    // columns put white space after the latitude within the first 16 bytes.
    bool may_hold_column_row(const char* d, std::size_t n, bool neg, unsigned point) const {
        if (!band.may_hold_column_tenths(neg, d[point - 2], d[point - 1], d[point + 1])) return false;
        if (n < kRowHeadView) return true;
        const std::uint32_t lat_white = LineHead::masks<16>(d).white >> point;
        const unsigned lat_end = point + std::min(static_cast<unsigned>(std::countr_zero(lat_white)), 16u - point);
        return may_hold_longitude_from(LineHead(LineHead::masks<16>(d + lat_end)), d + lat_end, 0);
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
    // the box. A row in the columns of the published files ("2   47.63 ...",
    // "12 -09.43 ...") is judged by its code and the two bytes before its
    // latitude's point, and when those let it through by its longitude's
    // integer part; any other line by its head (judge_by_head()).
    [[gnu::always_inline]] bool may_want(const char* d, std::size_t n, bool whole) const {
        if (!whole) [[unlikely]]
            return judge_by_head(d, n);
        if (kNavRowColumns.fits(d)) [[likely]]
            return may_want_in_columns<3>(d, n);
        if (kNarrowNavRowColumns.fits(d)) return may_want_in_columns<2>(d, n);
        return judge_by_head(d, n);
    }

    // A row in the columns, its latitude's sign in column `Sign`.
    template <unsigned Sign>
    [[gnu::always_inline]] bool may_want_in_columns(const char* d, std::size_t n) const {
        // The band first: it rules out most rows, while the codes of the rows
        // of a file follow no pattern a branch could learn.
        if (!box_.band.may_hold_column(d[Sign], d[Sign + 1], d[Sign + 2])) [[likely]]
            return false;
        return navaid_code_in_columns(d[0], d[1]) && may_hold_column_row(d, n, d[Sign] == '-', Sign + 3);
    }

    [[gnu::noinline]] bool may_hold_column_row(const char* d, std::size_t n, bool neg, unsigned point) const {
        return box_.may_hold_column_row(d, n, neg, point);
    }

    // The line test for any layout: a row is judged by the words in its
    // head: its code, its latitude's first bytes, and when those let it
    // through its longitude's integer part; rows of any code width, either
    // sign and any blanks (" 2  47.4 ...", "3\t-7.5 ...") alike. A line
    // whose code or latitude does not lie whole in the head, or whose
    // latitude holds an "e", is judged word by word (rejects()).
    [[gnu::noinline]] bool judge_by_head(const char* d, std::size_t n) const {
        if (n < kRowHeadView) return !rejects(d, n);
        const LineHead head(d);
        const HeadWord code = head.word_from(0), lat = head.word_from(code.end);
        if (!head.ends_on_first_line(lat) || head.has_e(lat)) return !rejects(d, n);
        if (!(is_navaid_code(d + code.begin, code.end - code.begin) & box_.band.may_hold(d + lat.begin))) return false;
        return box_.may_hold_longitude_from(head, d, lat.end);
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
    // the box. A row in the columns of either published layout
    // (" 39.95 ...", "-22.07 ...") is judged by the two bytes before its
    // latitude's point, and when those let it through by its longitude's
    // integer part; any other line by its head (judge_by_head()).
    [[gnu::always_inline]] bool may_want(const char* d, std::size_t n, bool whole) const {
        if (!whole) [[unlikely]]
            return judge_by_head(d, n);
        if (!kFixRowColumns.fits(d) && !kOlderFixRowColumns.fits(d)) [[unlikely]]
            return judge_by_head(d, n);
        if (!box_.band.may_hold_column(d[0], d[1], d[2])) [[likely]]
            return false;
        return may_hold_column_row(d, n, d[0] == '-');
    }

    [[gnu::noinline]] bool may_hold_column_row(const char* d, std::size_t n, bool neg) const {
        return box_.may_hold_column_row(d, n, neg, 3);
    }

    // The line test for any layout: a row is judged by the words in its
    // head: its latitude's first bytes, and when those let it through its
    // longitude's integer part. A line whose latitude does not lie whole in
    // the head, or holds an "e", is judged word by word (rejects()).
    [[gnu::noinline]] bool judge_by_head(const char* d, std::size_t n) const {
        if (n < kRowHeadView) return !rejects(d, n);
        const LineHead head(d);
        const HeadWord lat = head.word_from(0);
        if (!head.ends_on_first_line(lat) || head.has_e(lat)) return !rejects(d, n);
        if (!box_.band.may_hold(d + lat.begin)) return false;
        return box_.may_hold_longitude_from(head, d, lat.end);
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
