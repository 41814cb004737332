#pragma once
// `wc -l` over a file, started from a shell: the yardstick of the readers'
// scans over world-size files. Run pinned to one core (taskset -c N), so the
// scan and wc share it.
//  - BM_WcLines* benchmarks time it on its own (bench_wc_lines);
//  - the *VsWcLines benchmarks run a scan and `wc -l` by turns, one of each
//    per iteration, so both meet the same load: the time shown is the
//    scan's, the counters give both in milliseconds and their ratio. Report
//    the medians of several repetitions (--benchmark_repetitions).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace corvane::bench {

inline std::string wc_lines_command(const std::filesystem::path& file) {
    return fmt::format("wc -l '{}' > /dev/null", file.string());
}

inline void bench_wc_lines(benchmark::State& state, const std::filesystem::path& file) {
    const std::string command = wc_lines_command(file);
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("wc -l failed");
    }
}

// Use with ->UseManualTime().
template <class Scan>
void bench_scan_against_wc_lines(benchmark::State& state, const std::filesystem::path& file, Scan&& scan) {
    using Clock = std::chrono::steady_clock;
    const std::string command = wc_lines_command(file);
    double scan_s = 0.0, wc_s = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        scan();
        const auto t1 = Clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("wc -l failed");
        const auto t2 = Clock::now();
        const double scan_once = std::chrono::duration<double>(t1 - t0).count();
        scan_s += scan_once;
        wc_s += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(scan_once);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["scan_ms"] = benchmark::Counter(1e3 * scan_s / runs);
    state.counters["wc_ms"] = benchmark::Counter(1e3 * wc_s / runs);
    state.counters["ratio"] = benchmark::Counter(wc_s > 0.0 ? scan_s / wc_s : 0.0);
}

}  // namespace corvane::bench
