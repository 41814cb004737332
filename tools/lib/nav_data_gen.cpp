#include "nav_data_gen.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

namespace corvane::tools {

namespace {

struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {}
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    }
};

// Buffered writer: text is formatted into memory and written in 1 MiB blocks;
// each line ends in `line_end`.
class Out {
public:
    explicit Out(const std::filesystem::path& path, std::string_view line_end = "\n")
        : f_(std::fopen(path.c_str(), "wb")), line_end_(line_end) {
        if (!f_) error_ = fmt::format("{}: {}", path.string(), std::strerror(errno));
        buf_.reserve(kBlock + 4096);
    }
    ~Out() {
        if (f_) std::fclose(f_);
    }
    template <class... Args>
    void line(fmt::format_string<Args...> f, Args&&... args) {
        fmt::format_to(std::back_inserter(buf_), f, std::forward<Args>(args)...);
        buf_ += line_end_;
        if (buf_.size() >= kBlock) flush();
    }
    Result<std::uint64_t> close() {
        flush();
        if (f_ && std::fclose(f_) != 0 && error_.empty()) error_ = std::strerror(errno);
        f_ = nullptr;
        if (!error_.empty()) return fail(error_);
        return written_;
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;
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
    const int signs = size == 0 ? 0 : rng.range(5, 20 + 30 * size);
    for (int s = 0; s < signs; ++s)
        out.line("20 {:.8f} {:.8f} {:.2f} 0 2 {{@Y}}A{}{{@L}}B", lat0 + jitter(0.01), lon0 + jitter(0.01),
                 rng.uniform(0.0, 360.0), s);
    const int nodes = size == 0 ? rng.range(0, 8) : (size == 1 ? rng.range(30, 80) : rng.range(150, 300));
    if (nodes > 0) out.line("1200");
    for (int n = 0; n < nodes; ++n)
        out.line("1201 {:.8f} {:.8f} both {} N{}", lat0 + jitter(0.01), lon0 + jitter(0.01), n, n);
    for (int e = 1; e < nodes; ++e) {
        out.line("1202 {} {} twoway taxiway_E {}", rng.range(0, e - 1), e, static_cast<char>('A' + e % 26));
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

Result<std::uint64_t> write_synthetic_earth_nav(const std::filesystem::path& path, std::size_t count,
                                                std::uint64_t seed) {
    Out out(path, kNavLineEnd);
    Rng rng(seed);
    out.line("I");
    out.line("1150 Version - synthetic navaids for benchmarks");
    out.line("");
    static constexpr int kCodes[] = {2, 3, 3, 4, 5, 6, 7, 8, 9, 12, 12, 13};
    for (std::size_t i = 0; i < count; ++i) {
        const int code = kCodes[i % std::size(kCodes)];
        const double lat = rng.uniform(-85.0, 85.0);
        const double lon = rng.uniform(-180.0, 180.0);
        const int elev = rng.range(0, 9000);
        // Columns: the code, latitude and longitude right-aligned, elevation,
        // frequency, range, then the kind's own words.
        const auto place = fmt::format("{:<2} {:>12.8f} {:>13.8f} {:>6}", code, lat, lon, elev);
        switch (code) {
        case 2:
            out.line("{} {:>5} {:>3} {:>11.3f} N{:04} SYNTHETIC NDB {}", place, rng.range(190, 1750), 50, 0.0,
                     i % 10000, i);
            break;
        case 3:
            out.line("{} {:>5} {:>3} {:>11.3f} V{:04} SYNTHETIC VORTAC {}", place, rng.range(10800, 11795), 130,
                     rng.uniform(-30.0, 30.0), i % 10000, i);
            break;
        case 4:
        case 5:
            out.line("{} {:>5} {:>3} {:>11.3f} I{:03} A{:04} {:02} ILS-cat-I", place, rng.range(10810, 11195), 18,
                     rng.uniform(0.0, 360.0), i % 1000, i % 10000, rng.range(1, 36));
            break;
        case 6:
            out.line("{} {:>5} {:>3} 300{:07.3f} I{:03} A{:04} {:02} GS", place, rng.range(10810, 11195), 10,
                     rng.uniform(0.0, 360.0), i % 1000, i % 10000, rng.range(1, 36));
            break;
        case 7:
        case 8:
        case 9:
            out.line("{} {:>5} {:>3} {:>11.3f} ---- A{:04} {:02} {}", place, 0, 0, rng.uniform(0.0, 360.0),
                     i % 10000, rng.range(1, 36), code == 7 ? "OM" : (code == 8 ? "MM" : "IM"));
            break;
        default:
            out.line("{} {:>5} {:>3} {:>11.3f} D{:04} SYNTHETIC DME {}", place, rng.range(10800, 11795), 25, 0.0,
                     i % 10000, i);
            break;
        }
    }
    out.line("99");
    return out.close();
}

Result<std::uint64_t> write_synthetic_earth_fix(const std::filesystem::path& path, std::size_t count,
                                                std::uint64_t seed) {
    Out out(path, kNavLineEnd);
    Rng rng(seed);
    out.line("I");
    out.line("1101 Version - synthetic fixes for benchmarks");
    out.line("");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t v = rng.next();
        char ident[6];
        for (int k = 0; k < 5; ++k) ident[k] = static_cast<char>('A' + (v >> (5 * k)) % 26);
        ident[5] = '\0';
        // Latitude and longitude right-aligned: most rows begin with a blank.
        out.line("{:>13.9f} {:>14.9f} {} ENRT K{} 2097234", rng.uniform(-85.0, 85.0), rng.uniform(-180.0, 180.0),
                 ident, i % 8);
    }
    out.line("99");
    return out.close();
}

}  // namespace corvane::tools
