// Navaid and fix scans over world-size generated files (about 100 MB each,
// laid out as published ones: fixed columns padded with blanks, both
// hemispheres, CR LF; the navaids in the row mix of a world file, the fixes
// in both published row layouts) around
// the demo airport, from the page cache, side by side with `wc -l` over the
// same files: the scans should take at most 1.5 times as long (the ratio
// counter of BM_*VsWcLines; see wc_lines.hpp). Each file is written when a
// benchmark first needs it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "corvane/formats/navaids.hpp"
#include "nav_data_gen.hpp"
#include "wc_lines.hpp"

namespace fs = std::filesystem;
using namespace corvane;

namespace {

constexpr std::size_t kNavRows = 1'250'000;
constexpr std::size_t kDmeRows = 1'230'000;
constexpr std::size_t kFixRows = 1'900'000;
constexpr std::size_t kOlderFixRows = 3'600'000;

// The start-up query: around KSEA, every navaid within 30 nm (the NAV
// receivers' stations, of which the lists show the nearest 12), fixes within
// 25 nm (at most 24).
constexpr double kQueryLat = 47.449, kQueryLon = -122.309;
constexpr std::size_t kEveryNavaid = std::numeric_limits<std::size_t>::max();

void warm(const fs::path& p) {
    std::vector<char> buf(1 << 20);
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
        while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) {
        }
        std::fclose(f);
    }
}

// The folder of the generated files, removed at exit.
struct ScratchFolder {
    fs::path dir = fs::temp_directory_path() / fmt::format("corvane_bench_nav_{}", ::getpid());
    ScratchFolder() { fs::create_directories(dir); }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const fs::path& scratch_dir() {
    static ScratchFolder folder;
    return folder.dir;
}

struct NavFile {
    fs::path path;
    std::uint64_t bytes = 0;
    std::size_t rows = 0;
};

NavFile write_nav_file(const char* name, std::size_t rows, const std::function<Result<std::uint64_t>(const fs::path&)>& write) {
    NavFile f{scratch_dir() / name, 0, rows};
    const auto written = write(f.path);
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", f.path.c_str());
        std::exit(1);
    }
    f.bytes = *written;
    warm(f.path);
    std::fprintf(stderr, "generated %s: %.1f MB, %zu rows\n", name, static_cast<double>(f.bytes) / 1e6, rows);
    return f;
}

// Every row code in the shares of a world file.
const NavFile& nav_file() {
    static const NavFile f = write_nav_file("earth_nav.dat", kNavRows, [](const fs::path& p) {
        return tools::write_synthetic_earth_nav(p, {.row_count = kNavRows});
    });
    return f;
}

// DME rows (code 12) only.
const NavFile& dme_file() {
    static const NavFile f = write_nav_file("earth_nav_dme.dat", kDmeRows, [](const fs::path& p) {
        return tools::write_synthetic_earth_nav(p, {.row_count = kDmeRows, .only_code = 12});
    });
    return f;
}

const NavFile& fix_file() {
    static const NavFile f = write_nav_file("earth_fix.dat", kFixRows, [](const fs::path& p) {
        return tools::write_synthetic_earth_fix(p, kFixRows);
    });
    return f;
}

// The older row layout, about as many bytes.
const NavFile& older_fix_file() {
    static const NavFile f = write_nav_file("earth_fix_older.dat", kOlderFixRows, [](const fs::path& p) {
        return tools::write_synthetic_earth_fix(p, kOlderFixRows, 1, tools::FixRowLayout::Older);
    });
    return f;
}

void report(benchmark::State& state, const NavFile& f) {
    const auto it = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(f.bytes) * static_cast<std::int64_t>(state.iterations()));
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(f.bytes) / 1e6 * it, benchmark::Counter::kIsRate);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(f.rows) * it, benchmark::Counter::kIsRate);
}

void scan_navaids(const NavFile& f, std::size_t max_count = kEveryNavaid) {
    auto list = load_navaids_near(f.path, kQueryLat, kQueryLon, 30.0f, max_count);
    benchmark::DoNotOptimize(list->size());
}

void scan_fixes(const NavFile& f) {
    auto list = load_fixes_near(f.path, kQueryLat, kQueryLon, 25.0f, 24);
    benchmark::DoNotOptimize(list->size());
}

void BM_NavaidsNearKsea(benchmark::State& state) {
    const NavFile& f = nav_file();
    for (auto _ : state) scan_navaids(f);
    report(state, f);
}
BENCHMARK(BM_NavaidsNearKsea)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scan keeping only the nearest 12 (the lists' share): beside
// BM_NavaidsNearKsea, what holding every navaid in range costs.
void BM_NearestTwelveNavaidsNearKsea(benchmark::State& state) {
    const NavFile& f = nav_file();
    for (auto _ : state) scan_navaids(f, 12);
    report(state, f);
}
BENCHMARK(BM_NearestTwelveNavaidsNearKsea)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FixesNearKsea(benchmark::State& state) {
    const NavFile& f = fix_file();
    for (auto _ : state) scan_fixes(f);
    report(state, f);
}
BENCHMARK(BM_FixesNearKsea)->Unit(benchmark::kMillisecond)->UseRealTime();

// A wide search: every row passes the box, so distance, sorting and
// copying dominate.
void BM_FixesWholeGlobe(benchmark::State& state) {
    const NavFile& f = fix_file();
    for (auto _ : state) {
        auto list = load_fixes_near(f.path, 0.0, 0.0, 20000.0f, 24);
        benchmark::DoNotOptimize(list->size());
    }
    report(state, f);
}
BENCHMARK(BM_FixesWholeGlobe)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: `wc -l` over the same file, started from a shell.
void wc_lines(benchmark::State& state, const NavFile& f) {
    bench::bench_wc_lines(state, f.path);
    report(state, f);
}
void BM_WcLinesNavaids(benchmark::State& state) { wc_lines(state, nav_file()); }
BENCHMARK(BM_WcLinesNavaids)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_WcLinesFixes(benchmark::State& state) { wc_lines(state, fix_file()); }
BENCHMARK(BM_WcLinesFixes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up scans and `wc -l` by turns.
void BM_NavaidsVsWcLines(benchmark::State& state) {
    const NavFile& f = nav_file();
    bench::bench_scan_against_wc_lines(state, f.path, [&] { scan_navaids(f); });
}
BENCHMARK(BM_NavaidsVsWcLines)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_FixesVsWcLines(benchmark::State& state) {
    const NavFile& f = fix_file();
    bench::bench_scan_against_wc_lines(state, f.path, [&] { scan_fixes(f); });
}
BENCHMARK(BM_FixesVsWcLines)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_OlderFixesVsWcLines(benchmark::State& state) {
    const NavFile& f = older_fix_file();
    bench::bench_scan_against_wc_lines(state, f.path, [&] { scan_fixes(f); });
}
BENCHMARK(BM_OlderFixesVsWcLines)->Unit(benchmark::kMillisecond)->UseManualTime();
// The navaid scan over DME rows only, the longest rows of the mix, with
// names such as "DME-ILS".
void BM_DmeNavaidsVsWcLines(benchmark::State& state) {
    const NavFile& f = dme_file();
    bench::bench_scan_against_wc_lines(state, f.path, [&] { scan_navaids(f); });
}
BENCHMARK(BM_DmeNavaidsVsWcLines)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GreatCircle(benchmark::State& state) {
    double lon = -122.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(great_circle(kQueryLat, kQueryLon, 48.0, lon));
        lon += 1e-6;
    }
}
BENCHMARK(BM_GreatCircle);

}  // namespace

BENCHMARK_MAIN();
