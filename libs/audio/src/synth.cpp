/*
 * Fills mono float buffers with sound computed from formulas: three noise loops, a pure tone with
 * soft edges and a touchdown chirp. The noise functions each seed their own generator with a fixed
 * number, so repeated calls give identical samples. The other sounds derive time from the sample
 * index divided by the synth rate.
 */
#include "corvane/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "corvane/formats/numeric.hpp"

namespace corvane {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSynthRateHz);

}  // namespace

// Steps a 32-bit linear congruential generator whose overflow wraps by design. The top 23 bits fit
// a float exactly, so the result covers -1 up to just below 1.
float NoiseGenerator::next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 9) * (1.0f / 8388608.0f) * 2.0f - 1.0f;
}

std::vector<float> synth_wind() {
    NoiseGenerator noise(0x12345678u);
    std::vector<float> out(kNoiseLoopSamples);
    float s = 0.0f;
    for (float& v : out) {
        const float n = noise.next();
        // The weights add up to 1, so the smoothed noise never leaves -1 to 1.
        s = 0.12f * n + 0.88f * s;
        v = 0.45f * s;
    }
    return out;
}

std::vector<float> synth_rain_hiss() {
    NoiseGenerator noise(0x9E3779B9u);
    std::vector<float> out(kNoiseLoopSamples);
    float previous = 0.0f;
    for (float& v : out) {
        const float n = noise.next();
        // Subtracting part of the previous sample weakens slow changes and leaves the hiss; the
        // peak stays within 1.65 × 0.3 = 0.495.
        v = (n - 0.65f * previous) * 0.3f;
        previous = n;
    }
    return out;
}

std::vector<float> synth_ground_rumble() {
    NoiseGenerator noise(0x55AA1357u);
    std::vector<float> out(kNoiseLoopSamples);
    float s = 0.0f;
    for (int i = 0; i < kNoiseLoopSamples; ++i) {
        const float n = noise.next();
        s = 0.04f * n + 0.96f * s;
        const float t = static_cast<float>(i) / kRate;
        out[static_cast<std::size_t>(i)] = (0.8f * s + 0.15f * std::sin(t * 42.0f * kTwoPi)) * 0.5f;
    }
    return out;
}

std::vector<float> synth_tone(float frequency_hz, float duration_s, float volume) {
    // A negative duration gives an empty buffer.
    const int count = std::max(saturating_cast<int>(duration_s * kRate), 0);
    std::vector<float> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(t / 0.01f, 1.0f);
        const float release = std::clamp((duration_s - t) / 0.015f, 0.0f, 1.0f);
        out[static_cast<std::size_t>(i)] = std::sin(t * frequency_hz * kTwoPi) * attack * release * volume;
    }
    return out;
}

std::vector<float> synth_touchdown_chirp() {
    std::vector<float> out(kTouchdownSamples);
    for (int i = 0; i < kTouchdownSamples; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The phase is quadratic in t, so the pitch falls as 2400 - 13000t: 1100 Hz after 0.1 s.
        const float chirp = std::sin(((t * -6500.0f) + 2400.0f) * t * kTwoPi);
        const float scrape = std::sin(13.7f * static_cast<float>(i));
        const float envelope = std::max(0.0f, t / -0.14f + 1.0f);
        out[static_cast<std::size_t>(i)] = (0.35f * scrape + 0.65f * chirp) * envelope * 0.18f;
    }
    return out;
}

}  // namespace corvane
