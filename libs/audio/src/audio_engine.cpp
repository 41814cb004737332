/*
 * Turns the flight state into sound in two ways: continuous loops that are adjusted each frame,
 * and short sounds played on request. The formulas are a pure function of the frame's parameters
 * and the mute flag; update() copies their results to whichever loops exist. Each loop is held by
 * a sink that stops its voice when it goes, so the sinks must be dropped while the output still
 * lives. Engine and propeller loops come from files and are replaced when an aircraft is loaded,
 * while the noise loops are made once at creation.
 */
#include "corvane/audio/audio_engine.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>
#include <utility>

#include <spdlog/logger.h>

#include "corvane/audio/synth.hpp"
#include "corvane/formats/fs.hpp"
#include "corvane/formats/log.hpp"
#include "corvane/formats/text.hpp"

namespace corvane {

namespace {

// The speed of sound of the Doppler factor, as the loop formula rounds it.
constexpr float kDopplerSoundSpeedMps = 340.29f;

}  // namespace

// ---------------------------------------------------------------------------
// Loop controls
// ---------------------------------------------------------------------------

LoopControls compute_loop_controls(const AudioParams& p, bool muted) {
    // Mute is a factor on the volumes only; the speeds are computed as usual.
    const float m = muted ? 0.0f : 1.0f;

    // Listener: Doppler shift and distance attenuation outside, a fixed
    // cabin damping inside.
    float doppler = 1.0f;
    float attenuation = 0.62f;
    if (p.external_view) {
        // The first 4 m cost nothing, and the level falls from there: at 40 m, d is 36 and the
        // factor 18 / 41.4, about 0.43. The floor of 0.06 is reached at roughly 438 m.
        const float d = std::max(p.listener_distance_m, 4.0f) - 4.0f;
        // The limit of 220 keeps the divisor below at 120.29 or more, so it cannot reach zero or
        // change sign. Approaching at 100 m/s gives 340.29 / 240.29, about 1.42.
        const float c = std::clamp(p.closing_speed_mps, -220.0f, 220.0f);
        doppler = std::clamp(kDopplerSoundSpeedMps / (kDopplerSoundSpeedMps - c), 0.55f, 1.75f);
        attenuation = std::clamp(18.0f / (18.0f + 0.65f * d), 0.06f, 1.0f);
    }
    // The floor of 1000 prevents a division by zero while max_rpm is still 0. A stopped engine
    // counts as 0.25; 1350 of 2700 rpm gives 0.5 and, without Doppler, an engine speed of 0.975.
    const float r = std::clamp(p.engine_rpm / std::max(p.max_rpm, 1000.0f), 0.25f, 1.35f);
    const float k = p.reversers ? 1.28f : 1.0f;

    LoopControls out;
    out.engine.speed = std::clamp((0.65f * r + 0.65f) * doppler, 0.45f, 2.0f);
    out.engine.volume = std::min(attenuation * k * (0.42f * p.throttle + 0.18f) * m, 1.0f);
    out.propeller.speed = std::clamp((0.75f * r + 0.6f) * doppler, 0.45f, 2.0f);
    out.propeller.volume = std::min(attenuation * (0.32f * p.throttle + 0.08f) * m, 1.0f);

    out.wind.speed = std::clamp(0.75f * p.airspeed_kt / 240.0f + 0.75f, 0.65f, 1.7f);
    // At 260 kt the power term is 1, giving 0.32 with gear and flaps up. Both fully out multiply
    // it by 1.6 to 0.512, which is cut to 0.42. Mute is applied after the clamp.
    const float w = std::clamp(std::pow(p.airspeed_kt / 260.0f, 1.4f) * 0.32f *
                                   (1.0f + 0.35f * p.gear_ratio + 0.25f * p.flap_ratio),
                               0.0f, 0.42f) *
                    m;
    // Inside, the wind keeps its full level: the cabin factor of 0.62 applies to engine and
    // propeller only.
    out.wind.volume = p.external_view ? w * attenuation : w;

    const float h = p.external_view ? 0.14f : 0.28f;
    out.hiss_volume = std::min(std::max(h * std::clamp(p.rain, 0.0f, 1.0f), 0.0f), 0.32f) * m;

    // Example on the ground at 45 kt: speed 1.15 and volume 0.14. At 2 kt or less, or in the air,
    // the rumble is silent.
    out.rumble.speed = std::clamp(0.8f * p.ground_speed_kt / 80.0f + 0.7f, 0.65f, 1.6f);
    out.rumble.volume =
        (p.on_ground && p.ground_speed_kt > 2.0f) ? m * std::min(p.ground_speed_kt / 90.0f, 1.0f) * 0.28f : 0.0f;
    return out;
}

// ---------------------------------------------------------------------------
// Looping sinks
// ---------------------------------------------------------------------------

LoopingSink::LoopingSink(LoopingSink&& other) noexcept
    : output_(std::exchange(other.output_, nullptr)), voice_(other.voice_) {}

// The sink's own voice is stopped before the other's is taken over, or it would play on with
// nobody holding its id. The self check keeps an assignment to itself from stopping the loop.
LoopingSink& LoopingSink::operator=(LoopingSink&& other) noexcept {
    if (this != &other) {
        if (output_ != nullptr) output_->stop(voice_);
        output_ = std::exchange(other.output_, nullptr);
        voice_ = other.voice_;
    }
    return *this;
}

// A null output marks a moved-from sink, so a voice that changed hands is stopped only by its last
// holder.
LoopingSink::~LoopingSink() {
    if (output_ != nullptr) output_->stop(voice_);
}

void LoopingSink::set_volume(float volume) {
    if (output_ != nullptr) output_->set_volume(voice_, volume);
}

void LoopingSink::set_speed(float speed) {
    if (output_ != nullptr) output_->set_speed(voice_, speed);
}

std::optional<LoopingSink> loop_from_samples(AudioOutput& output, std::vector<float> samples) {
    SampleBuffer sound{1, kSynthRateHz, std::move(samples)};
    // The sound is a local that goes when this function returns, so an AudioOutput must not hold
    // on to it after start_loop.
    const auto voice = output.start_loop(sound);
    if (!voice) return std::nullopt;
    return LoopingSink(output, *voice);
}

std::optional<LoopingSink> loop_from_file(AudioOutput& output, const std::filesystem::path& file) {
    const auto sound = load_wav(file);
    if (!sound) {
        warn_about_refusal(sound.error());
        return std::nullopt;
    }
    const auto voice = output.start_loop(*sound);
    if (!voice) return std::nullopt;
    return LoopingSink(output, *voice);
}

// ---------------------------------------------------------------------------
// Choosing the sound files
// ---------------------------------------------------------------------------

EngineWavChoice choose_engine_wavs_among(std::span<const std::filesystem::path> entries) {
    EngineWavChoice choice;
    for (const auto& entry : entries) {
        const std::string raw = entry.filename().string();
        if (!is_valid_utf8(raw)) continue;
        const std::string name = to_lower_ascii(raw);
        if (!name.ends_with(".wav")) continue;
        const auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
        // The two tests are independent and the first match stays: "prop_inner.wav" fills both
        // places if they are still empty.
        if (!choice.engine && (has("engn") || has("jet") || has("inn"))) choice.engine = entry;
        if (!choice.propeller && has("prop")) choice.propeller = entry;
    }
    return choice;
}

EngineWavChoice choose_engine_wavs(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    for (auto& e : list_dir_sorted(folder)) entries.push_back(std::move(e.path));
    return choose_engine_wavs_among(entries);
}

// ---------------------------------------------------------------------------
// AudioEngine
// ---------------------------------------------------------------------------

AudioEngine AudioEngine::create(bool start_muted) {
    return create_with(open_default_output(), start_muted);
}

AudioEngine AudioEngine::create_with(Result<std::unique_ptr<AudioOutput>> output, bool start_muted, NowFn now) {
    AudioEngine engine;
    // The clock is set first because the next statement already calls it.
    engine.now_ = now ? std::move(now) : NowFn([] { return Clock::now(); });
    // The first tone plays at once whatever its gap.
    engine.last_tone_ = engine.now_() - std::chrono::seconds(5);

    // Covers both a failed opening and a success that holds a null pointer. The engine is muted
    // here whatever start_muted says; unmuting it later is harmless because the tone functions
    // also check output_.
    if (!output || *output == nullptr) {
        const std::string why = output ? std::string("no output") : output.error().text;
        logger_for("zph_audio").warn("Audio output unavailable ({}); running silent", why);
        engine.muted_ = true;
        return engine;
    }
    engine.output_ = std::move(*output);
    // Each loop may fail to get a voice without affecting the others; update() skips the empty
    // ones.
    engine.wind_loop_ = loop_from_samples(*engine.output_, synth_wind());
    engine.hiss_loop_ = loop_from_samples(*engine.output_, synth_rain_hiss());
    engine.rumble_loop_ = loop_from_samples(*engine.output_, synth_ground_rumble());
    engine.muted_ = start_muted;
    return engine;
}

// The sinks point at the output object on the heap, not at the engine. Moving the unique_ptr
// leaves that object where it is, so the moved sinks stay valid.
AudioEngine::AudioEngine(AudioEngine&& other) noexcept = default;

AudioEngine& AudioEngine::operator=(AudioEngine&& other) noexcept {
    if (this != &other) {
        // Our loops stop on our own output before it goes.
        drop_loops();
        // This assignment destroys the old output. Sinks still holding it would then stop their
        // voices on a dead object, hence the drop before it.
        output_ = std::move(other.output_);
        engine_loop_ = std::move(other.engine_loop_);
        propeller_loop_ = std::move(other.propeller_loop_);
        wind_loop_ = std::move(other.wind_loop_);
        hiss_loop_ = std::move(other.hiss_loop_);
        rumble_loop_ = std::move(other.rumble_loop_);
        now_ = std::move(other.now_);
        last_tone_ = other.last_tone_;
        muted_ = other.muted_;
    }
    return *this;
}

AudioEngine::~AudioEngine() { drop_loops(); }

void AudioEngine::drop_loops() {
    engine_loop_.reset();
    propeller_loop_.reset();
    wind_loop_.reset();
    hiss_loop_.reset();
    rumble_loop_.reset();
}

// Returns a pointer into the engine, null when the slot is empty. It no longer holds once that
// loop is replaced or dropped.
const LoopingSink* AudioEngine::loop(SoundLoop which) const {
    const std::optional<LoopingSink>* slot = &rumble_loop_;
    switch (which) {
        case SoundLoop::Engine: slot = &engine_loop_; break;
        case SoundLoop::Propeller: slot = &propeller_loop_; break;
        case SoundLoop::Wind: slot = &wind_loop_; break;
        case SoundLoop::Hiss: slot = &hiss_loop_; break;
        case SoundLoop::Rumble: break;
    }
    return *slot ? &**slot : nullptr;
}

void AudioEngine::stop_file_loops() {
    engine_loop_.reset();
    propeller_loop_.reset();
}

void AudioEngine::load_engine_sounds(const std::filesystem::path& aircraft_folder) {
    // Comes before the output check and the search, so the previous aircraft's sounds never carry
    // on when nothing new is found.
    stop_file_loops();
    if (!output_) return;

    EngineWavChoice choice = choose_engine_wavs(aircraft_folder / "sounds" / "engine");
    // Only a missing engine file starts the walk. An aircraft with its own engine sound but no
    // propeller file gets no propeller loop.
    if (!choice.engine) {
        // The simulator's shared sounds, nearest first. A relative folder
        // ends its walk at the working directory (the empty path).
        std::filesystem::path dir = aircraft_folder;
        while (true) {
            const auto shared = dir / "Resources" / "sounds" / "engine";
            std::error_code ec;
            if (std::filesystem::is_directory(shared, ec)) {
                const auto found = choose_engine_wavs(shared);
                // A propeller file found earlier, in the aircraft's own folder or nearer on the
                // walk, is kept.
                if (!choice.propeller) choice.propeller = found.propeller;
                if (found.engine) {
                    choice.engine = found.engine;
                    break;
                }
            }
            // Tested after the lookup, so the working directory itself is searched too:
            // "Aircraft/Jet" visits "Aircraft/Jet", "Aircraft" and the empty path. An absolute
            // path ends at the root, which is its own parent.
            if (dir.empty()) break;
            auto parent = dir.parent_path();
            if (parent == dir) break;
            dir = std::move(parent);
        }
    }

    // If one file was chosen for both, it is decoded twice and plays as two loops, each with its
    // own controls.
    if (choice.engine) engine_loop_ = loop_from_file(*output_, *choice.engine);
    if (choice.propeller) propeller_loop_ = loop_from_file(*output_, *choice.propeller);
}

// A changed mute flag reaches the loops here, so after set_muted() they keep their old volume
// until the next call.
void AudioEngine::update(const AudioParams& params) {
    const LoopControls c = compute_loop_controls(params, muted_);
    if (engine_loop_) {
        engine_loop_->set_speed(c.engine.speed);
        engine_loop_->set_volume(c.engine.volume);
    }
    if (propeller_loop_) {
        propeller_loop_->set_speed(c.propeller.speed);
        propeller_loop_->set_volume(c.propeller.volume);
    }
    if (wind_loop_) {
        wind_loop_->set_speed(c.wind.speed);
        wind_loop_->set_volume(c.wind.volume);
    }
    if (hiss_loop_) hiss_loop_->set_volume(c.hiss_volume);
    if (rumble_loop_) {
        rumble_loop_->set_speed(c.rumble.speed);
        rumble_loop_->set_volume(c.rumble.volume);
    }
}

void AudioEngine::play_tone(float frequency_hz, float duration_s, float volume, std::chrono::nanoseconds min_gap) {
    if (muted_) return;
    const auto now = now_();
    // The gap asked for is that of the new tone, measured from whichever tone played last. A click
    // 100 ms after an alert plays, as it needs 45 ms, but the next alert then has to wait 900 ms
    // from that click. A dropped tone does not restart the gap.
    if (now - last_tone_ < min_gap || !output_) return;
    last_tone_ = now;
    output_->play_once(SampleBuffer{1, kSynthRateHz, synth_tone(frequency_hz, duration_s, volume)});
}

void AudioEngine::play_touchdown() {
    if (muted_ || !output_) return;
    output_->play_once(SampleBuffer{1, kSynthRateHz, synth_touchdown_chirp()});
}

}  // namespace corvane
