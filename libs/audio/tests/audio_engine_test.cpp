/*
 * Tests the audio engine without a sound device: a fake output records loops and one-shot tones in
 * a log, which the tests then inspect. They cover the calculation of loop volumes and speeds, the
 * choice of engine and propeller files, the life of the loops across loading, moving and
 * destruction, and the minimum gaps between tones. Small WAV files in a scratch folder carry
 * different sample rates, so the rate of a loop shows which file it came from. Tests of gaps
 * replace the engine's clock with one they advance themselves.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/audio/audio_engine.hpp"
#include "corvane/audio/synth.hpp"
#include "corvane/testing/fake_audio_output.hpp"
#include "corvane/testing/log_capture.hpp"
#include "corvane/testing/scratch_dir.hpp"
#include "wav_writer.hpp"

using namespace corvane;
using namespace std::chrono_literals;
using test::FakeLog;
using test::fake_output;

namespace {

// A tiny WAV whose rate tells the files apart.
std::string wav_at(int rate_hz) {
    // The sample values do not matter to the tests; only the rate is looked at later.
    const std::vector<std::int16_t> pcm = {0, 1000, -1000, 0};
    return tools::encode_wav_pcm16(1, rate_hz, pcm);
}

// Finds the recorded voice behind an engine loop, or null if the engine has no such loop or the
// log no longer lists it. The pointer leads into the log, so use it only while that loop is still
// recorded there.
const test::FakeVoice* voice_of(const AudioEngine& engine, const FakeLog& log, SoundLoop which) {
    const LoopingSink* sink = engine.loop(which);
    if (sink == nullptr) return nullptr;
    const auto it = log.loops.find(sink->voice());
    return it == log.loops.end() ? nullptr : &it->second;
}

// A missing loop gives an empty optional, which never equals a rate, so callers can compare
// directly without a null check first.
std::optional<int> loop_rate(const AudioEngine& engine, const FakeLog& log, SoundLoop which) {
    const auto* v = voice_of(engine, log, which);
    if (v == nullptr) return std::nullopt;
    return v->sound.rate_hz;
}

// Zero crossings of a sound: about 2 × frequency × duration for a sine.
int zero_crossings(const std::vector<float>& s) {
    int n = 0;
    // Zero counts as non-negative. The sequence 0, 1, -1, 0 therefore has two crossings, into and
    // out of the negative sample.
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

// A clock the test moves by hand.
struct ManualClock {
    // Starting 100 s after the clock's epoch leaves room for time points before the start.
    AudioEngine::Clock::time_point now = AudioEngine::Clock::time_point{} + 100s;
    AudioEngine::NowFn fn() {
        // The lambda refers to this object, so the clock must outlive the engine and must not be
        // moved. The tests declare it before the engine for that reason.
        return [this] { return now; };
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Loop controls
// ---------------------------------------------------------------------------

TEST(LoopControls, WorkedValues) {
    // Every row starts from these settings and changes only what it names, so a row that leaves
    // the view alone is heard from the cockpit.
    AudioParams cockpit;
    cockpit.max_rpm = 2700.0f;

    struct Case {
        const char* what;
        std::function<void(AudioParams&)> set;
        std::function<void(const LoopControls&)> check;
    };
    const Case cases[] = {
        {"idle in the cockpit", [](AudioParams&) {},
         [](const LoopControls& c) {
             // The engine speeds in this table follow 0.65 × ratio + 0.65. The idle value fits a
             // ratio of 0.25: 0.1625 + 0.65 = 0.8125.
             EXPECT_FLOAT_EQ(c.engine.speed, 0.8125f);
             // This is 0.62 times the 0.18 expected outside at 2 m, the effect of sitting in the
             // cockpit.
             EXPECT_FLOAT_EQ(c.engine.volume, 0.1116f);
             // The propeller values fit 0.75 × ratio + 0.6: 0.7875 at a ratio of 0.25 and 1.35 at
             // full rpm.
             EXPECT_FLOAT_EQ(c.propeller.speed, 0.7875f);
             EXPECT_FLOAT_EQ(c.propeller.volume, 0.0496f);
         }},
        {"full power", [](AudioParams& p) { p.throttle = 1.0f; p.engine_rpm = 2700.0f; },
         [](const LoopControls& c) {
             EXPECT_FLOAT_EQ(c.engine.speed, 1.3f);
             EXPECT_FLOAT_EQ(c.engine.volume, 0.372f);
             EXPECT_FLOAT_EQ(c.propeller.speed, 1.35f);
             EXPECT_FLOAT_EQ(c.propeller.volume, 0.248f);
         }},
        {"full power, reversers", [](AudioParams& p) { p.throttle = 1.0f; p.engine_rpm = 2700.0f; p.reversers = true; },
         [](const LoopControls& c) {
             // Reversers raise the engine volume by 1.28: 0.372 × 1.28 = 0.47616.
             EXPECT_FLOAT_EQ(c.engine.volume, 0.47616f);
             EXPECT_FLOAT_EQ(c.propeller.volume, 0.248f);  // the propeller ignores the reversers
         }},
        {"max rpm below 1000 counts as 1000", [](AudioParams& p) { p.max_rpm = 500.0f; p.engine_rpm = 1000.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.engine.speed, 1.3f); }},
        {"max rpm 0", [](AudioParams& p) { p.max_rpm = 0.0f; p.engine_rpm = 500.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.engine.speed, 0.65f * 0.5f + 0.65f); }},
        {"rpm ratio capped at 1.35", [](AudioParams& p) { p.engine_rpm = 27000.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.engine.speed, 0.65f * 1.35f + 0.65f); }},
        {"outside at 18 m", [](AudioParams& p) { p.external_view = true; p.listener_distance_m = 18.0f; },
         [](const LoopControls& c) {
             EXPECT_FLOAT_EQ(c.engine.speed, 0.8125f);  // D = 1
             // The distance factor 18 / 27.1 is about 0.664, which brings the outside volume of
             // 0.18 down to about 0.12. The cockpit factor does not apply here.
             EXPECT_NEAR(c.engine.volume, 18.0f / 27.1f * 0.18f, 1e-6f);
         }},
        {"outside at 2 m", [](AudioParams& p) { p.external_view = true; p.listener_distance_m = 2.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.engine.volume, 0.18f); }},
        {"far away: attenuation floor", [](AudioParams& p) { p.external_view = true; p.listener_distance_m = 10000.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.engine.volume, 0.06f * 0.18f); }},
        {"closing at 300 m/s", [](AudioParams& p) { p.external_view = true; p.closing_speed_mps = 300.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.engine.speed, 0.8125f * 1.75f); }},
        {"receding at 300 m/s", [](AudioParams& p) { p.external_view = true; p.closing_speed_mps = -300.0f; },
         [](const LoopControls& c) {
             // The denominator is 340.29 + 220, so a receding speed of 300 m/s counts as 220. The
             // resulting factor is about 0.607. In the closing case above, the factor stops at
             // 1.75 instead.
             EXPECT_NEAR(c.engine.speed, 0.8125f * 340.29f / 560.29f, 1e-6f);
             EXPECT_NEAR(c.propeller.speed, 0.7875f * 340.29f / 560.29f, 1e-6f);
         }},
        {"closing speed ignored in the cockpit", [](AudioParams& p) { p.closing_speed_mps = 300.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.engine.speed, 0.8125f); }},
        {"standing still", [](AudioParams&) {},
         [](const LoopControls& c) {
             // Exact comparison is intended: without airspeed the wind must be fully silent, not
             // just quiet.
             EXPECT_EQ(c.wind.volume, 0.0f);
             EXPECT_FLOAT_EQ(c.wind.speed, 0.75f);
         }},
        {"260 kt clean", [](AudioParams& p) { p.airspeed_kt = 260.0f; },
         [](const LoopControls& c) {
             // Gear and flaps together add 0.1 to this volume in the next row, giving 0.42.
             EXPECT_FLOAT_EQ(c.wind.volume, 0.32f);  // not attenuated in the cockpit
             EXPECT_FLOAT_EQ(c.wind.speed, 1.5625f);
         }},
        {"260 kt gear and flaps", [](AudioParams& p) { p.airspeed_kt = 260.0f; p.gear_ratio = 1.0f; p.flap_ratio = 1.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.wind.volume, 0.42f); }},
        {"260 kt outside at 18 m", [](AudioParams& p) { p.airspeed_kt = 260.0f; p.external_view = true; p.listener_distance_m = 18.0f; },
         [](const LoopControls& c) { EXPECT_NEAR(c.wind.volume, 0.32f * 18.0f / 27.1f, 1e-6f); }},
        {"very fast: wind speed capped", [](AudioParams& p) { p.airspeed_kt = 900.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.wind.speed, 1.7f); }},
        {"rain in the cockpit", [](AudioParams& p) { p.rain = 1.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.hiss_volume, 0.28f); }},
        {"rain 2 counts as 1", [](AudioParams& p) { p.rain = 2.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.hiss_volume, 0.28f); }},
        {"rain outside (not attenuated)", [](AudioParams& p) { p.rain = 1.0f; p.external_view = true; p.listener_distance_m = 18.0f; },
         [](const LoopControls& c) { EXPECT_FLOAT_EQ(c.hiss_volume, 0.14f); }},
        {"rolling at 2 kt", [](AudioParams& p) { p.on_ground = true; p.ground_speed_kt = 2.0f; },
         [](const LoopControls& c) { EXPECT_EQ(c.rumble.volume, 0.0f); }},
        {"rolling at 45 kt", [](AudioParams& p) { p.on_ground = true; p.ground_speed_kt = 45.0f; },
         [](const LoopControls& c) {
             // At 45 kt the rumble has half of its full volume of 0.28. The speeds fit the same
             // half: 0.7 + 0.9 × 0.5 = 1.15, against 0.7 + 0.9 = 1.6 at 200 kt.
             EXPECT_FLOAT_EQ(c.rumble.volume, 0.14f);
             EXPECT_FLOAT_EQ(c.rumble.speed, 1.15f);
         }},
        {"rolling at 200 kt", [](AudioParams& p) { p.on_ground = true; p.ground_speed_kt = 200.0f; },
         [](const LoopControls& c) {
             EXPECT_FLOAT_EQ(c.rumble.volume, 0.28f);
             EXPECT_FLOAT_EQ(c.rumble.speed, 1.6f);
         }},
        {"airborne at 45 kt", [](AudioParams& p) { p.ground_speed_kt = 45.0f; },
         [](const LoopControls& c) {
             // The ground speed alone must not make a rumble; the aircraft also has to be on the
             // ground.
             EXPECT_EQ(c.rumble.volume, 0.0f);
             EXPECT_FLOAT_EQ(c.rumble.speed, 1.15f);  // the speed follows even while silent
         }},
    };
    for (const auto& c : cases) {
        // Adds the row's name to any failure message, since all rows share the same check lines.
        SCOPED_TRACE(c.what);
        // A fresh copy per row keeps the changes of one case from leaking into the next.
        AudioParams p = cockpit;
        c.set(p);
        c.check(compute_loop_controls(p, false));
    }
}

TEST(LoopControls, MutedSilencesEveryLoopButKeepsSpeeds) {
    // The settings make the engine, propeller, wind, rain and ground roll all active, so that
    // muting has something to silence.
    AudioParams p;
    p.max_rpm = 2700.0f;
    p.engine_rpm = 2700.0f;
    p.throttle = 1.0f;
    p.airspeed_kt = 200.0f;
    p.ground_speed_kt = 45.0f;
    p.on_ground = true;
    p.rain = 1.0f;
    const auto loud = compute_loop_controls(p, false);
    const auto muted = compute_loop_controls(p, true);
    for (const auto* c : {&muted.engine, &muted.propeller, &muted.wind, &muted.rumble}) EXPECT_EQ(c->volume, 0.0f);
    EXPECT_EQ(muted.hiss_volume, 0.0f);
    // The speeds come from the same inputs in both calls, so they must match exactly and no
    // tolerance is needed.
    EXPECT_EQ(muted.engine.speed, loud.engine.speed);
    EXPECT_EQ(muted.propeller.speed, loud.propeller.speed);
    EXPECT_EQ(muted.wind.speed, loud.wind.speed);
    EXPECT_EQ(muted.rumble.speed, loud.rumble.speed);
    // Guards the test itself: if the rumble were silent anyway, its zero volume above would prove
    // nothing about muting.
    EXPECT_GT(loud.rumble.volume, 0.0f);
}

// ---------------------------------------------------------------------------
// Choosing the sound files
// ---------------------------------------------------------------------------

TEST(EngineWavChoice, Table) {
    using P = std::filesystem::path;
    // Entries are given in listing order; an empty optional means that no file is expected for
    // that role.
    struct Case {
        std::vector<P> entries;
        std::optional<P> engine;
        std::optional<P> propeller;
    };
    // The rows pin down the name rules: letter case is ignored, the name must end in .wav, and the
    // first match in the listing wins for each role. A plain engine.wav does not match, and the
    // name with the byte FF is passed over in favour of the next match.
    const Case cases[] = {
        // One file may be both; the listing order decides.
        {{"d/PROP_INN.WAV", "d/ENGN_OUT.WAV"}, P("d/PROP_INN.WAV"), P("d/PROP_INN.WAV")},
        {{"d/ENGN_OUT.WAV", "d/PROP_INN.WAV"}, P("d/ENGN_OUT.WAV"), P("d/PROP_INN.WAV")},
        {{"engine.wav"}, std::nullopt, std::nullopt},
        {{"jet_lo.wav"}, P("jet_lo.wav"), std::nullopt},
        {{"Inner.Wav", "propeller.wav"}, P("Inner.Wav"), P("propeller.wav")},
        {{"ENGN.WAV.bak", "prop.wave", "prop"}, std::nullopt, std::nullopt},
        {{"a_engn.wav", "b_engn.wav", "c_prop.wav", "d_prop.wav"}, P("a_engn.wav"), P("c_prop.wav")},
        {{"\xff_engn.wav", "ok_engn.wav"}, P("ok_engn.wav"), std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = choose_engine_wavs_among(c.entries);
        // The first entry names the row in a failure message; the empty list has no first entry,
        // hence the check.
        EXPECT_EQ(got.engine, c.engine) << (c.entries.empty() ? "" : c.entries[0].string());
        EXPECT_EQ(got.propeller, c.propeller) << (c.entries.empty() ? "" : c.entries[0].string());
    }
}

// The files are written without giving any content, because the choice rests on names alone. The
// text file must be ignored, and a missing folder must give two empty choices rather than an
// error.
TEST(EngineWavChoice, FolderListing) {
    test::ScratchDir dir;
    dir.write("x/b_prop.wav");
    dir.write("x/a_engn.wav");
    dir.write("x/readme.txt");
    const auto got = choose_engine_wavs(dir.path / "x");
    EXPECT_EQ(got.engine, dir.path / "x" / "a_engn.wav");
    EXPECT_EQ(got.propeller, dir.path / "x" / "b_prop.wav");
    const auto none = choose_engine_wavs(dir.path / "missing");
    EXPECT_FALSE(none.engine);
    EXPECT_FALSE(none.propeller);
}

// ---------------------------------------------------------------------------
// Engine life and loops
// ---------------------------------------------------------------------------

TEST(AudioEngine, CreatesThreeSilentNoiseLoops) {
    // The log is declared before the engine so that it is destroyed after it: the engine stops its
    // loops on destruction, and the fake output records that here.
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false);
    EXPECT_TRUE(engine.has_output());
    EXPECT_FALSE(engine.muted());
    EXPECT_EQ(engine.loop(SoundLoop::Engine), nullptr);
    EXPECT_EQ(engine.loop(SoundLoop::Propeller), nullptr);
    ASSERT_EQ(log.loops.size(), 3u);
    const auto* wind = voice_of(engine, log, SoundLoop::Wind);
    const auto* hiss = voice_of(engine, log, SoundLoop::Hiss);
    const auto* rumble = voice_of(engine, log, SoundLoop::Rumble);
    ASSERT_TRUE(wind && hiss && rumble);
    // Comparing whole buffers works because the synth functions give the same samples on every
    // call. It also proves that no two noise loops were swapped.
    EXPECT_EQ(wind->sound.samples, synth_wind());
    EXPECT_EQ(hiss->sound.samples, synth_rain_hiss());
    EXPECT_EQ(rumble->sound.samples, synth_ground_rumble());
    for (const auto* v : {wind, hiss, rumble}) {
        EXPECT_EQ(v->sound.channels, 1);
        EXPECT_EQ(v->sound.rate_hz, 22050);
        EXPECT_EQ(v->volume, 0.0f);  // silent until the first update
        EXPECT_EQ(v->speed, 1.0f);
    }
}

TEST(AudioEngine, SavedMuteIsApplied) {
    FakeLog log;
    // The engine is a temporary, gone at the end of the statement, so only its initial mute state
    // is read.
    EXPECT_TRUE(AudioEngine::create_with(fake_output(log), true).muted());
}

// Uses the same inputs as rows of the LoopControls table, so the expected numbers match. This test
// adds the step from calculated controls to the voices, including that each pair reaches the right
// loop.
TEST(AudioEngine, UpdateWritesEveryPresentLoop) {
    test::ScratchDir dir;
    dir.write("plane/sounds/engine/engn.wav", wav_at(8000));
    dir.write("plane/sounds/engine/prop.wav", wav_at(11025));
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false);
    engine.load_engine_sounds(dir.path / "plane");

    AudioParams p;
    p.max_rpm = 2700.0f;
    p.engine_rpm = 2700.0f;
    p.throttle = 1.0f;
    p.airspeed_kt = 260.0f;
    p.rain = 1.0f;
    p.on_ground = true;
    p.ground_speed_kt = 45.0f;
    engine.update(p);
    const auto* e = voice_of(engine, log, SoundLoop::Engine);
    const auto* pr = voice_of(engine, log, SoundLoop::Propeller);
    const auto* w = voice_of(engine, log, SoundLoop::Wind);
    const auto* h = voice_of(engine, log, SoundLoop::Hiss);
    const auto* r = voice_of(engine, log, SoundLoop::Rumble);
    // The pointers are dereferenced from here on, so a missing loop has to end the test at this
    // point.
    ASSERT_TRUE(e && pr && w && h && r);
    EXPECT_FLOAT_EQ(e->speed, 1.3f);
    EXPECT_FLOAT_EQ(e->volume, 0.372f);
    EXPECT_FLOAT_EQ(pr->speed, 1.35f);
    EXPECT_FLOAT_EQ(pr->volume, 0.248f);
    EXPECT_FLOAT_EQ(w->volume, 0.32f);
    EXPECT_FLOAT_EQ(h->volume, 0.28f);
    EXPECT_EQ(h->speed_writes, 0);  // the hiss keeps speed 1
    EXPECT_FLOAT_EQ(r->volume, 0.14f);
    EXPECT_FLOAT_EQ(r->speed, 1.15f);

    engine.toggle_muted();
    // The pointers fetched earlier are read again after this update; they stay usable because
    // muting only lowers volumes and leaves the loops recorded in the log.
    engine.update(p);
    for (const auto* v : {e, pr, w, h, r}) EXPECT_EQ(v->volume, 0.0f);
    EXPECT_FLOAT_EQ(e->speed, 1.3f);
}

TEST(AudioEngine, MissingLoopsAreSkipped) {
    FakeLog log;
    // The output itself opens, but no loop can be started on it. The engine therefore has an
    // output while its loops are null, which differs from the silent engine tested further down.
    log.refuse_voices = true;
    auto engine = AudioEngine::create_with(fake_output(log), false);
    EXPECT_TRUE(engine.has_output());
    EXPECT_EQ(engine.loop(SoundLoop::Wind), nullptr);
    engine.update(AudioParams{});  // nothing to write, nothing breaks
    EXPECT_TRUE(log.loops.empty());
}

TEST(AudioEngine, EngineSoundsFromTheAircraftFolder) {
    test::ScratchDir dir;
    dir.write("plane/sounds/engine/engn_out.wav", wav_at(8000));
    dir.write("plane/sounds/engine/prop_out.wav", wav_at(11025));
    // This shared engine file is a decoy: if the search went past the aircraft folder, the engine
    // rate would be 16000 instead of 8000.
    dir.write("Resources/sounds/engine/engn_shared.wav", wav_at(16000));
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false);
    engine.load_engine_sounds(dir.path / "plane");
    EXPECT_EQ(loop_rate(engine, log, SoundLoop::Engine), 8000);
    EXPECT_EQ(loop_rate(engine, log, SoundLoop::Propeller), 11025);
    const auto* e = voice_of(engine, log, SoundLoop::Engine);
    ASSERT_NE(e, nullptr);
    // File loops begin like the noise loops, silent and at normal speed, until an update sets
    // them.
    EXPECT_EQ(e->volume, 0.0f);
    EXPECT_EQ(e->speed, 1.0f);

    // Loading again replaces the file loops: the old ones are stopped.
    const auto old_engine = engine.loop(SoundLoop::Engine)->voice();
    engine.load_engine_sounds(dir.path / "plane");
    // The old voice must be gone from the log, which shows that the loop was stopped and not just
    // forgotten by the engine.
    EXPECT_EQ(log.loops.count(old_engine), 0u);
    // Three noise loops plus two file loops; a leaked loop from the first load would make this
    // higher.
    EXPECT_EQ(log.loops.size(), 5u);

    // Stopping the file loops leaves the noise loops playing.
    engine.stop_file_loops();
    EXPECT_EQ(engine.loop(SoundLoop::Engine), nullptr);
    EXPECT_EQ(engine.loop(SoundLoop::Propeller), nullptr);
    EXPECT_EQ(log.loops.size(), 3u);
}

TEST(AudioEngine, EngineSoundsFromSharedResourcesUpward) {
    test::ScratchDir dir;
    // Nearest first: the aircraft's own Resources folder is empty, the
    // middle one has only a propeller, the top one the engine (and another
    // propeller that loses to the nearer one).
    std::filesystem::create_directories(dir.path / "top/mid/plane/Resources/sounds/engine");
    // Found before the top folder is reached, so its rate of 11025 must win over the 16000 of the
    // propeller there.
    dir.write("top/mid/Resources/sounds/engine/prop_mid.wav", wav_at(11025));
    dir.write("top/Resources/sounds/engine/engn_top.wav", wav_at(8000));
    dir.write("top/Resources/sounds/engine/prop_top.wav", wav_at(16000));
    dir.write("Resources/sounds/engine/engn_root.wav", wav_at(22050));  // above the first engine: not reached
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false);
    engine.load_engine_sounds(dir.path / "top/mid/plane");
    // The rate 8000 belongs to the file in the top folder. A rate of 22050 would mean that the
    // search had gone on to the root after finding an engine.
    EXPECT_EQ(loop_rate(engine, log, SoundLoop::Engine), 8000);
    EXPECT_EQ(loop_rate(engine, log, SoundLoop::Propeller), 11025);
}

TEST(AudioEngine, OwnEngineFileEndsTheSearch) {
    test::ScratchDir dir;
    // An engine file without a propeller file in the aircraft folder: the
    // shared propeller is not looked for.
    dir.write("plane/sounds/engine/jet_lo.wav", wav_at(8000));
    // Present for both aircraft, but neither may use it: the first has its own engine file, and
    // the second has its own propeller.
    dir.write("Resources/sounds/engine/prop_shared.wav", wav_at(11025));
    // A propeller-only aircraft folder keeps its propeller and takes the
    // shared engine.
    dir.write("other/sounds/engine/prop_own.wav", wav_at(16000));
    dir.write("Resources/sounds/engine/engn_shared.wav", wav_at(22050));
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false);
    engine.load_engine_sounds(dir.path / "plane");
    EXPECT_EQ(loop_rate(engine, log, SoundLoop::Engine), 8000);
    // The engine file was found in the aircraft folder, so the search ended there with the
    // propeller still missing.
    EXPECT_EQ(engine.loop(SoundLoop::Propeller), nullptr);
    engine.load_engine_sounds(dir.path / "other");
    // The rates show the mix: 22050 is the shared engine, and 16000 is the propeller from the
    // aircraft's own folder.
    EXPECT_EQ(loop_rate(engine, log, SoundLoop::Engine), 22050);
    EXPECT_EQ(loop_rate(engine, log, SoundLoop::Propeller), 16000);
}

TEST(AudioEngine, BrokenWavGivesNoLoopAndIsNamed) {
    test::ScratchDir dir;
    // The explicit length of 20 is needed because the text contains zero bytes, which would
    // otherwise cut it short. After the 12-byte RIFF header, the last 8 bytes read as a chunk
    // named junk whose size is far past the end, so parsing stops without a fmt chunk.
    const auto broken = dir.write("plane/sounds/engine/engn.wav", std::string_view("RIFF\x10\0\0\0WAVEjunkjunk", 20));
    dir.write("plane/sounds/engine/prop.wav", wav_at(11025));
    FakeLog log;
    test::LogCapture warnings("corvane");
    auto engine = AudioEngine::create_with(fake_output(log), false);
    engine.load_engine_sounds(dir.path / "plane");
    EXPECT_EQ(engine.loop(SoundLoop::Engine), nullptr);
    // The broken engine file must not cost the propeller its loop; the two are loaded
    // independently.
    EXPECT_EQ(loop_rate(engine, log, SoundLoop::Propeller), 11025);
    // Named once, with the decoder's reason, however often it is met.
    engine.load_engine_sounds(dir.path / "plane");
    const std::vector<std::string> messages = warnings.messages();
    // Two loads met the same broken file, yet a single warning is expected.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with(broken.string() + ": WAV: ")) << messages[0];
}

TEST(AudioEngine, SilentEngineAcceptsEveryCall) {
    test::ScratchDir dir;
    dir.write("plane/sounds/engine/engn.wav", wav_at(8000));
    // The engine receives an error in place of an output and must still be created.
    auto engine = AudioEngine::create_with(fail("no device"), false);
    EXPECT_FALSE(engine.has_output());
    EXPECT_TRUE(engine.muted());  // whatever the saved setting
    engine.load_engine_sounds(dir.path / "plane");
    for (auto which : {SoundLoop::Engine, SoundLoop::Propeller, SoundLoop::Wind, SoundLoop::Hiss, SoundLoop::Rumble}) {
        EXPECT_EQ(engine.loop(which), nullptr);
    }
    // Unmuting makes the calls below go past any early exit for muted sound, so they really meet
    // the missing output. They have no checks of their own; it is enough that they return.
    engine.set_muted(false);
    engine.update(AudioParams{});
    engine.play_alert();
    engine.play_click();
    engine.play_ap_disconnect();
    engine.play_stall_warning();
    engine.play_overspeed();
    engine.play_touchdown();
    engine.stop_file_loops();
    EXPECT_FALSE(engine.muted());
}

TEST(AudioEngine, DroppingOrReplacingTheEngineStopsItsLoops) {
    test::ScratchDir dir;
    dir.write("plane/sounds/engine/engn.wav", wav_at(8000));
    // Each engine gets its own log, so a loop stopped on the wrong output would show up in the
    // counts.
    FakeLog first, second;
    {
        auto a = AudioEngine::create_with(fake_output(first), false);
        a.load_engine_sounds(dir.path / "plane");
        // Three noise loops and the engine loop; the folder has no propeller file.
        EXPECT_EQ(first.loops.size(), 4u);
        auto b = AudioEngine::create_with(fake_output(second), false);
        // Move assignment must stop the four loops that a owns before it takes over the loops of
        // b.
        a = std::move(b);
        EXPECT_TRUE(first.loops.empty());  // stopped on their own output before it closed
        EXPECT_EQ(first.stopped.size(), 4u);
        // The loops of b changed owner without being stopped or started a second time.
        EXPECT_EQ(second.loops.size(), 3u);
        EXPECT_EQ(voice_of(a, second, SoundLoop::Wind)->sound.samples.size(), 22050u);
        // Move construction has to keep the same three loops running. At the end of the block only
        // c still owns them, so the emptied a and b must not stop anything twice.
        AudioEngine c(std::move(a));
        EXPECT_EQ(second.loops.size(), 3u);
    }
    EXPECT_TRUE(second.loops.empty());
}

// ---------------------------------------------------------------------------
// Tones
// ---------------------------------------------------------------------------

TEST(AudioTones, EachToneHasItsPitchAndLength) {
    struct Case {
        // A pointer to a member function lets one loop call every play method.
        void (AudioEngine::*play)();
        std::size_t samples;
        float frequency_hz;
        float peak;
    };
    // The lengths are duration × 22050 with the fraction cut off: 0.22 s gives 4851, while 0.055 s
    // gives 1212.75 and so 1212.
    const Case cases[] = {
        {&AudioEngine::play_alert, 4851, 880.0f, 0.22f},        {&AudioEngine::play_click, 551, 1950.0f, 0.14f},
        {&AudioEngine::play_ap_disconnect, 6174, 960.0f, 0.22f}, {&AudioEngine::play_stall_warning, 3528, 1180.0f, 0.18f},
        {&AudioEngine::play_overspeed, 1212, 1480.0f, 0.2f},
    };
    for (const auto& c : cases) {
        // A new engine per tone is needed because the tones share one gap; on a single engine the
        // later rows could be refused.
        FakeLog log;
        auto engine = AudioEngine::create_with(fake_output(log), false);
        (engine.*c.play)();  // the first tone plays at once
        ASSERT_EQ(log.one_shots.size(), 1u) << c.frequency_hz;
        const auto& s = log.one_shots[0];
        EXPECT_EQ(s.channels, 1);
        EXPECT_EQ(s.rate_hz, 22050);
        EXPECT_EQ(s.samples.size(), c.samples) << c.frequency_hz;
        // A sine crosses zero twice per cycle. For the alert this is 2 × 880 × 0.22, about 387
        // crossings.
        const double expected_crossings = 2.0 * c.frequency_hz * static_cast<double>(c.samples) / 22050.0;
        EXPECT_NEAR(zero_crossings(s.samples), expected_crossings, 4.0) << c.frequency_hz;
        float peak = 0.0f;
        for (float v : s.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, c.peak + 1e-6f);
        // The fades must leave room for the full volume. The click is the tightest case: in its
        // 0.025 s, the 10 ms attack ends just as the 15 ms release begins.
        EXPECT_GT(peak, c.peak * 0.9f);
    }
}

TEST(AudioTones, AlertRepeatsEveryGapAtSixtyFrames) {
    ManualClock clock;
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false, clock.fn());
    const auto start = clock.now;
    std::vector<AudioEngine::Clock::duration> beeps;
    // The integer division gives 16666666 ns, slightly less than a sixtieth of a second. After 54
    // frames the time is therefore still just under 0.9 s, and the beep falls on frame 55.
    const auto frame = std::chrono::nanoseconds(1'000'000'000 / 60);
    for (int i = 0; i < 180; ++i) {
        const auto before = log.one_shots.size();
        engine.play_alert();
        // A beep is noticed by the log growing, since play_alert is called on every frame and is
        // mostly refused.
        if (log.one_shots.size() != before) beeps.push_back(clock.now - start);
        clock.now += frame;
    }
    // Beeps on frames 0, 55, 110 and 165 fit into the 180 frames; the next would come on frame
    // 220.
    ASSERT_EQ(beeps.size(), 4u);  // 0, ~0.9, ~1.8, ~2.7 s
    EXPECT_EQ(beeps[0], AudioEngine::Clock::duration::zero());
    for (std::size_t i = 1; i < beeps.size(); ++i) {
        const auto gap = beeps[i] - beeps[i - 1];
        EXPECT_GE(gap, 900ms);
        // The wait may exceed the gap by less than one frame, because the alert is asked for again
        // on each frame.
        EXPECT_LT(gap, 900ms + frame);
    }
}

TEST(AudioTones, GapIsSharedByAllTones) {
    ManualClock clock;
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false, clock.fn());
    // The test runs on one time line: stall warning at 0 ms, clicks at 20 and 50 ms, stall
    // warnings at 150 and 430 ms. The gap is chosen by the tone being requested, but measured from
    // the last tone that played, whichever it was.
    engine.play_stall_warning();
    clock.now += 20ms;
    engine.play_click();  // 0.02 s < 0.045 s since the stall warning
    EXPECT_EQ(log.one_shots.size(), 1u);
    clock.now += 30ms;
    // This also shows that the refused click left no stamp: measured from that one, only 30 ms
    // would have passed, less than the 45 ms needed.
    engine.play_click();  // 0.05 s: plays
    EXPECT_EQ(log.one_shots.size(), 2u);
    clock.now += 100ms;
    engine.play_stall_warning();  // 0.1 s < 0.38 s since the click
    EXPECT_EQ(log.one_shots.size(), 2u);
    clock.now += 280ms;
    // The refused stall warning 280 ms earlier must not count either, or this one would still be
    // too early.
    engine.play_stall_warning();  // 0.38 s: exactly the gap, plays
    EXPECT_EQ(log.one_shots.size(), 3u);
    // The length of 3528 samples identifies the last tone as the stall warning and not another
    // click.
    EXPECT_EQ(log.one_shots.back().samples.size(), 3528u);
}

TEST(AudioTones, MutedTonesLeaveTheStampAlone) {
    ManualClock clock;
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false, clock.fn());
    engine.play_alert();
    engine.set_muted(true);
    clock.now += 500ms;
    // Refused because of the mute. If it moved the stamp all the same, the alert at the end would
    // come only 450 ms later and be refused too.
    engine.play_alert();
    engine.play_touchdown();
    EXPECT_EQ(log.one_shots.size(), 1u);
    clock.now += 450ms;  // 0.95 s after the last tone that played
    engine.set_muted(false);
    engine.play_alert();
    // Played again because 950 ms have passed since the first alert, more than its gap of 900 ms.
    EXPECT_EQ(log.one_shots.size(), 2u);
}

TEST(AudioTones, TouchdownHasNoGapAndMovesNoStamp) {
    ManualClock clock;
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false, clock.fn());
    engine.play_alert();
    clock.now += 10ms;
    // Only 10 ms after the alert, and twice at the same instant: both must play.
    engine.play_touchdown();
    engine.play_touchdown();
    ASSERT_EQ(log.one_shots.size(), 3u);
    EXPECT_EQ(log.one_shots[1].samples, synth_touchdown_chirp());
    // The time is now exactly 900 ms after the alert but 890 ms after the touchdowns. The next
    // alert plays only if the touchdowns did not restart the gap.
    clock.now += 890ms;  // 0.9 s after the alert
    engine.play_alert();
    EXPECT_EQ(log.one_shots.size(), 4u);
}

TEST(AudioTones, StartsReadyAfterCreation) {
    // The stamp starts 5 s back: even the 0.9 s alert plays at once.
    ManualClock clock;
    FakeLog log;
    auto engine = AudioEngine::create_with(fake_output(log), false, clock.fn());
    engine.play_ap_disconnect();
    // The smallest step of time, far below the alert's gap. The single tone in the log is
    // therefore the disconnect tone, which played at once and set the stamp.
    clock.now += 1ns;
    engine.play_alert();
    EXPECT_EQ(log.one_shots.size(), 1u);
}
