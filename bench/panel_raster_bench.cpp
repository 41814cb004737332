// Cost per visited pixel of the panel's per-frame drawing: both rotated
// blits of a 96 × 96 dial at 30°, with and without a clip circle, and a
// 20-character text, beside a bare loop over the same box for calibration.
// Items are the pixels a call visits: the blits' whole
// box (2R + 3 squared, R the reach; pixels outside the clip circle or the
// bitmap count too), the text's dot positions (20 cells × 35 dots × the dot
// area).
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "corvane/panel/panel_font.hpp"
#include "corvane/panel/panel_raster.hpp"

namespace {

using namespace corvane;

constexpr std::int32_t kLayerSide = 256;
constexpr std::uint32_t kDialSide = 96;
constexpr float kAngle = 30.0f * std::numbers::pi_v<float> / 180.0f;
constexpr float kCentre = 128.0f;

// A dial-like bitmap: opaque disc with a soft rim, transparent corners.
PanelBitmap dial() {
    PanelBitmap b{kDialSide, kDialSide, std::vector<std::uint8_t>(4 * kDialSide * kDialSide)};
    const float half = static_cast<float>(kDialSide) / 2.0f;
    for (std::uint32_t y = 0; y < kDialSide; ++y)
        for (std::uint32_t x = 0; x < kDialSide; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
            const float d = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = &b.pixels[4 * (y * kDialSide + x)];
            p[0] = static_cast<std::uint8_t>(x * 2);
            p[1] = static_cast<std::uint8_t>(y * 2);
            p[2] = static_cast<std::uint8_t>((x + y) & 0xff);
            p[3] = d > half ? 0 : d > half - 2.0f ? 128 : 255;
        }
    return b;
}

std::int64_t visited(const PanelBitmap& b, float scale) {
    const float hw = scale * static_cast<float>(b.width) / 2.0f, hh = scale * static_cast<float>(b.height) / 2.0f;
    const auto reach = static_cast<std::int64_t>(std::ceil(std::sqrt(hw * hw + hh * hh)));
    return (2 * reach + 3) * (2 * reach + 3);
}

void run_blit(benchmark::State& state, bool lit, bool clipped) {
    std::vector<std::uint8_t> pixels(4 * kLayerSide * kLayerSide, 40);
    const PanelLayer layer{pixels, kLayerSide, kLayerSide};
    const PanelBitmap bitmap = dial();
    const std::optional<ClipCircle> clip =
        clipped ? std::optional<ClipCircle>(ClipCircle{kCentre, kCentre, 0.9f * 48.0f}) : std::nullopt;
    for (auto _ : state) {
        if (lit)
            blit_rotated_lit(layer, bitmap, kCentre, kCentre, 1.0f, kAngle, 0.0f, 0.0f, clip, 0xffffffffu);
        else
            blit_rotated(layer, bitmap, kCentre, kCentre, 1.0f, kAngle, 0.0f, 0.0f, clip);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * visited(bitmap, 1.0f));
}

void BM_BlitRotated(benchmark::State& state) { run_blit(state, false, false); }
void BM_BlitRotatedClipped(benchmark::State& state) { run_blit(state, false, true); }
void BM_BlitRotatedLit(benchmark::State& state) { run_blit(state, true, false); }
void BM_BlitRotatedLitClipped(benchmark::State& state) { run_blit(state, true, true); }

void BM_DrawText20(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(4 * kLayerSide * kLayerSide, 0);
    const PanelLayer layer{pixels, kLayerSide, kLayerSide};
    constexpr std::uint32_t kScale = 2;
    constexpr std::string_view kText = "ALT 12500 HDG 164 N1";
    static_assert(kText.size() == 20);
    for (auto _ : state) {
        draw_text(layer, 4, 100, kText, kScale, pack_color(255, 255, 255));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kText.size()) * kPanelGlyphColumns *
                            kPanelGlyphRows * kScale * kScale);
}

// Calibration on a shared machine: the same box with the inverse rotation
// and two library floor calls per pixel, nothing drawn.
void BM_BareFloorLoop(benchmark::State& state) {
    const PanelBitmap bitmap = dial();
    const std::int64_t side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(visited(bitmap, 1.0f))));
    const float sin_a = std::sin(kAngle), cos_a = std::cos(kAngle);
    const float start = kCentre - static_cast<float>(side / 2);
    for (auto _ : state) {
        float sum = 0.0f;
        for (std::int64_t row = 0; row < side; ++row) {
            const float dy = start + static_cast<float>(row) - kCentre;
            for (std::int64_t col = 0; col < side; ++col) {
                const float dx = start + static_cast<float>(col) - kCentre;
                sum += std::floor(cos_a * dx + sin_a * dy + 48.0f) + std::floor(cos_a * dy - sin_a * dx + 48.0f);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

BENCHMARK(BM_BareFloorLoop);
BENCHMARK(BM_BlitRotated);
BENCHMARK(BM_BlitRotatedClipped);
BENCHMARK(BM_BlitRotatedLit);
BENCHMARK(BM_BlitRotatedLitClipped);
BENCHMARK(BM_DrawText20);

}  // namespace

BENCHMARK_MAIN();
