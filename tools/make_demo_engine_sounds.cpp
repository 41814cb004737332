// Synthesises the demo trainer's engine and propeller sound loops.
//
//   make_demo_engine_sounds "<demo>/Aircraft/General Aviation/Cessna 172SP"
//
// writes "sounds/engine/engn_trainer.wav" and "sounds/engine/prop_trainer.wav"
// in the folder: one second each, mono 16-bit PCM at 22050 samples per second.
// Both model the trainer's four-cylinder engine at its nominal 2400 rpm: the
// engine as crank-rate harmonics with a burst of noise at every firing
// (80 per second), the propeller as the pressure pulse of two blades passing
// (80 per second) over a band of air noise. Every partial is a whole number
// of hertz, so each file loops without a seam. The output is the same on
// every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "corvane/formats/fs.hpp"
#include "wav_writer.hpp"

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A fixed noise source (the same generator as the engine's noise loops).
struct Noise {
    std::uint32_t x;
    double next() {
        x = x * 1664525u + 1013904223u;
        return static_cast<double>(x >> 9) / 8388608.0 * 2.0 - 1.0;
    }
};

void normalise(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    if (top > 0.0f) {
        for (float& v : s) v *= peak / top;
    }
}

std::vector<float> engine_loop() {
    constexpr double crank_hz = 40.0;   // 2400 rpm
    constexpr double firing_hz = 80.0;  // four cylinders, every second turn
    std::vector<float> out(kRate);
    Noise noise{0x0C0FFEE5u};
    double low = 0.0;
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (int k = 1; k <= 14; ++k) {
            const double amp = (k == 2 ? 1.6 : 1.0) / std::pow(static_cast<double>(k), 0.9);
            v += amp * std::sin(kTwoPi * crank_hz * k * t + 0.7 * k * k);
        }
        // Exhaust bark: low-passed noise in a sharp decay after each firing.
        const double since_firing = std::fmod(t * firing_hz, 1.0) / firing_hz;
        low = 0.3 * noise.next() + 0.7 * low;
        v += 2.2 * low * std::exp(-since_firing / 0.0025);
        out[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    normalise(out, 0.7f);
    return out;
}

std::vector<float> propeller_loop() {
    constexpr double blade_hz = 80.0;  // two blades at 2400 rpm
    std::vector<float> out(kRate);
    Noise noise{0x5EED1234u};
    double air = 0.0;
    for (int i = 0; i < kRate; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A narrow pressure pulse once per blade, built from whole harmonics.
        double pulse = 0.0;
        for (int k = 1; k <= 10; ++k) pulse += std::exp(-0.04 * k * k) * std::cos(kTwoPi * blade_hz * k * t);
        air = 0.08 * noise.next() + 0.92 * air;
        const double beat = 0.5 + 0.5 * std::cos(kTwoPi * blade_hz * t);
        out[static_cast<std::size_t>(i)] = static_cast<float>(pulse + 3.0 * air * beat);
    }
    normalise(out, 0.6f);
    return out;
}

bool write(const std::filesystem::path& path, const std::vector<float>& samples) {
    const auto pcm = corvane::tools::to_pcm16(samples);
    const auto bytes = corvane::tools::encode_wav_pcm16(1, kRate, pcm);
    if (auto ok = corvane::write_file_atomic(path, std::string_view(bytes)); !ok) {
        std::fprintf(stderr, "%s\n", ok.error().text.c_str());
        return false;
    }
    std::printf("Saved %s\n", path.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_engine_sounds <aircraft folder>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "sounds" / "engine";
    const bool ok = write(dir / "engn_trainer.wav", engine_loop()) && write(dir / "prop_trainer.wav", propeller_loop());
    return ok ? 0 : 1;
}
