// Formatting and parsing costs of the program's own small files: a full
// recorder export (3600 rows), the user profile and the scenery pack list;
// and the cost of one save of the profile (temporary file, syncs, rename)
// into a folder holding 0 or 500 other files, which the save's sweep for
// stale temporary files reads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/formats/fs.hpp"

#include "corvane/config/fdr_export.hpp"
#include "corvane/config/scenery_packs.hpp"
#include "corvane/config/user_profile.hpp"

namespace {

std::vector<corvane::FdrRow> full_ring() {
    std::vector<corvane::FdrRow> rows(3600);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        rows[i] = {t, 1200.0f + t * 8.5f, 95.0f + t * 0.1f, 2.5f, -12.75f, 271.3f, 510.0f - t};
    }
    return rows;
}

void BM_FormatFdrFullRing(benchmark::State& state) {
    const auto rows = full_ring();
    for (auto _ : state) benchmark::DoNotOptimize(corvane::format_fdr("Aircraft/Trainer/Trainer.acf", rows));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_FormatFdrFullRing)->Unit(benchmark::kMicrosecond);

void BM_ProfileToText(benchmark::State& state) {
    const corvane::UserProfile p;
    for (auto _ : state) benchmark::DoNotOptimize(p.to_text());
}
BENCHMARK(BM_ProfileToText)->Unit(benchmark::kMicrosecond);

void BM_ProfileParse(benchmark::State& state) {
    const std::string text = corvane::UserProfile{}.to_text();
    for (auto _ : state) benchmark::DoNotOptimize(corvane::UserProfile::parse(text));
}
BENCHMARK(BM_ProfileParse)->Unit(benchmark::kMicrosecond);

void BM_SceneryPacksParse(benchmark::State& state) {
    std::vector<corvane::SceneryPackEntry> packs;
    for (int i = 0; i < 500; ++i) packs.push_back({"Custom Scenery/Pack " + std::to_string(i) + "/", i % 3 != 0});
    const std::string text = corvane::format_scenery_packs(packs);
    for (auto _ : state) benchmark::DoNotOptimize(corvane::parse_scenery_packs(text));
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_SceneryPacksParse)->Unit(benchmark::kMicrosecond);

void BM_ProfileSave(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("corvane_bench_save_" + std::to_string(static_cast<long>(::getpid())));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 0; i < state.range(0); ++i) std::ofstream(dir / ("shot_" + std::to_string(i) + ".png")) << "x";
    const std::string text = corvane::UserProfile{}.to_text();
    for (auto _ : state)
        if (!corvane::write_file_atomic(dir / "corvane.toml", text)) state.SkipWithError("save failed");
    fs::remove_all(dir);
}
BENCHMARK(BM_ProfileSave)->Arg(0)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
