// Parsing speed of the OBJ8 reader on a large generated object: a terrain-like
// grid of n x n vertices (every vertex line with eight numbers), two triangles
// per cell in IDX10 lines, and a few hundred animated TRIS batches.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "corvane/formats/obj8.hpp"

namespace {

// Writes the OBJ8 text in the order vertices, indices, commands. The header's index count, six per
// cell, has to match the IDX lines written further down.
std::string make_grid_obj(int n) {
    std::string text = fmt::format("I\n800\nOBJ\n\nTEXTURE grid.png\nPOINT_COUNTS {} 0 0 {}\n\n", n * n,
                                   (n - 1) * (n - 1) * 6);
    // A vertex takes a line of roughly 60 characters plus, away from the border, six indices, so
    // reserving 110 bytes apiece spares repeated regrowth.
    text.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 110);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) * 0.5f, z = static_cast<float>(j) * 0.5f;
            // Heights step through 0 to 0.5; i = 1, j = 1 gives 20 % 17 = 3, so 0.09375.
            const float y = static_cast<float>((i * 7 + j * 13) % 17) * 0.03125f;
            text += fmt::format("VT {:.4f} {:.4f} {:.4f} 0.0000 1.0000 0.0000 {:.5f} {:.5f}\n", x, y, z,
                                static_cast<float>(i) / static_cast<float>(n), static_cast<float>(j) / static_cast<float>(n));
        }
    }
    // Holds fewer than ten indices between calls of push; a full ten goes out as one line.
    std::uint32_t pending[10];
    int np = 0;
    auto push = [&](std::uint32_t v) {
        pending[np++] = v;
        if (np == 10) {
            text += fmt::format("IDX10 {} {} {} {} {} {} {} {} {} {}\n", pending[0], pending[1], pending[2], pending[3],
                                pending[4], pending[5], pending[6], pending[7], pending[8], pending[9]);
            np = 0;
        }
    };
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            // With n = 128 the first cell has corners 0, 1, 128, 129 and gives triangles 0 128 1
            // and 1 128 129, both wound the same way.
            const auto a = static_cast<std::uint32_t>(j * n + i), b = a + 1, c = a + static_cast<std::uint32_t>(n),
                       d = c + 1;
            for (std::uint32_t v : {a, c, b, b, c, d}) push(v);
        }
    }
    // The remainder that fills no IDX10 line: 96,774 indices at n = 128 leave four.
    for (int k = 0; k < np; ++k) text += fmt::format("IDX {}\n", pending[k]);
    const int cells = (n - 1) * (n - 1);
    // Dividing before multiplying keeps whole cells in each batch: 16,129 / 256 = 63 cells, 378
    // indices, with one cell left undrawn. Below n = 17 the batches would be empty.
    const int batches = 256, per = cells / batches * 6;
    for (int b = 0; b < batches; ++b) {
        text += "ANIM_begin\n";
        text += fmt::format("ANIM_rotate 0 1 0 0 360 0 1 corvane/bench/r[{}]\n", b);
        text += fmt::format("ATTR_manip_toggle hand 1 0 corvane/bench/m[{}]\n", b % 32);
        text += fmt::format("TRIS {} {}\nANIM_end\n", b * per, per);
    }
    return text;
}

void BM_parse_obj8_grid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = make_grid_obj(n);
    std::size_t vertices = 0;
    for (auto _ : state) {
        auto model = corvane::parse_obj8(std::string_view(text));
        // A failed parse shows up as a vertices counter of 0 and does not stop the run.
        vertices = model ? model->vertices.size() : 0;
        benchmark::DoNotOptimize(model);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

}  // namespace

// Grids of 16,384 and 360,000 vertices.
BENCHMARK(BM_parse_obj8_grid)->Arg(128)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
