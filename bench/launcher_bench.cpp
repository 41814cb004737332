// One headless UI pass with the launcher open, as the frame runs it
// (run_ui_pass: NewFrame, the pass, EndFrame, Render), in microseconds and
// heap allocations per pass:
//   - EmptyUiFrame: no pass, the toolkit's frame alone (the baseline);
//   - LauncherPass/2: the launcher over 2 aircraft, one with an icon (the
//     demo tree's size before its capture aircraft);
//   - LauncherPass/500: over 500 generated aircraft, every second one with
//     an icon picture. Every pass filters the list, looks up each entry's
//     icon once (file-system checks, and a folder listing for each entry
//     without one) and orders the cards; the 12 shown icons are textures
//     from the first pass on.
// Read the passes against the baseline, run pinned, e.g.
// `taskset -c 2 build/bench/bin/bench_launcher`.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "counting_allocator.hpp"
#include "corvane/app/app.hpp"
#include "corvane/app/frame.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/gpu/image.hpp"
#include "corvane/ui/ui_pass.hpp"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

constexpr float kStepS = 1.0f / 60.0f;

// A tree of `count` aircraft folders under a fresh temporary folder, every
// second one with a 64 × 32 icon picture; removed with the value.
class AircraftTree {
public:
    explicit AircraftTree(int count)
        : root_(fs::temp_directory_path() / fmt::format("corvane_bench_launcher_{}_{}", ::getpid(), count)) {
        fs::remove_all(root_);
        const std::vector<std::uint8_t> rgba(std::size_t{64} * 32 * 4, 140);
        const auto png = encode_png(rgba, 64, 32);
        for (int i = 0; i < count; ++i) {
            const fs::path folder = root_ / "Aircraft" / fmt::format("Type {:03}", i);
            fs::create_directories(folder);
            const fs::path acf = folder / fmt::format("type_{:03}.acf", i);
            (void)write_file_atomic(acf, std::string_view("A\n1000 Version\n"));
            if (i % 2 == 1 && png) (void)write_file_atomic(folder / fmt::format("type_{:03}_icon11.png", i), *png);
            entries_.push_back(AircraftEntry{fmt::format("Type {:03} (Generated)", i), "Generated", acf});
        }
    }
    ~AircraftTree() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    AircraftTree(const AircraftTree&) = delete;
    AircraftTree& operator=(const AircraftTree&) = delete;

    const fs::path& root() const { return root_; }
    const std::vector<AircraftEntry>& entries() const { return entries_; }

private:
    fs::path root_;
    std::vector<AircraftEntry> entries_;
};

App bench_app(const AircraftTree& tree) {
    App app;
    app.ui_ctx = create_ui_context();
    app.sim_root = tree.root();
    app.scene.icao = "KSEA";
    app.aircraft.name = "Corvane Trainer";
    app.liveries = {"Default"};
    app.aircraft_list = tree.entries();
    app.show_launcher = true;
    return app;
}

void run(benchmark::State& state, App& app) {
    for (int i = 0; i < 4; ++i) run_ui_pass(app, kStepS);  // laid out, icons loaded
    const std::uint64_t before = bench::bench_allocations();
    std::int64_t passes = 0;
    for (auto _ : state) {
        const UiRequests requests = run_ui_pass(app, kStepS);
        benchmark::DoNotOptimize(requests.quit);
        ++passes;
    }
    const auto allocations = static_cast<double>(bench::bench_allocations() - before);
    state.counters["allocs_per_pass"] = benchmark::Counter(allocations / static_cast<double>(passes));
}

void BM_EmptyUiFrame(benchmark::State& state) {
    const AircraftTree tree(0);
    App app = bench_app(tree);
    run(state, app);
}

void BM_LauncherPass(benchmark::State& state) {
    const AircraftTree tree(static_cast<int>(state.range(0)));
    App app = bench_app(tree);
    app.ui_pass = ui_pass;
    run(state, app);
    state.counters["textures"] = static_cast<double>(app.aircraft_icon_textures.size());
}

}  // namespace

BENCHMARK(BM_EmptyUiFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LauncherPass)->Arg(2)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
