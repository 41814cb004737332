// Airway route search over a world-size airway file.
//
// Set-up writes a generated earth_awy.dat to a temporary folder: a jittered
// grid of fixes every 0.75 degrees from 60 S to 75 N around the whole globe,
// each joined to its east and north neighbours (about 172,000 segments,
// 12 MB), and removes it at the end. Every find_airway_route call scans the
// whole file, as the menu's call does.
#include <cstdio>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "corvane/formats/awy_dat.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/text.hpp"

using namespace corvane;
namespace fs = std::filesystem;

namespace {

constexpr double kStep = 0.75;
constexpr int kRows = 180;  // 60 S .. 75 N
constexpr int kCols = 480;  // all longitudes

// A repeatable offset in -0.2 .. 0.2 degrees, so fixes are not on an exact grid.
double jitter(int r, int c, unsigned salt) {
    unsigned h = static_cast<unsigned>(r) * 73856093u ^ static_cast<unsigned>(c) * 19349663u ^ salt * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (static_cast<double>(h & 0xffffu) / 65535.0 - 0.5) * 0.4;
}

std::string fix_name(int r, int c) {
    // Five letters from the grid position, unique per fix.
    int n = r * kCols + c;
    std::string s(5, 'A');
    for (int i = 4; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = static_cast<char>('A' + n % 26);
        n /= 26;
    }
    return s;
}

struct Fix {
    std::string name;
    double lat, lon;
};

Fix fix_at(int r, int c) {
    const int cw = (c + kCols) % kCols;
    double lon = -180.0 + cw * kStep + jitter(r, cw, 2);
    if (lon > 180.0) lon -= 360.0;
    return Fix{fix_name(r, cw), -60.0 + r * kStep + jitter(r, cw, 1), lon};
}

std::string generate_world_file() {
    std::string text = "I\n640 Version - generated world-size airway file for benchmarking\n\n";
    text.reserve(13u << 20);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const Fix a = fix_at(r, c);
            const Fix east = fix_at(r, c + 1);
            text += fmt::format("{} {:.6f} {:.6f} {} {:.6f} {:.6f} 1 {} {} V{}\n", a.name, a.lat, a.lon, east.name,
                                east.lat, east.lon, 30, 180, r + 1);
            if (r + 1 < kRows) {
                const Fix north = fix_at(r + 1, c);
                text += fmt::format("{} {:.6f} {:.6f} {} {:.6f} {:.6f} 2 {} {} J{}\n", a.name, a.lat, a.lon,
                                    north.name, north.lat, north.lon, 180, 450, c + 1);
            }
        }
    return text + "99\n";
}

fs::path g_file;
std::string g_text;

void route(benchmark::State& state, double olat, double olon, double dlat, double dlon, std::size_t max_legs) {
    std::size_t legs = 0;
    for (auto _ : state) {
        auto r = find_airway_route(g_file, olat, olon, dlat, dlon, max_legs);
        if (!r) {
            state.SkipWithError(r.error().text.c_str());
            return;
        }
        legs = r->size();
        benchmark::DoNotOptimize(legs);
    }
    state.counters["route_fixes"] = static_cast<double>(legs);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(g_text.size()));
}

// Seattle area to the Cascades: a short route in a small box.
void BM_FindRoute_Short(benchmark::State& state) { route(state, 47.45, -122.31, 47.05, -121.6, 24); }
// Seattle to San Francisco: a wide box, 24 legs.
void BM_FindRoute_Long(benchmark::State& state) { route(state, 47.45, -122.31, 37.62, -122.38, 24); }
// A destination out of reach within 24 legs: the search exhausts the box.
void BM_FindRoute_Unreachable(benchmark::State& state) { route(state, 47.45, -122.31, 39.86, -104.67, 24); }

// The search alone over the Seattle - San Francisco graph built once.
void BM_SearchOnly_Long(benchmark::State& state) {
    const AirwayGraph graph = parse_awy_dat(g_text, AirwayBox::around(47.45, -122.31, 37.62, -122.38));
    for (auto _ : state) {
        auto r = search_airway_route(graph, 47.45, -122.31, 37.62, -122.38, 24);
        benchmark::DoNotOptimize(r.data());
    }
    state.counters["graph_fixes"] = static_cast<double>(graph.fixes.size());
}

BENCHMARK(BM_FindRoute_Short)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRoute_Long)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRoute_Unreachable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOnly_Long)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const fs::path dir = fs::temp_directory_path() / fmt::format("corvane_awy_bench_{}", static_cast<long>(::getpid()));
    g_file = dir / "earth_awy.dat";
    g_text = generate_world_file();
    if (auto w = write_file_atomic(g_file, std::string_view(g_text)); !w) {
        std::fprintf(stderr, "%s\n", w.error().text.c_str());
        return 1;
    }
    std::fprintf(stderr, "generated %s: %.1f MB\n", g_file.c_str(), static_cast<double>(g_text.size()) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
