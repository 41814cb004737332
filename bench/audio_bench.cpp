// Audio engine costs: the start-up synthesis of the three noise loops, one
// tone and the touchdown chirp, decoding the demo engine sound, the loop
// controls of one frame, and a whole `AudioEngine::update` on a loopback
// OpenAL device (nine control writes). A tone request refused by the gap is
// what callers pay on most frames.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "corvane/audio/audio_engine.hpp"
#include "corvane/audio/synth.hpp"
#include "corvane/audio/wav.hpp"
#include "corvane/formats/text.hpp"

using namespace corvane;

namespace {

// Both the WAV parse and the loopback update read from this aircraft folder.
const std::filesystem::path kTrainer = std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP";

// One steady set of inputs shared by the loop-control and update runs: 2400 of 2700 rpm is about
// 0.89 of the maximum. Rain and the external distance are non-zero, and fields not set here keep
// their defaults.
AudioParams cruise() {
    AudioParams p;
    p.engine_rpm = 2400.0f;
    p.max_rpm = 2700.0f;
    p.throttle = 0.75f;
    p.airspeed_kt = 110.0f;
    p.ground_speed_kt = 115.0f;
    p.rain = 0.3f;
    p.external_view = true;
    p.listener_distance_m = 18.0f;
    return p;
}

void BM_NoiseLoops(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(synth_wind());
        benchmark::DoNotOptimize(synth_rain_hiss());
        benchmark::DoNotOptimize(synth_ground_rumble());
    }
    // Items are samples, so the reported rate is samples per second over the three loops together.
    state.SetItemsProcessed(state.iterations() * 3 * kNoiseLoopSamples);
}
BENCHMARK(BM_NoiseLoops)->Unit(benchmark::kMicrosecond);

void BM_AlertTone(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(synth_tone(kAlertTone.frequency_hz, kAlertTone.duration_s, kAlertTone.volume));
}
BENCHMARK(BM_AlertTone)->Unit(benchmark::kMicrosecond);

void BM_TouchdownChirp(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(synth_touchdown_chirp());
}
BENCHMARK(BM_TouchdownChirp)->Unit(benchmark::kMicrosecond);

void BM_ParseDemoEngineWav(benchmark::State& state) {
    // The file is read once, ahead of the timed loop, so disk access stays out of the figure and
    // only parsing counts.
    const auto bytes = read_file_bytes(kTrainer / "sounds/engine/engn_trainer.wav", kWavFileMaxBytes);
    if (!bytes) {
        state.SkipWithError("demo engine sound missing");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(parse_wav(*bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes->size()));
}
BENCHMARK(BM_ParseDemoEngineWav)->Unit(benchmark::kMicrosecond);

void BM_LoopControls(benchmark::State& state) {
    AudioParams p = cruise();
    for (auto _ : state) {
        // Passing the non-const p makes the compiler assume it may have changed, so the
        // computation below can't be folded to a constant or moved out of the loop.
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(compute_loop_controls(p, false));
    }
}
// With no unit given, this reports in nanoseconds, the library's default.
BENCHMARK(BM_LoopControls);

void BM_UpdateOnLoopback(benchmark::State& state) {
    auto out = open_loopback_output(44100);
    if (!out) {
        state.SkipWithError("no loopback device");
        return;
    }
    // The engine takes over the output here, so `out` must not be used afterwards.
    auto engine = AudioEngine::create_with(std::unique_ptr<AudioOutput>(std::move(*out)), false);
    // Loaded before timing, so file reads and decoding don't count towards an update.
    engine.load_engine_sounds(kTrainer);
    const AudioParams p = cruise();
    for (auto _ : state) engine.update(p);
}
BENCHMARK(BM_UpdateOnLoopback);

void BM_ToneRefusedByGap(benchmark::State& state) {
    auto out = open_loopback_output(44100);
    if (!out) {
        state.SkipWithError("no loopback device");
        return;
    }
    auto engine = AudioEngine::create_with(std::unique_ptr<AudioOutput>(std::move(*out)), false);
    // This untimed request opens the gap; without it the first timed call would have no earlier
    // alert to be refused against.
    engine.play_alert();
    for (auto _ : state) engine.play_alert();
}
BENCHMARK(BM_ToneRefusedByGap);

}  // namespace
// Stays outside the unnamed namespace because it defines the program's main.
BENCHMARK_MAIN();
