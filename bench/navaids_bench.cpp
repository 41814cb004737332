// Navaid and fix scans over world-size generated files (about 100 MB each,
// laid out as published ones: aligned columns, CR LF) around the demo
// airport, from the page cache, side by side with `wc -l` over the same
// files: the scans should take at most 1.5 times as long (the ratio counter
// of BM_*VsWcLines; see wc_lines.hpp).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

constexpr std::size_t kNavRows = 1'200'000;
constexpr std::size_t kFixRows = 2'000'000;

void warm(const fs::path& p) {
    std::vector<char> buf(1 << 20);
    if (std::FILE* f = std::fopen(p.c_str(), "rb")) {
        while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) {
        }
        std::fclose(f);
    }
}

struct NavFixture {
    fs::path dir, nav, fix;
    std::uint64_t nav_bytes = 0, fix_bytes = 0;

    NavFixture() {
        dir = fs::temp_directory_path() / fmt::format("corvane_bench_nav_{}", ::getpid());
        fs::create_directories(dir);
        nav = dir / "earth_nav.dat";
        fix = dir / "earth_fix.dat";
        auto n = tools::write_synthetic_earth_nav(nav, kNavRows);
        auto f = tools::write_synthetic_earth_fix(fix, kFixRows);
        if (!n || !f) {
            std::fprintf(stderr, "cannot write the navigation files in %s\n", dir.c_str());
            std::exit(1);
        }
        nav_bytes = *n;
        fix_bytes = *f;
        warm(nav);
        warm(fix);
        std::fprintf(stderr, "generated %.1f MB of navaids (%zu rows), %.1f MB of fixes (%zu rows)\n",
                     static_cast<double>(nav_bytes) / 1e6, kNavRows, static_cast<double>(fix_bytes) / 1e6, kFixRows);
    }
    ~NavFixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const NavFixture& fixture() {
    static NavFixture f;
    return f;
}

void report(benchmark::State& state, std::uint64_t bytes, std::size_t rows) {
    const auto it = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * static_cast<std::int64_t>(state.iterations()));
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6 * it, benchmark::Counter::kIsRate);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * it, benchmark::Counter::kIsRate);
}

// As at start-up: 30 nm, at most 12.
void BM_NavaidsNearKsea(benchmark::State& state) {
    const NavFixture& f = fixture();
    for (auto _ : state) {
        auto list = load_navaids_near(f.nav, 47.449, -122.309, 30.0f, 12);
        benchmark::DoNotOptimize(list->size());
    }
    report(state, f.nav_bytes, kNavRows);
}
BENCHMARK(BM_NavaidsNearKsea)->Unit(benchmark::kMillisecond)->UseRealTime();

// As at start-up: 25 nm, at most 24.
void BM_FixesNearKsea(benchmark::State& state) {
    const NavFixture& f = fixture();
    for (auto _ : state) {
        auto list = load_fixes_near(f.fix, 47.449, -122.309, 25.0f, 24);
        benchmark::DoNotOptimize(list->size());
    }
    report(state, f.fix_bytes, kFixRows);
}
BENCHMARK(BM_FixesNearKsea)->Unit(benchmark::kMillisecond)->UseRealTime();

// A wide search: every row passes the box, so distance, sorting and
// copying dominate.
void BM_FixesWholeGlobe(benchmark::State& state) {
    const NavFixture& f = fixture();
    for (auto _ : state) {
        auto list = load_fixes_near(f.fix, 0.0, 0.0, 20000.0f, 24);
        benchmark::DoNotOptimize(list->size());
    }
    report(state, f.fix_bytes, kFixRows);
}
BENCHMARK(BM_FixesWholeGlobe)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: `wc -l` over the same file, started from a shell.
void wc_lines(benchmark::State& state, const fs::path& file, std::uint64_t bytes, std::size_t rows) {
    bench::bench_wc_lines(state, file);
    report(state, bytes, rows);
}
void BM_WcLinesNavaids(benchmark::State& state) { wc_lines(state, fixture().nav, fixture().nav_bytes, kNavRows); }
BENCHMARK(BM_WcLinesNavaids)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_WcLinesFixes(benchmark::State& state) { wc_lines(state, fixture().fix, fixture().fix_bytes, kFixRows); }
BENCHMARK(BM_WcLinesFixes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up scans and `wc -l` by turns.
void BM_NavaidsVsWcLines(benchmark::State& state) {
    const NavFixture& f = fixture();
    bench::bench_scan_against_wc_lines(state, f.nav, [&] {
        auto list = load_navaids_near(f.nav, 47.449, -122.309, 30.0f, 12);
        benchmark::DoNotOptimize(list->size());
    });
}
BENCHMARK(BM_NavaidsVsWcLines)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_FixesVsWcLines(benchmark::State& state) {
    const NavFixture& f = fixture();
    bench::bench_scan_against_wc_lines(state, f.fix, [&] {
        auto list = load_fixes_near(f.fix, 47.449, -122.309, 25.0f, 24);
        benchmark::DoNotOptimize(list->size());
    });
}
BENCHMARK(BM_FixesVsWcLines)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GreatCircle(benchmark::State& state) {
    double lon = -122.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(great_circle(47.449, -122.309, 48.0, lon));
        lon += 1e-6;
    }
}
BENCHMARK(BM_GreatCircle);

}  // namespace

BENCHMARK_MAIN();
