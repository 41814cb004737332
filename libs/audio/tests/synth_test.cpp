#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "corvane/audio/synth.hpp"

using namespace corvane;

TEST(Synth, NoiseGeneratorStepsBeforeEachValue) {
    NoiseGenerator g(0x12345678u);
    const float n1 = g.next();
    EXPECT_EQ(g.state, 0x75432777u);  // 0x12345678 × 1664525 + 1013904223, wrapped
    EXPECT_FLOAT_EQ(n1, -0.08388829231262207f);
    // The extremes: a next state of 0 gives −1, one of 0xFFFFFFFF stays below 1.
    NoiseGenerator lo(0x25D60FE5u), hi(0x26F5B720u);
    EXPECT_EQ(lo.next(), -1.0f);
    EXPECT_EQ(lo.state, 0u);
    const float top = hi.next();
    EXPECT_EQ(hi.state, 0xFFFFFFFFu);
    EXPECT_LT(top, 1.0f);
    EXPECT_GT(top, 0.9999f);
}

TEST(Synth, NoiseLoopsFirstSamplesAndLength) {
    const auto wind = synth_wind();
    const auto hiss = synth_rain_hiss();
    const auto rumble = synth_ground_rumble();
    ASSERT_EQ(wind.size(), 22050u);
    ASSERT_EQ(hiss.size(), 22050u);
    ASSERT_EQ(rumble.size(), 22050u);

    // Wind: 0.45 × 0.12 × n1, then the one-pole filter carries on.
    EXPECT_FLOAT_EQ(wind[0], -0.004529967438429594f);
    EXPECT_FLOAT_EQ(wind[1], 0.028577705845236778f);
    // Hiss: (n − 0.65 × previous n) × 0.3, the previous value starting at 0.
    EXPECT_FLOAT_EQ(hiss[0], -0.14340054988861084f);
    EXPECT_FLOAT_EQ(hiss[1], 0.33965200185775757f);
    // Rumble: the hum is sin(0) = 0 at the first sample.
    EXPECT_FLOAT_EQ(rumble[0], -0.008341019041836262f);

    // Same samples on every call.
    EXPECT_EQ(synth_wind(), wind);
}

TEST(Synth, NoiseLoopsStayInRangeAndDiffer) {
    const auto wind = synth_wind();
    const auto hiss = synth_rain_hiss();
    const auto rumble = synth_ground_rumble();
    for (std::size_t i = 0; i < wind.size(); ++i) {
        ASSERT_LE(std::fabs(wind[i]), 0.45f);
        ASSERT_LE(std::fabs(hiss[i]), 0.3f * 1.65f);
        ASSERT_LE(std::fabs(rumble[i]), (0.8f + 0.15f) * 0.5f);
    }
    EXPECT_NE(wind, rumble);
    // The 42 Hz hum shows in the rumble: correlation with the hum is strong.
    double dot = 0.0;
    for (std::size_t i = 0; i < rumble.size(); ++i) {
        dot += rumble[i] * std::sin(2.0 * std::numbers::pi * 42.0 * static_cast<double>(i) / 22050.0);
    }
    EXPECT_NEAR(dot / 22050.0, 0.15 * 0.5 / 2.0, 0.01);
}

TEST(Synth, ToneLengths) {
    struct Case {
        float duration_s;
        std::size_t samples;
    };
    const Case cases[] = {
        {0.22f, 4851}, {0.025f, 551}, {0.28f, 6174}, {0.16f, 3528}, {0.055f, 1212},
        {0.0f, 0},     {-1.0f, 0},    {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(synth_tone(1000.0f, c.duration_s, 0.2f).size(), c.samples) << c.duration_s;
}

TEST(Synth, ToneEnvelope) {
    const auto alert = synth_tone(880.0f, 0.22f, 0.22f);
    ASSERT_EQ(alert.size(), 4851u);
    EXPECT_EQ(alert[0], 0.0f);
    // Last sample: release (0.22 − 4850/22050) / 0.015 ≈ 0.003, so no click.
    const double t_last = 4850.0 / 22050.0;
    const double release = (0.22 - t_last) / 0.015;
    EXPECT_NEAR(alert[4850], std::sin(2.0 * std::numbers::pi * 880.0 * t_last) * release * 0.22, 1e-5);
    EXPECT_LT(std::fabs(alert[4850]), 0.001f);
    // In the plateau the peak amplitude is the volume.
    float peak = 0.0f;
    for (std::size_t i = 441; i < 4500; ++i) peak = std::max(peak, std::fabs(alert[i]));
    EXPECT_NEAR(peak, 0.22f, 0.002f);
    // Attack: 5 ms in, the envelope is at one half.
    const double t = 110.0 / 22050.0;
    EXPECT_NEAR(alert[110], std::sin(2.0 * std::numbers::pi * 880.0 * t) * (t / 0.01) * 0.22, 1e-5);
}

TEST(Synth, TouchdownChirp) {
    const auto chirp = synth_touchdown_chirp();
    ASSERT_EQ(chirp.size(), 3087u);
    EXPECT_EQ(chirp[0], 0.0f);
    const auto expected = [](int i) {
        const double t = i / 22050.0;
        const double c = std::sin(((t * -6500.0) + 2400.0) * t * 2.0 * std::numbers::pi);
        const double s = std::sin(13.7 * i);
        return (0.35 * s + 0.65 * c) * std::max(0.0, 1.0 - t / 0.14) * 0.18;
    };
    for (int i : {1, 2, 100, 1500, 3086}) EXPECT_NEAR(chirp[static_cast<std::size_t>(i)], expected(i), 2e-4) << i;
    // The fade ends near silence.
    EXPECT_LT(std::fabs(chirp[3086]), 0.001f);
}
