// Start-up cost: App::create on a copy of the demo tree whose apt.dat is a
// world-size synthetic file (about 106 MB, 9,500 airports, the start airport
// near the end), against AptAirport loading alone on the same file. The scan
// of apt.dat should dominate: App::create within 1.5 times the load. And the
// cost of a move to another airport and back on the same tree.
// CORVANE_BENCH_APP_AIRPORTS changes the number of airports.
//
// And the launcher's start-up on the demo tree as it is shipped (every
// airport of its apt.dat, KSEA to start at, the launcher open);
// CORVANE_BENCH_DEMO_ROOT points it at another tree, to compare two trees
// with one program.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <spdlog/logger.h>
#include <unistd.h>

#include "corvane/app/app.hpp"
#include "corvane/app/presentation.hpp"
#include "corvane/formats/apt_dat.hpp"
#include "corvane/formats/log.hpp"
#include "nav_data_gen.hpp"

namespace fs = std::filesystem;
using namespace corvane;

namespace {

constexpr const char* kTarget = "KZZZ";
constexpr std::size_t kAirports = 9500;

struct DemoWorldFixture {
    fs::path dir;
    fs::path root;
    fs::path apt;
    std::string last_icao;  // the file's last airport
    std::uint64_t bytes = 0;

    DemoWorldFixture() {
        dir = fs::temp_directory_path() / fmt::format("corvane_bench_app_{}", ::getpid());
        root = dir / "demo";
        fs::create_directories(dir);
        fs::copy(CORVANE_DEMO_DIR, root, fs::copy_options::recursive);
        apt = root / "Resources/default scenery/default apt dat/Earth nav data/apt.dat";
        tools::SyntheticAptOptions o;
        o.airport_count = kAirports;
        if (const char* n = std::getenv("CORVANE_BENCH_APP_AIRPORTS"))
            o.airport_count = static_cast<std::size_t>(std::strtoul(n, nullptr, 10));
        o.target_icao = kTarget;
        auto written = tools::write_synthetic_apt_dat(apt, o);
        if (!written) {
            std::fprintf(stderr, "cannot write %s: %s\n", apt.c_str(), written.error().text.c_str());
            std::exit(1);
        }
        bytes = *written;
        last_icao = fmt::format("X{:05}", o.airport_count - 1);
        // Warm the page cache.
        std::vector<char> buf(1 << 20);
        if (std::FILE* f = std::fopen(apt.c_str(), "rb")) {
            while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) {
            }
            std::fclose(f);
        }
        // Keep the per-iteration start-up records off the terminal.
        logger_for("corvane").set_level(spdlog::level::warn);
        std::fprintf(stderr, "generated %s: %.1f MB, %zu airports\n", apt.c_str(), static_cast<double>(bytes) / 1e6,
                     o.airport_count);
    }
    ~DemoWorldFixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    Result<App> create() const {
        Cli cli;
        cli.zephra_dir = root;
        cli.airport = kTarget;
        cli.quick_start = true;
        AppEnv env;
        env.udp.bind_address = "127.0.0.1:0";
        return App::create(std::move(cli), std::move(env));
    }
};

const DemoWorldFixture& fixture() {
    static DemoWorldFixture f;
    return f;
}

void BM_AptAirportLoad(benchmark::State& state) {
    const DemoWorldFixture& f = fixture();
    for (auto _ : state) {
        auto ap = load_apt_dat(f.apt, kTarget);
        if (!ap) {
            state.SkipWithError("airport not found");
            return;
        }
        benchmark::DoNotOptimize(ap->runways.size());
    }
}
BENCHMARK(BM_AptAirportLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AppCreate(benchmark::State& state) {
    const DemoWorldFixture& f = fixture();
    for (auto _ : state) {
        auto app = f.create();
        if (!app || app->airport_icao != kTarget) {
            state.SkipWithError("App::create did not load the start airport");
            return;
        }
        benchmark::DoNotOptimize(app->scene.runways.size());
    }
}
BENCHMARK(BM_AppCreate)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in one iteration, so the ratio comes from the same run: "ratio" is
// App::create time over AptAirport load time (goal: at most 1.5).
void BM_AppCreateOverAptLoad(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const DemoWorldFixture& f = fixture();
    Clock::duration load{}, create{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto ap = load_apt_dat(f.apt, kTarget);
        const auto t1 = Clock::now();
        auto app = f.create();
        const auto t2 = Clock::now();
        if (!ap || !app) {
            state.SkipWithError("start-up failed");
            return;
        }
        load += t1 - t0;
        create += t2 - t1;
    }
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const double n = static_cast<double>(state.iterations());
    state.counters["load_ms"] = ms(load) / n;
    state.counters["create_ms"] = ms(create) / n;
    state.counters["ratio"] = ms(create) / ms(load);
}
BENCHMARK(BM_AppCreateOverAptLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AppCreateDemoLauncher(benchmark::State& state) {
    const char* other = std::getenv("CORVANE_BENCH_DEMO_ROOT");
    const fs::path root = other ? fs::path(other) : fs::path(CORVANE_DEMO_DIR);
    logger_for("corvane").set_level(spdlog::level::warn);
    for (auto _ : state) {
        Cli cli;
        cli.zephra_dir = root;
        AppEnv env;
        env.udp.bind_address = "127.0.0.1:0";
        auto app = App::create(std::move(cli), std::move(env));
        if (!app || !app->show_launcher || app->scene_is_fallback) {
            state.SkipWithError("App::create did not open the launcher at the demo's airport");
            return;
        }
        benchmark::DoNotOptimize(app->scene.runways.size());
    }
}
BENCHMARK(BM_AppCreateDemoLauncher)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the start airport to the file's last one and back: two scans of
// apt.dat, each with the new airport's scene, navaids, fixes, ATC, traffic
// and route (no renderer).
void BM_AirportMoveAndBack(benchmark::State& state) {
    const DemoWorldFixture& f = fixture();
    auto app = f.create();
    if (!app) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state) {
        static_cast<void>(move_to_airport(*app, f.last_icao));
        const bool there = app->airport_icao == f.last_icao;
        static_cast<void>(move_to_airport(*app, kTarget));
        if (!there || app->airport_icao != kTarget) {
            state.SkipWithError("a move failed");
            return;
        }
        benchmark::DoNotOptimize(app->scene.runways.size());
    }
}
BENCHMARK(BM_AirportMoveAndBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
