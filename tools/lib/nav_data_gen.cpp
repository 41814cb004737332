/*
 * Generates synthetic airport, navaid and fix files as text, drawing all varying values from a
 * seeded random sequence. The three public writers share one path: open an Out, seed an Rng, write
 * the header lines, write one record per loop pass, end with a "99" line and return what close()
 * gives. Out formats rows into memory and keeps the first I/O error until close(), so a path that
 * cannot be opened is also reported only there. The helpers take the same Rng by reference, so
 * adding, removing or reordering a single draw changes every value drawn after it.
 */
#include "nav_data_gen.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

namespace corvane::tools {

namespace {

// Xorshift generator with 64 bits of state. The sequence depends on the seed alone, which makes
// the generated data repeatable.
struct Rng {
    std::uint64_t s;
    // The multiplier spreads neighbouring seeds apart. The added constant gives seed 0 a non-zero
    // state; xorshift would otherwise return zero forever.
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Both ends are included, so range(0, 9) has ten outcomes. hi must not be below lo: with hi ==
    // lo - 1 the modulus would be zero.
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the factor is 2^-53,
    // so the fraction lies in [0, 1) before it is scaled to the interval.
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    }
};

// Buffered writer: text is formatted into memory and written in 1 MiB blocks;
// each line ends in `line_end`.
class Out {
public:
    // A failed open is only recorded here; lines can still be added and close() returns the error.
    // line_end is kept as a view, so its text must outlive the object.
    explicit Out(const std::filesystem::path& path, std::string_view line_end = "\n")
        : f_(std::fopen(path.c_str(), "wb")), line_end_(line_end) {
        if (!f_) error_ = fmt::format("{}: {}", path.string(), std::strerror(errno));
        // The extra 4096 bytes let the line that crosses the block size fit, as a rule, without
        // growing the buffer.
        buf_.reserve(kBlock + 4096);
    }
    // Acts only when close() was not called, since close() clears f_. It does not flush, so
    // callers must call close() to get the last block written.
    ~Out() {
        if (f_) std::fclose(f_);
    }
    template <class... Args>
    void line(fmt::format_string<Args...> f, Args&&... args) {
        // The size is checked only after a whole line and its ending are in the buffer, so a block
        // always ends at a line end and may run slightly over kBlock.
        fmt::format_to(std::back_inserter(buf_), f, std::forward<Args>(args)...);
        buf_ += line_end_;
        if (buf_.size() >= kBlock) flush();
    }
    // Flushes the remainder first, then closes, because the C library may report a delayed write
    // error only at fclose. Returns the first error met, or the number of bytes including line
    // ends.
    Result<std::uint64_t> close() {
        flush();
        if (f_ && std::fclose(f_) != 0 && error_.empty()) error_ = std::strerror(errno);
        f_ = nullptr;
        if (!error_.empty()) return fail(error_);
        return written_;
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;
    // The count grows and the buffer empties even when the write fails or no file is open. That
    // keeps memory bounded, and the count is never returned then because close() sees error_
    // first.
    void flush() {
        if (f_ && !buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size() && error_.empty())
            error_ = std::strerror(errno);
        written_ += buf_.size();
        buf_.clear();
    }
    std::FILE* f_;
    std::string_view line_end_;
    std::string buf_;
    std::string error_;
    std::uint64_t written_ = 0;
};

// Writes one airport block around a random centre. The size class drawn early on sets the ranges
// for the row counts below, and every coordinate is the centre plus a small jitter in degrees.
void write_airport(Out& out, Rng& rng, const std::string& icao, std::size_t index) {
    const double lat0 = rng.uniform(-60.0, 70.0);
    const double lon0 = rng.uniform(-180.0, 180.0);
    const auto jitter = [&](double span) { return rng.uniform(-span, span); };
    out.line("1 {} {} 0 {} Synthetic Field {}", rng.range(-50, 9000), rng.range(0, 1), icao, index);
    out.line("1302 city Somewhere {}", index % 997);
    out.line("1302 country Synthetia");
    out.line("1302 datum_lat {:.6f}", lat0);
    out.line("1302 datum_lon {:.6f}", lon0);
    // Airports come in three sizes; the large ones carry most of the rows,
    // as in real world files.
    const int size = rng.range(0, 9) < 6 ? 0 : (rng.range(0, 3) < 3 ? 1 : 2);
    // Gives 1 or 2 runways for size 0, 2 or 3 for size 1, and 3 or 4 for size 2. Sizes 0, 1 and 2
    // come up in about 60, 30 and 10 percent of airports.
    const int runways = 1 + size + rng.range(0, 1);
    for (int r = 0; r < runways; ++r) {
        out.line("100 {:.2f} {} 1 0.25 1 2 1 {:02}L {:.8f} {:.8f} 0.00 0.00 3 0 1 1 {:02}R {:.8f} {:.8f} 0.00 0.00 3 0 1 1",
                 rng.uniform(18.0, 60.0), rng.range(1, 5), rng.range(1, 18), lat0 + jitter(0.02), lon0 + jitter(0.02),
                 rng.range(19, 36), lat0 + jitter(0.02), lon0 + jitter(0.02));
    }
    const int pavements = size == 0 ? rng.range(1, 3) : (size == 1 ? rng.range(6, 14) : rng.range(25, 45));
    for (int p = 0; p < pavements; ++p) {
        out.line("110 {} 0.25 {:.2f} Pavement {}", rng.range(1, 5), rng.uniform(0.0, 360.0), p);
        const int n = rng.range(6, 28);
        for (int k = 0; k < n; ++k) {
            // The last node must be 113, which closes the outline. Of the others about a third are
            // 112, which carries a second coordinate pair as a curve's control point.
            const int code = k == n - 1 ? 113 : (rng.range(0, 2) == 0 ? 112 : 111);
            if (code == 112)
                out.line("112 {:.8f} {:.8f} {:.8f} {:.8f}", lat0 + jitter(0.02), lon0 + jitter(0.02),
                         lat0 + jitter(0.02), lon0 + jitter(0.02));
            else
                out.line("{} {:.8f} {:.8f}", code, lat0 + jitter(0.02), lon0 + jitter(0.02));
        }
    }
    const int features = size == 0 ? rng.range(0, 4) : (size == 1 ? rng.range(10, 30) : rng.range(50, 90));
    for (int l = 0; l < features; ++l) {
        out.line("120 Line {}", l);
        const int n = rng.range(2, 12);
        for (int k = 0; k < n; ++k) {
            // n is at least 2, so the first node is never also the last: the k == 0 branch can
            // write a fixed 111 with the line attributes, and the closing 115 always comes from
            // the other branch.
            const int code = k == n - 1 ? 115 : 111;
            if (k == 0)
                out.line("111 {:.8f} {:.8f} {} 102", lat0 + jitter(0.02), lon0 + jitter(0.02), rng.range(1, 60));
            else
                out.line("{} {:.8f} {:.8f}", code, lat0 + jitter(0.02), lon0 + jitter(0.02));
        }
    }
    const int gates = size == 0 ? rng.range(0, 2) : (size == 1 ? rng.range(4, 20) : rng.range(30, 80));
    for (int g = 0; g < gates; ++g)
        out.line("1300 {:.8f} {:.8f} {:.2f} gate jets|turboprops Gate {}", lat0 + jitter(0.01), lon0 + jitter(0.01),
                 rng.uniform(0.0, 360.0), g + 1);
    out.line("18 {:.8f} {:.8f} 1 BCN", lat0 + jitter(0.01), lon0 + jitter(0.01));
    out.line("19 {:.8f} {:.8f} 1 WS", lat0 + jitter(0.01), lon0 + jitter(0.01));
    // Size 1 gets 5 to 50 signs and size 2 gets 5 to 80. Doubled braces in the row's format print
    // single ones, so s = 3 gives {@Y}A3{@L}B.
    const int signs = size == 0 ? 0 : rng.range(5, 20 + 30 * size);
    for (int s = 0; s < signs; ++s)
        out.line("20 {:.8f} {:.8f} {:.2f} 0 2 {{@Y}}A{}{{@L}}B", lat0 + jitter(0.01), lon0 + jitter(0.01),
                 rng.uniform(0.0, 360.0), s);
    const int nodes = size == 0 ? rng.range(0, 8) : (size == 1 ? rng.range(30, 80) : rng.range(150, 300));
    if (nodes > 0) out.line("1200");
    for (int n = 0; n < nodes; ++n)
        out.line("1201 {:.8f} {:.8f} both {} N{}", lat0 + jitter(0.01), lon0 + jitter(0.01), n, n);
    // Links each node to a random earlier one, so the taxi network is a connected tree with one
    // edge fewer than nodes. Starting at 1 matters: for e = 0 the range would be empty.
    for (int e = 1; e < nodes; ++e) {
        out.line("1202 {} {} twoway taxiway_E {}", rng.range(0, e - 1), e, static_cast<char>('A' + e % 26));
        // A 1204 row belongs to the 1202 edge directly above it, so it has to follow that edge at
        // once.
        if (e % 3 == 0) out.line("1204 departure {:02}L", rng.range(1, 18));
    }
    out.line("1050 {} {} TWR", rng.range(11800, 13697), icao);
    out.line("1051 {} {} GND", rng.range(11800, 13697), icao);
    out.line("");
}

// The navigation databases are written as the published files lay them
// out: column-aligned rows ending in CR LF.
constexpr std::string_view kNavLineEnd = "\r\n";

}  // namespace

// Places the target airport so that airports_after_target others follow it: with 100 airports and
// 10 after, it sits at index 89. If the count does not exceed that number, the target comes first;
// the comparison also keeps the unsigned subtraction from wrapping. A count of 0 leaves only the
// header and the end line.
Result<std::uint64_t> write_synthetic_apt_dat(const std::filesystem::path& path, const SyntheticAptOptions& options) {
    Out out(path);
    Rng rng(options.seed);
    out.line("I");
    out.line("1100 Version - synthetic airports for benchmarks");
    out.line("");
    const std::size_t target_at =
        options.airport_count > options.airports_after_target ? options.airport_count - options.airports_after_target - 1
                                                              : 0;
    for (std::size_t i = 0; i < options.airport_count; ++i) {
        const std::string icao = i == target_at ? options.target_icao : fmt::format("X{:05}", i);
        write_airport(out, rng, icao, i);
    }
    out.line("99");
    return out.close();
}

namespace {

// Navaid rows are laid out as the published databases are: fixed columns
// padded with blanks, latitudes and longitudes with a blank or "-" before
// them and their degrees zero-padded, for example
//   12 -09.43000000  147.21000000    128 11010  18       0.200 IXX  TEST 14L DME-ILS
//   2   47.63252778 -122.38952778      0   362  25       0.000 BF   NOLLA LOM NDB

// The share of each row code in a world file, in thousandths.
struct NavRowShare {
    int code;
    int per_mille;
};
constexpr NavRowShare kWorldNavRowMix[] = {
    {2, 260},   // NDB
    {12, 190},  // DME paired with a VOR or an ILS
    {3, 140},   // VOR
    {4, 120},   // localiser of an ILS
    {6, 120},   // glideslope
    {7, 60},    // outer marker
    {8, 60},    // middle marker
    {13, 30},   // DME on its own
    {5, 8},     // localiser without an ILS (LDA, SDF)
    {9, 8},     // inner marker
    {10, 2},
    {11, 2},
};
constexpr int kNavRowMixTotal = [] {
    int sum = 0;
    for (const NavRowShare& s : kWorldNavRowMix) sum += s.per_mille;
    return sum;
}();
// Breaks the build when an edit to the table makes the shares stop adding up to 1000, since they
// would no longer be thousandths.
static_assert(kNavRowMixTotal == 1000);

// Walks the table, taking each share off the pick until it falls inside one. A pick of 500 becomes
// 240 after code 2 and 50 after code 12, which is below 140, so code 3 is returned. The pick is
// always below the total, so the last return only completes the function.
int draw_nav_row_code(Rng& rng) {
    int pick = rng.range(0, kNavRowMixTotal - 1);
    for (const NavRowShare& s : kWorldNavRowMix) {
        if (pick < s.per_mille) return s.code;
        pick -= s.per_mille;
    }
    return kWorldNavRowMix[0].code;
}

// Latitudes as the world's navaids and fixes lie: most in the northern
// mid-latitudes, many in the south, some everywhere between the polar
// regions; longitudes all round the globe.
double draw_world_latitude(Rng& rng) {
    // The bands get 45, 20 and 35 percent of the draws. The last one overlaps the other two, so
    // those regions end up with more than their own share.
    const int band = rng.range(0, 99);
    if (band < 45) return rng.uniform(25.0, 60.0);
    if (band < 65) return rng.uniform(-45.0, 0.0);
    return rng.uniform(-60.0, 72.0);
}

char draw_letter(Rng& rng) { return static_cast<char>('A' + rng.range(0, 25)); }

std::string draw_letters(Rng& rng, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += draw_letter(rng);
    return s;
}

// A place name of one or two words, sometimes hyphenated ("PORT-SAINTE").
std::string draw_place(Rng& rng) {
    static constexpr std::string_view kParts[] = {"NOLLA", "PANKS", "SAINTE", "PORT", "VILLE", "LAKE", "MONTE",
                                                  "RIVER", "GRANDE", "BAY",   "CAPE",  "NORTH", "FALLS", "LE",
                                                  "ROSE",  "KIRK",   "ESTE",  "HAVEN", "MARIE", "DUNE",  "TEST"};
    const auto part = [&] { return std::string(kParts[rng.range(0, static_cast<int>(std::size(kParts)) - 1)]); };
    const int form = rng.range(0, 9);
    if (form < 6) return part();
    if (form < 8) return part() + " " + part();
    return part() + "-" + part();
}

// Two digits and, in three of four cases, a side letter: "07L" or "25".
std::string draw_runway(Rng& rng) {
    static constexpr std::string_view kSides[] = {"", "L", "R", "C"};
    return fmt::format("{:02}{}", rng.range(1, 36), kSides[rng.range(0, 3)]);
}

// One earth_nav.dat row of `code` at a random place.
void write_nav_row(Out& out, Rng& rng, int code) {
    const double lat = draw_world_latitude(rng);
    const double lon = rng.uniform(-180.0, 180.0);
    // Most navaids lie low, a few in the mountains.
    const int elevation_ft = rng.range(0, 9) < 8 ? rng.range(-100, 2500) : rng.range(2500, 12000);
    // Drawn for every code, though only some names use them. Moving them into the cases that do
    // would change all later rows for the same seed.
    const std::string airport = draw_letters(rng, 4), runway = draw_runway(rng);
    int frequency = 0, range_nm = 0;
    double extra = 0.0;  // variation, bearing, glideslope angle and bearing, or DME bias
    std::string ident, name;
    switch (code) {
    case 2:
        frequency = rng.range(190, 1750);
        range_nm = rng.range(15, 75);
        ident = draw_letters(rng, rng.range(2, 3));
        name = draw_place(rng) + (rng.range(0, 4) == 0 ? " LOM NDB" : " NDB");
        break;
    case 3: {
        static constexpr std::string_view kKinds[] = {"VOR-DME", "VOR-DME", "VORTAC", "VOR"};
        frequency = rng.range(10800, 11795);
        range_nm = rng.range(25, 130);
        extra = static_cast<double>(rng.range(-30, 30));
        ident = draw_letters(rng, 3);
        name = fmt::format("{} {}", draw_place(rng), kKinds[rng.range(0, 3)]);
        break;
    }
    case 4:
    case 5: {
        static constexpr std::string_view kIls[] = {"ILS-cat-I", "ILS-cat-II", "ILS-cat-III"};
        static constexpr std::string_view kOther[] = {"LOC", "LDA", "SDF"};
        frequency = rng.range(10810, 11195);
        range_nm = 18;
        extra = rng.uniform(0.0, 360.0);
        ident = "I" + draw_letters(rng, rng.range(2, 3));
        name = fmt::format("{} {} {}", airport, runway, code == 4 ? kIls[rng.range(0, 2)] : kOther[rng.range(0, 2)]);
        break;
    }
    case 6:
        frequency = rng.range(10810, 11195);
        range_nm = 10;
        // The glideslope angle times 100000 is added to the bearing, so 300123.400 means 3.00
        // degrees on a bearing of 123.400.
        extra = 300000.0 + rng.uniform(0.0, 360.0);
        ident = "I" + draw_letters(rng, rng.range(2, 3));
        name = fmt::format("{} {} GS", airport, runway);
        break;
    case 7:
    case 8:
    case 9:
        extra = rng.uniform(0.0, 360.0);
        // Markers have no identifier, and their frequency and range stay 0. The dashes fill the
        // column, so splitting the row on blanks still finds the name in the same place.
        ident = "----";
        name = fmt::format("{} {} {}", airport, runway, code == 7 ? "OM" : (code == 8 ? "MM" : "IM"));
        break;
    case 12: {
        // Most DMEs stand with an ILS, the others with a VOR or an NDB.
        static constexpr std::string_view kBeside[] = {"VOR-DME", "VORTAC", "TACAN", "NDB-DME"};
        frequency = rng.range(10800, 11795);
        const int form = rng.range(0, 9);
        if (form < 6) {
            range_nm = 18;
            extra = rng.range(0, 1) * 0.2;
            ident = "I" + draw_letters(rng, rng.range(2, 3));
            name = fmt::format("{} {} DME-ILS", airport, runway);
        } else {
            range_nm = rng.range(25, 130);
            ident = draw_letters(rng, 3);
            name = fmt::format("{} {}", draw_place(rng), kBeside[rng.range(0, 3)]);
        }
        break;
    }
    // Any code without a case of its own also lands here, including one passed in through
    // only_code, and is printed as given.
    default:  // 13 (a DME on its own), and 10 and 11
        frequency = rng.range(10800, 11795);
        range_nm = rng.range(25, 130);
        ident = draw_letters(rng, 3);
        name = draw_place(rng) + " DME";
        break;
    }
    // The blank flag reserves a sign position and the widths include it, so 7.5 prints as "
    // 07.50000000" for latitude and " 007.50000000" for longitude. The name comes last because it
    // may contain blanks.
    out.line("{:<2} {: 012.8f} {: 013.8f} {:>6} {:>5} {:>3} {:>11.3f} {:<4} {}", code, lat, lon, elevation_ft,
             frequency, range_nm, extra, ident, name);
}

// A fix name: mostly five letters, the others numbered (oceanic points such
// as "5040N" or "50N40", DME fixes such as "D045K", approach fixes such as
// "CF13L").
std::string draw_fix_name(Rng& rng) {
    // Three quarters of the names are five letters, and each of the five numbered forms takes 5
    // percent. The limits on lat and lon keep both to two digits, so the oceanic forms are always
    // five characters long.
    const int form = rng.range(0, 19);
    if (form < 15) return draw_letters(rng, 5);
    static constexpr char kQuadrants[] = {'N', 'E', 'S', 'W'};
    const int lat = rng.range(0, 89), lon = rng.range(0, 99);
    switch (form) {
    case 15: return fmt::format("{:02}{:02}{}", lat, lon, kQuadrants[rng.range(0, 3)]);
    case 16: return fmt::format("{:02}{}{:02}", lat, kQuadrants[rng.range(0, 3)], lon);
    case 17: return fmt::format("D{:03}{}", rng.range(0, 359), draw_letter(rng));
    case 18: return fmt::format("CF{}", draw_runway(rng));
    default: return fmt::format("{}{:03}", draw_letters(rng, 2), rng.range(0, 999));
    }
}

}  // namespace

// An only_code of 0 selects the world mix; any other value is used for every row. In that case no
// code is drawn, so the same seed gives different positions than with the mix.
Result<std::uint64_t> write_synthetic_earth_nav(const std::filesystem::path& path, const SyntheticNavOptions& options) {
    Out out(path, kNavLineEnd);
    Rng rng(options.seed);
    out.line("I");
    out.line("1150 Version - synthetic navaids for benchmarks");
    out.line("");
    for (std::size_t i = 0; i < options.row_count; ++i)
        write_nav_row(out, rng, options.only_code != 0 ? options.only_code : draw_nav_row_code(rng));
    out.line("99");
    return out.close();
}

Result<std::uint64_t> write_synthetic_earth_fix(const std::filesystem::path& path, std::size_t count,
                                                std::uint64_t seed, FixRowLayout layout) {
    static constexpr std::string_view kRegions[] = {"K1", "K2", "K5", "K7", "ED", "EG", "LF", "CY", "ZB", "YM", "SB"};
    Out out(path, kNavLineEnd);
    Rng rng(seed);
    out.line("I");
    out.line("1101 Version - synthetic fixes for benchmarks");
    out.line("");
    for (std::size_t i = 0; i < count; ++i) {
        const double lat = draw_world_latitude(rng);
        const double lon = rng.uniform(-180.0, 180.0);
        const std::string name = draw_fix_name(rng);
        // The older layout has no area, region or number and skips their draws, so for one seed
        // the two layouts agree only on the first fix's position and name.
        if (layout == FixRowLayout::Older) {
            out.line("{:>10.6f} {:>11.6f} {}", lat, lon, name);
            continue;
        }
        // About one fix in three gets a random four-letter area; the others are marked ENRT.
        const std::string area = rng.range(0, 2) == 0 ? draw_letters(rng, 4) : std::string("ENRT");
        // Latitude and longitude right-aligned: a positive latitude leaves a
        // blank before the row.
        out.line("{:>13.9f} {:>14.9f} {} {} {} {}", lat, lon, name, area,
                 kRegions[rng.range(0, static_cast<int>(std::size(kRegions)) - 1)], rng.range(2097152, 4194303));
    }
    out.line("99");
    return out.close();
}

}  // namespace corvane::tools
