// The engine on OpenAL Soft: a loopback device mixes exact samples without a
// sound card, so what the engine plays can be measured.
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/audio/audio_engine.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "wav_writer.hpp"

using namespace corvane;

namespace {

constexpr int kRate = 44100;

struct Render {
    std::vector<float> left;
    double rms = 0.0;
    double peak = 0.0;
    int crossings = 0;
};

// Mixes `seconds` of output and measures the left channel, skipping the
// first `skip_s` (where a changed control is still ramping).
Render render(LoopbackOutput& out, double seconds, double skip_s = 0.0) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> stereo(frames * 2);
    out.render(stereo);
    Render r;
    const auto first = static_cast<std::size_t>(skip_s * kRate);
    for (std::size_t i = first; i < frames; ++i) r.left.push_back(stereo[i * 2]);
    double sum = 0.0;
    for (std::size_t i = 0; i < r.left.size(); ++i) {
        sum += static_cast<double>(r.left[i]) * r.left[i];
        r.peak = std::max(r.peak, static_cast<double>(std::fabs(r.left[i])));
        if (i > 0) r.crossings += (r.left[i - 1] < 0.0f) != (r.left[i] < 0.0f);
    }
    r.rms = r.left.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(r.left.size()));
    return r;
}

struct LoopbackEngine {
    LoopbackOutput* out = nullptr;
    std::optional<AudioEngine> engine;

    LoopbackEngine() {
        auto lb = open_loopback_output(kRate);
        if (!lb) return;
        out = lb->get();
        engine.emplace(AudioEngine::create_with(std::unique_ptr<AudioOutput>(std::move(*lb)), false));
    }
};

// An aircraft folder whose engine sound is a 220 Hz sine (one second, so
// the loop joins without a seam).
std::filesystem::path sine_aircraft(const test::ScratchDir& dir) {
    std::vector<float> sine(22050);
    for (std::size_t i = 0; i < sine.size(); ++i) {
        sine[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 220.0 * static_cast<double>(i) / 22050.0));
    }
    const auto pcm = tools::to_pcm16(sine);
    dir.write("plane/sounds/engine/engn_sine.wav", tools::encode_wav_pcm16(1, 22050, pcm));
    return dir.path / "plane";
}

AudioParams idle() {
    AudioParams p;
    p.max_rpm = 2700.0f;
    return p;
}
AudioParams full_power() {
    AudioParams p = idle();
    p.engine_rpm = 2700.0f;
    p.throttle = 1.0f;
    return p;
}

}  // namespace

TEST(AudioEngineAl, SilentUntilTheFirstUpdate) {
    LoopbackEngine lb;
    ASSERT_TRUE(lb.out) << "no loopback device";
    test::ScratchDir dir;
    lb.engine->load_engine_sounds(sine_aircraft(dir));
    ASSERT_NE(lb.engine->loop(SoundLoop::Engine), nullptr);
    ASSERT_NE(lb.engine->loop(SoundLoop::Wind), nullptr);
    EXPECT_EQ(render(*lb.out, 0.25).peak, 0.0);
}

TEST(AudioEngineAl, EngineSoundFollowsThrottleInPitchAndGain) {
    LoopbackEngine lb;
    ASSERT_TRUE(lb.out) << "no loopback device";
    test::ScratchDir dir;
    lb.engine->load_engine_sounds(sine_aircraft(dir));

    // Standing in the cockpit without wind, rain or roll: only the engine.
    lb.engine->update(idle());
    const Render low = render(*lb.out, 1.0, 0.05);
    lb.engine->update(full_power());
    const Render high = render(*lb.out, 1.0, 0.05);

    EXPECT_GT(low.rms, 0.0);
    EXPECT_GT(high.rms, 0.0);
    // Pitch: 220 Hz × 0.8125 at idle, × 1.3 at full power.
    const double span_s = static_cast<double>(low.left.size()) / kRate;
    EXPECT_NEAR(low.crossings / (2.0 * span_s), 220.0 * 0.8125, 220.0 * 0.8125 * 0.03);
    EXPECT_NEAR(high.crossings / (2.0 * span_s), 220.0 * 1.3, 220.0 * 1.3 * 0.03);
    // Gain: 0.1116 at idle, 0.372 at full power.
    EXPECT_NEAR(high.rms / low.rms, 0.372 / 0.1116, 0.372 / 0.1116 * 0.08);

    // Muted: silence, whatever the throttle.
    lb.engine->set_muted(true);
    lb.engine->update(full_power());
    EXPECT_LT(render(*lb.out, 0.5, 0.05).peak, 1e-6);
}

TEST(AudioEngineAl, DemoTrainerSoundsPlay) {
    LoopbackEngine lb;
    ASSERT_TRUE(lb.out) << "no loopback device";
    lb.engine->load_engine_sounds(std::filesystem::path(CORVANE_DEMO_DIR) / "Aircraft/General Aviation/Cessna 172SP");
    ASSERT_NE(lb.engine->loop(SoundLoop::Engine), nullptr);
    ASSERT_NE(lb.engine->loop(SoundLoop::Propeller), nullptr);
    lb.engine->update(idle());
    const double low = render(*lb.out, 1.0, 0.05).rms;
    lb.engine->update(full_power());
    const double high = render(*lb.out, 1.0, 0.05).rms;
    EXPECT_GT(low, 0.001);
    EXPECT_GT(high, low * 2.0);
}

TEST(AudioEngineAl, NoiseLoopsFollowTheFlight) {
    LoopbackEngine lb;
    ASSERT_TRUE(lb.out) << "no loopback device";
    AudioParams p = idle();
    p.airspeed_kt = 120.0f;
    p.rain = 1.0f;
    p.on_ground = true;
    p.ground_speed_kt = 60.0f;
    lb.engine->update(p);
    EXPECT_GT(render(*lb.out, 0.5, 0.05).rms, 0.01);
}

TEST(AudioEngineAl, TonesPlayOnceToTheirEnd) {
    LoopbackEngine lb;
    ASSERT_TRUE(lb.out) << "no loopback device";
    lb.engine->play_alert();
    const Render beep = render(*lb.out, 0.2);
    EXPECT_GT(beep.rms, 0.02);
    EXPECT_NEAR(beep.crossings / (2.0 * 0.2), 880.0, 880.0 * 0.03);
    render(*lb.out, 0.1);                              // the tail of the 0.22 s beep
    EXPECT_EQ(render(*lb.out, 0.2).peak, 0.0);          // then silence
    lb.engine->play_touchdown();
    EXPECT_GT(render(*lb.out, 0.1).rms, 0.005);
    // Many requests at once: finished one-shots are reclaimed, none leak.
    for (int i = 0; i < 100; ++i) {
        lb.engine->play_touchdown();
        render(*lb.out, 0.15);
    }
    lb.engine->play_touchdown();
    EXPECT_GT(render(*lb.out, 0.1).rms, 0.005);
}

TEST(AudioEngineAl, DefaultOutputOrSilentEngineWithSavedMute) {
    // With the null driver the default device may or may not open; either
    // way the engine exists, takes every call and keeps the saved mute.
    auto engine = AudioEngine::create(true);
    EXPECT_TRUE(engine.muted());
    engine.update(full_power());
    engine.play_alert();
    engine.play_touchdown();

    auto loud = AudioEngine::create(false);
    EXPECT_EQ(loud.muted(), !loud.has_output());
    if (loud.has_output()) {
        EXPECT_NE(loud.loop(SoundLoop::Wind), nullptr);
    }
}
