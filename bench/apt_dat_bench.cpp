// Scanning a world-size apt.dat for one airport near its end, against `wc -l`
// over the same file (at most 1.2 times as long: the ratio counter of
// BM_AptDatVsWcLines; see wc_lines.hpp) and against reading it through the
// same buffer without looking at it. All run from the page cache: the file
// is generated (about 400 MB; CORVANE_BENCH_APT_MB scales it) in a temporary
// folder and read once before timing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/text.hpp"
#include "nav_data_gen.hpp"
#include "wc_lines.hpp"

namespace fs = std::filesystem;
using namespace corvane;

namespace {

constexpr const char* kTarget = "KZZZ";

struct AptFixture {
    fs::path dir;
    fs::path file;
    std::uint64_t bytes = 0;

    AptFixture() {
        dir = fs::temp_directory_path() / fmt::format("corvane_bench_apt_{}", ::getpid());
        fs::create_directories(dir);
        file = dir / "apt.dat";
        tools::SyntheticAptOptions o;
        o.target_icao = kTarget;
        if (const char* mb = std::getenv("CORVANE_BENCH_APT_MB")) {
            o.airport_count = static_cast<std::size_t>(std::strtoul(mb, nullptr, 10)) * 90;
        }
        auto written = tools::write_synthetic_apt_dat(file, o);
        if (!written) {
            std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), written.error().text.c_str());
            std::exit(1);
        }
        bytes = *written;
        // Warm the page cache.
        std::vector<char> buf(1 << 20);
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
            while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) {
            }
            std::fclose(f);
        }
        std::fprintf(stderr, "generated %s: %.1f MB, %zu airports\n", file.c_str(), static_cast<double>(bytes) / 1e6,
                     o.airport_count);
    }
    ~AptFixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const AptFixture& fixture() {
    static AptFixture f;
    return f;
}

void report(benchmark::State& state, std::uint64_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * static_cast<std::int64_t>(state.iterations()));
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6 * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

void BM_AptDatFindAirportNearEnd(benchmark::State& state) {
    const AptFixture& f = fixture();
    for (auto _ : state) {
        auto ap = load_apt_dat(f.file, "kzzz");
        if (!ap || ap->runways.empty()) {
            state.SkipWithError("airport not found");
            return;
        }
        benchmark::DoNotOptimize(ap->taxi_nodes.size());
    }
    report(state, f.bytes);
}
BENCHMARK(BM_AptDatFindAirportNearEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AptDatMissingAirport(benchmark::State& state) {
    const AptFixture& f = fixture();
    for (auto _ : state) {
        auto ap = load_apt_dat(f.file, "NONE");
        benchmark::DoNotOptimize(ap.has_value());
    }
    report(state, f.bytes);
}
BENCHMARK(BM_AptDatMissingAirport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: `wc -l` over the same file, started from a shell.
void BM_WcLinesApt(benchmark::State& state) {
    bench::bench_wc_lines(state, fixture().file);
    report(state, fixture().bytes);
}
BENCHMARK(BM_WcLinesApt)->Unit(benchmark::kMillisecond)->UseRealTime();

// The airport search and `wc -l` by turns.
void BM_AptDatVsWcLines(benchmark::State& state) {
    const AptFixture& f = fixture();
    bench::bench_scan_against_wc_lines(state, f.file, [&] {
        auto ap = load_apt_dat(f.file, "kzzz");
        if (!ap || ap->runways.empty()) state.SkipWithError("airport not found");
        benchmark::DoNotOptimize(ap.has_value());
    });
}
BENCHMARK(BM_AptDatVsWcLines)->Unit(benchmark::kMillisecond)->UseManualTime();

// The floor: the same buffered line reader handing out every line unseen.
void BM_ReadLinesOnly(benchmark::State& state) {
    const AptFixture& f = fixture();
    for (auto _ : state) {
        auto r = FileLineReader::open(f.file, 262144);
        std::string_view line;
        std::size_t n = 0;
        while (r->next(line)) ++n;
        benchmark::DoNotOptimize(n);
    }
    report(state, f.bytes);
}
BENCHMARK(BM_ReadLinesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file's bytes through fread alone, no line splitting.
void BM_ReadBytesOnly(benchmark::State& state) {
    const AptFixture& f = fixture();
    std::vector<char> buf(262144);
    for (auto _ : state) {
        std::FILE* fp = std::fopen(f.file.c_str(), "rb");
        std::size_t total = 0, n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), fp)) > 0) total += n;
        std::fclose(fp);
        benchmark::DoNotOptimize(total);
    }
    report(state, f.bytes);
}
BENCHMARK(BM_ReadBytesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Routing over a large taxi network: a 60 x 60 grid with every fourth edge
// along a runway, corner to corner.
void BM_TaxiRouteGrid(benchmark::State& state) {
    AptAirport ap;
    constexpr int kSide = 60;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            ap.taxi_nodes.push_back({"both", "", 47.0 + r * 0.0005, -122.0 + c * 0.0007, r * kSide + c});
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const int id = r * kSide + c;
            if (c + 1 < kSide) ap.taxi_edges.push_back({"E", id, id + 1, false, (id % 4) == 0});
            if (r + 1 < kSide) ap.taxi_edges.push_back({"N", id, id + kSide, false, false});
        }
    for (auto _ : state) {
        auto route = ap.taxi_route(0, kSide * kSide - 1);
        benchmark::DoNotOptimize(route->length_m);
    }
}
BENCHMARK(BM_TaxiRouteGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
