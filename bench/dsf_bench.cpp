// DSF reading speed on a generated tile of about 32 MB: a 3601 × 3601
// signed 16-bit raster, a pool of a million object points placed in ranges,
// and a pool of polygons and road chains. Plain bytes, then the same tile
// in 7z (LZMA2), both from memory.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "corvane/formats/dsf.hpp"
#include "corvane/formats/dsf_search.hpp"
#include "dsf_writer.hpp"

namespace {

using namespace corvane;
using namespace corvane::tools;

Bytes make_big_tile() {
    DsfTileSpec s;
    s.properties = {{"sim/west", "-123"}, {"sim/east", "-122"}, {"sim/south", "47"}, {"sim/north", "48"}};
    s.object_defs = {"lib/house.obj", "lib/tree.obj", "lib/tower.obj"};
    s.polygon_defs = {"lib/block.fac", "lib/wood.for"};

    DsfPoolSpec objects;
    objects.planes = 3;
    // Each pair is a plane's scale and offset: longitude covers -123 to -122, latitude 47 to 48,
    // and the third plane 0 to 360.
    objects.scales = {{{1.0f, -123.0f}, {1.0f, 47.0f}, {360.0f, 0.0f}}};
    constexpr std::size_t kObjects = 1'000'000;
    objects.points.reserve(kObjects);
    for (std::size_t i = 0; i < kObjects; ++i) {
        // Lays the points on a 1000 × 1000 grid. For i = 234567, u is 0.567, v is 0.234 and the
        // third value is 99; the integer division in v keeps a whole row at one latitude.
        const double u = static_cast<double>(i % 1000) / 1000.0, v = static_cast<double>(i / 1000) / 1000.0;
        objects.points.push_back({-123.0 + u, 47.0 + v, static_cast<double>((i * 37) % 360)});
    }
    s.pools.push_back(std::move(objects));

    DsfPoolSpec shapes;
    shapes.scales = {{{1.0f, -123.0f}, {1.0f, 47.0f}, {1.0f, 0.0f}}};
    shapes.encoding = PlaneEncoding::RunLengthDifferenced;
    constexpr std::size_t kShapePoints = 60'000;
    for (std::size_t i = 0; i < kShapePoints; ++i) {
        // Every eight points form a ring: the angle advances by about 45° per point, at a radius
        // of 0.001°.
        const double a = static_cast<double>(i % 8) * 0.785398;
        // Ring centres stand 250 to a row, and a row uses 2000 points, so 60000 points fill 30
        // rows. Point 2008 belongs to ring 251, with cx = 1/250 and cy = 1/30.
        const double cx = static_cast<double>((i / 8) % 250) / 250.0, cy = static_cast<double>(i / 2000) / 30.0;
        shapes.points.push_back({-123.0 + cx + 0.001 * std::cos(a), 47.0 + cy + 0.001 * std::sin(a), 0.0});
    }
    // The push order numbers the pools: objects are pool 0 and shapes pool 1, which the pool(1)
    // command below relies on.
    s.pools.push_back(std::move(shapes));

    DsfRasterSpec r;
    r.header.bytes_per_sample = 2;
    r.header.flags = 1 | 4;
    r.header.width = 3601;
    r.header.height = 3601;
    r.header.scale = 0.25f;
    // The raster makes up most of the tile: 3601 × 3601 samples of two bytes are about 26 MB,
    // against about 6 MB for a million object points in three 16-bit planes. The samples stay
    // between 400 and 1200, which fits signed 16 bits.
    r.raw_samples.reserve(std::size_t{3601} * 3601);
    for (std::uint32_t y = 0; y < 3601; ++y)
        for (std::uint32_t x = 0; x < 3601; ++x)
            r.raw_samples.push_back(800.0 + 400.0 * std::sin(x * 0.01) * std::cos(y * 0.013));
    s.raster = std::move(r);

    DsfCommands c;
    for (std::uint32_t first = 0; first < kObjects; first += 1000) {
        // Cycles through the three object definitions, one per range: first = 5000 gives 5 % 3 =
        // 2, the tower.
        c.definition(first / 1000 % 3);
        // Ranges address 16-bit indices: the first 65536 points, over and over.
        const auto lo = static_cast<std::uint16_t>(first % 64000);
        // The modulus keeps lo at 63000 or less, so the end, lo + 1000, still fits 16 bits.
        c.object_range(lo, static_cast<std::uint16_t>(lo + 1000));
    }
    // The selected pool and definition hold for the commands that follow, so the ranges below
    // index the shape points and no longer the objects.
    c.pool(1).definition(0);
    for (std::uint32_t p = 0; p + 8 <= 60000; p += 8) {
        // One polygon per ring, 7500 in all. The last range ends at 60000, still a valid 16-bit
        // value. The first argument runs 0, 1, 2 up to 6 and starts again, as p grows by 8.
        c.polygon_range(static_cast<std::uint16_t>(p % 7), static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(p + 8));
        // Every eighth ring also gives its first five points to a chain.
        if (p % 64 == 0) c.chain_range(static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(p + 5));
    }
    s.commands = c.bytes();
    return write_dsf(s);
}

const Bytes& big_tile() {
    // Built on the first call and kept, so the benchmarks share one tile and repeated runs don't
    // generate it again.
    static const Bytes tile = make_big_tile();
    return tile;
}

const Bytes& big_tile_7z() {
    static const Bytes archive = [] {
        const std::vector<SevenZipEntry> entries = {{"+47-123.dsf", false, big_tile()}};
        auto a = write_7z(entries, SevenZipMethod::Lzma2);
        // Without an archive there is nothing to measure, and the dereference below needs a value,
        // so a failure ends the program.
        if (!a) {
            std::fprintf(stderr, "%s\n", a.error().text.c_str());
            std::abort();
        }
        return *a;
    }();
    return archive;
}

void BM_ParseDsfPlain(benchmark::State& state) {
    const Bytes& tile = big_tile();
    std::size_t objects = 0;
    for (auto _ : state) {
        auto t = parse_dsf(tile);
        objects = t->objects.size();
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tile.size()));
    state.counters["file_MB"] = static_cast<double>(tile.size()) / 1e6;
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ParseDsfPlain)->Unit(benchmark::kMillisecond);

void BM_ReadDsf7z(benchmark::State& state) {
    const Bytes& archive = big_tile_7z();
    for (auto _ : state) {
        auto t = parse_dsf(archive);
        if (!t) state.SkipWithError("7z tile did not read");
        benchmark::DoNotOptimize(t);
    }
    // Counts the unpacked tile's bytes, not the archive's, so the rate compares directly with the
    // plain benchmark.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * big_tile().size()));
    state.counters["archive_MB"] = static_cast<double>(archive.size()) / 1e6;
}
BENCHMARK(BM_ReadDsf7z)->Unit(benchmark::kMillisecond);

void BM_HeightAt(benchmark::State& state) {
    const auto tile = parse_dsf(big_tile());
    double lat = 47.0, lon = -123.0;
    for (auto _ : state) {
        // The two steps differ, so the queries wander over the tile instead of retracing one
        // diagonal. Each coordinate returns to its start on the query after it reaches or passes
        // the far edge.
        lat = lat >= 48.0 ? 47.0 : lat + 0.000731;
        lon = lon >= -122.0 ? -123.0 : lon + 0.000917;
        benchmark::DoNotOptimize(tile->height_at(lat, lon));
    }
}
BENCHMARK(BM_HeightAt);

}  // namespace

BENCHMARK_MAIN();
