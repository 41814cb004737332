#pragma once
// Sound synthesis of the audio engine: the three noise loops made once at
// start-up (wind, rain hiss, ground rumble), the sine beeps of the warning
// tones and the touchdown chirp. Every sound is mono, 32-bit float, at
// 22050 samples per second; all arithmetic on samples is in 32-bit floats so
// the samples are the same on every machine.
#include <cstdint>
#include <vector>

namespace corvane {

inline constexpr int kSynthRateHz = 22050;
// Length of each noise loop: exactly one second.
inline constexpr int kNoiseLoopSamples = 22050;
// Length of the touchdown chirp: 0.14 s.
inline constexpr int kTouchdownSamples = 3087;

// White noise from a 32-bit linear congruential generator. The state is
// advanced before each value; values lie in [-1, 1).
struct NoiseGenerator {
    std::uint32_t state = 0;

    explicit NoiseGenerator(std::uint32_t seed) : state(seed) {}
    float next();
};

// Low-passed noise (seed 0x12345678), one second.
std::vector<float> synth_wind();
// High-passed noise (seed 0x9E3779B9), one second.
std::vector<float> synth_rain_hiss();
// Heavily low-passed noise with a 42 Hz hum (seed 0x55AA1357), one second.
std::vector<float> synth_ground_rumble();

// A sine beep of `duration_s` with a 10 ms linear rise and a 15 ms linear
// fall, peaking at `volume`. Length: duration × 22050 samples, truncated
// (a negative or NaN duration gives none).
std::vector<float> synth_tone(float frequency_hz, float duration_s, float volume);

// The touchdown chirp: a tone falling from 2400 Hz mixed with a fixed scrape
// pattern under a linear fade, kTouchdownSamples long.
std::vector<float> synth_touchdown_chirp();

}  // namespace corvane
