// The plug-in host's per-frame cost and the start-up plug-in listing.
//
// BM_FlightLoopTick: one tick over a store of 448 or 5,000 names with nothing
// registered, next to BM_TwoSetLoops, the two plain `set` loops over the same
// store that the tick cannot do without (store into a copy, copy back). The
// goal is a tick within 1.25x of those loops, measured in the same run, and
// no allocation once the first tick has filled the host's copy
// (allocs_per_tick).
//
// BM_ListPlugins: `list_plugins` over a copy of the demo's plug-in folder:
// as it is (0), with an extra 256 MiB sparse binary beside the sample's
// Windows binary (1), and with an 88-byte one in its place (2), which shows
// what one more file costs whatever its size. Only the first bytes of a
// binary are read, so the goal is a ratio 1 : 0 of at most 1.1.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "corvane/formats/dataref_map.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/zphm/plugin_discovery.hpp"
#include "corvane/zphm/plugin_host.hpp"
#include "counting_allocator.hpp"
#include "plugin_stubs.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float kFrameDt = 1.0f / 60.0f;
constexpr std::uintmax_t kSparseBytes = std::uintmax_t{256} << 20;

corvane::DatarefMap store_of(std::int64_t names) {
    corvane::DatarefMap store;
    for (std::int64_t i = 0; i < names; ++i)
        store.set("sim/flightmodel2/bench/value_" + std::to_string(i), static_cast<float>(i));
    return store;
}

void BM_FlightLoopTick(benchmark::State& state) {
    corvane::DatarefMap store = store_of(state.range(0));
    corvane::PluginHostCell cell;
    corvane::flight_loop_tick(cell, kFrameDt, store);  // fills the host's copy
    const auto before = corvane::bench::bench_allocations();
    for (auto _ : state) {
        corvane::flight_loop_tick(cell, kFrameDt, store);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_tick"] = benchmark::Counter(
        static_cast<double>(corvane::bench::bench_allocations() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlightLoopTick)->Arg(448)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_TwoSetLoops(benchmark::State& state) {
    corvane::DatarefMap store = store_of(state.range(0));
    corvane::DatarefMap copy = store_of(state.range(0));
    for (auto _ : state) {
        for (const corvane::DatarefEntry& e : store.iter()) copy.set(e.name, e.value);
        for (const corvane::DatarefEntry& e : copy.iter()) store.set(e.name, e.value);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TwoSetLoops)->Arg(448)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ListPlugins(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() /
                          ("corvane_plugin_bench_" + std::to_string(static_cast<long>(::getpid())));
    const fs::path plugins = root / "Resources" / "plugins";
    fs::remove_all(root);
    fs::create_directories(plugins);
    fs::copy(fs::path(CORVANE_DEMO_DIR) / "Resources" / "plugins", plugins, fs::copy_options::recursive);
    if (state.range(0) != 0) {
        const fs::path extra = plugins / "Corvane Sample" / "win_x64" / "extra.zph";
        if (!corvane::write_file_atomic(extra, corvane::tools::pe_x86_64_stub())) {
            state.SkipWithError("cannot write the extra binary");
            return;
        }
        if (state.range(0) == 1) fs::resize_file(extra, kSparseBytes);  // a hole, no disk blocks
    }
    std::size_t listed = 0;
    for (auto _ : state) {
        const auto plugins_found = corvane::list_plugins(root);
        listed = plugins_found.size();
        benchmark::DoNotOptimize(plugins_found.data());
    }
    state.counters["plugins"] = static_cast<double>(listed);
    fs::remove_all(root);
}
BENCHMARK(BM_ListPlugins)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
