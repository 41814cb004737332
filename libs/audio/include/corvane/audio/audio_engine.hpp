#pragma once
// The audio engine: five continuous loops (engine and propeller from the
// aircraft's .wav files; wind, rain hiss and ground rumble synthesised at
// start-up) whose volume and speed follow the flight every frame, plus
// one-shot warning tones and the touchdown chirp.
//
// Every loop starts playing at volume 0 and speed 1 when it is created and
// never stops while the engine lives; `update` only writes the controls.
// Without an output device the engine still exists, muted and without loops,
// and every call returns at once.
//
// [SECTION] Per-frame input and loop controls
// [SECTION] Looping sinks
// [SECTION] Choosing the sound files
// [SECTION] Tones
// [SECTION] AudioEngine
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "corvane/audio/audio_output.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

// ---------------------------------------------------------------------------
// [SECTION] Per-frame input and loop controls
// ---------------------------------------------------------------------------

// The frame's input to `AudioEngine::update`.
struct AudioParams {
    float engine_rpm = 0.0f;
    float max_rpm = 0.0f;             // measured against at least 1000
    float throttle = 0.0f;            // 0..1
    float airspeed_kt = 0.0f;         // indicated
    float ground_speed_kt = 0.0f;     // horizontal
    float rain = 0.0f;                // 0..1 (more counts as 1)
    float gear_ratio = 0.0f;          // 0..1
    float flap_ratio = 0.0f;          // 0..1
    float listener_distance_m = 0.8f; // listener to aircraft
    float closing_speed_mps = 0.0f;   // positive when approaching
    bool on_ground = false;
    bool external_view = false;       // listener outside the aircraft
    bool reversers = false;
};

struct LoopControl {
    float speed = 1.0f;
    float volume = 0.0f;
};

// What one update writes. The hiss has no speed of its own (it stays 1).
struct LoopControls {
    LoopControl engine;
    LoopControl propeller;
    LoopControl wind;
    float hiss_volume = 0.0f;
    LoopControl rumble;
};

// The loops' controls for one frame; all volumes are 0 when `muted`.
LoopControls compute_loop_controls(const AudioParams& params, bool muted);

// ---------------------------------------------------------------------------
// [SECTION] Looping sinks
// ---------------------------------------------------------------------------

// A loop playing on an output; dropping it stops it. The output must outlive
// the sink. Move-only; a moved-from sink is empty and does nothing.
class LoopingSink {
public:
    LoopingSink(AudioOutput& output, AudioOutput::VoiceId voice) : output_(&output), voice_(voice) {}
    LoopingSink(LoopingSink&& other) noexcept;
    LoopingSink& operator=(LoopingSink&& other) noexcept;
    LoopingSink(const LoopingSink&) = delete;
    LoopingSink& operator=(const LoopingSink&) = delete;
    ~LoopingSink();

    void set_volume(float volume);
    void set_speed(float speed);
    // The voice on its output (for inspection); meaningless once moved from.
    AudioOutput::VoiceId voice() const { return voice_; }

private:
    AudioOutput* output_ = nullptr;
    AudioOutput::VoiceId voice_ = 0;
};

// Starts `samples` as one mono channel at 22050 per second, repeated forever,
// at volume 0. Nothing when the output refuses a voice.
std::optional<LoopingSink> loop_from_samples(AudioOutput& output, std::vector<float> samples);
// Decodes the WAV file once and loops it from memory at volume 0. Nothing
// when the file cannot be read or decoded or no voice is free; a file that
// is refused (no regular file, too large, no WAV) is named once in the log
// with the reason, and nothing else is reported.
std::optional<LoopingSink> loop_from_file(AudioOutput& output, const std::filesystem::path& file);

// ---------------------------------------------------------------------------
// [SECTION] Choosing the sound files
// ---------------------------------------------------------------------------

struct EngineWavChoice {
    std::optional<std::filesystem::path> engine;
    std::optional<std::filesystem::path> propeller;
};

// The engine and propeller files among `entries`, visited in the given
// order. Only names ending in ".wav" (any case) count; the first whose name
// holds "engn", "jet" or "inn" is the engine file and the first holding
// "prop" the propeller file (one file may be both). Names that are not valid
// UTF-8 are skipped.
EngineWavChoice choose_engine_wavs_among(std::span<const std::filesystem::path> entries);
// The same over a folder's listing (sorted by name, so the choice does not
// depend on the file system); a folder that cannot be listed gives nothing.
EngineWavChoice choose_engine_wavs(const std::filesystem::path& folder);

// ---------------------------------------------------------------------------
// [SECTION] Tones
// ---------------------------------------------------------------------------

struct ToneSpec {
    float frequency_hz;
    float duration_s;
    float volume;                    // peak amplitude in the samples
    std::chrono::nanoseconds min_gap;  // since the last tone of any kind
};

inline constexpr ToneSpec kAlertTone{880.0f, 0.22f, 0.22f, std::chrono::nanoseconds(900'000'000)};
inline constexpr ToneSpec kClickTone{1950.0f, 0.025f, 0.14f, std::chrono::nanoseconds(45'000'000)};
inline constexpr ToneSpec kApDisconnectTone{960.0f, 0.28f, 0.22f, std::chrono::nanoseconds(600'000'000)};
inline constexpr ToneSpec kStallWarningTone{1180.0f, 0.16f, 0.18f, std::chrono::nanoseconds(380'000'000)};
inline constexpr ToneSpec kOverspeedTone{1480.0f, 0.055f, 0.2f, std::chrono::nanoseconds(160'000'000)};

// ---------------------------------------------------------------------------
// [SECTION] AudioEngine
// ---------------------------------------------------------------------------

enum class SoundLoop { Engine, Propeller, Wind, Hiss, Rumble };

class AudioEngine {
public:
    using Clock = std::chrono::steady_clock;
    // The monotonic clock the tones' gap is measured on.
    using NowFn = std::function<Clock::time_point()>;

    // Opens the default output and starts the noise loops. Never fails: with
    // no output it logs "Audio output unavailable ({}); running silent" and
    // returns a silent engine. Starts muted when `start_muted` (the profile's
    // saved mute) is set.
    static AudioEngine create(bool start_muted);
    // The same on an output opened by the caller (or its opening error), with
    // the tones' clock injected (empty: the steady clock).
    static AudioEngine create_with(Result<std::unique_ptr<AudioOutput>> output, bool start_muted, NowFn now = {});

    AudioEngine(AudioEngine&& other) noexcept;
    AudioEngine& operator=(AudioEngine&& other) noexcept;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // Replaces the engine and propeller loops by the .wav files for the
    // aircraft in `aircraft_folder`: its "sounds/engine" folder, else the
    // first "Resources/sounds/engine" upward that has an engine file (taking
    // the propeller file from the first of those visited that has one).
    void load_engine_sounds(const std::filesystem::path& aircraft_folder);
    // Stops and drops the engine and propeller loops; the noise loops go on.
    void stop_file_loops();

    // Sets every present loop's volume and speed from this frame's params.
    void update(const AudioParams& params);

    // One sine beep, unless muted, without output, or less than `min_gap`
    // has passed since the last tone of any kind.
    void play_tone(float frequency_hz, float duration_s, float volume, std::chrono::nanoseconds min_gap);
    void play_tone(const ToneSpec& tone) { play_tone(tone.frequency_hz, tone.duration_s, tone.volume, tone.min_gap); }
    void play_alert() { play_tone(kAlertTone); }
    void play_click() { play_tone(kClickTone); }
    void play_ap_disconnect() { play_tone(kApDisconnectTone); }
    void play_stall_warning() { play_tone(kStallWarningTone); }
    void play_overspeed() { play_tone(kOverspeedTone); }
    // The touchdown chirp at every call (no gap; the tones' gap is untouched)
    // unless muted or without output.
    void play_touchdown();

    // Muted silences every loop (from the next update) and drops every tone.
    bool muted() const { return muted_; }
    void set_muted(bool muted) { muted_ = muted; }
    void toggle_muted() { muted_ = !muted_; }

    // False for the silent engine.
    bool has_output() const { return output_ != nullptr; }
    // The loop if it is playing.
    const LoopingSink* loop(SoundLoop which) const;

private:
    AudioEngine() = default;
    void drop_loops();

    // Declared first so it is destroyed last: the loops stop on it.
    std::unique_ptr<AudioOutput> output_;
    std::optional<LoopingSink> engine_loop_;
    std::optional<LoopingSink> propeller_loop_;
    std::optional<LoopingSink> wind_loop_;
    std::optional<LoopingSink> hiss_loop_;
    std::optional<LoopingSink> rumble_loop_;
    NowFn now_;
    Clock::time_point last_tone_{};
    bool muted_ = true;
};

}  // namespace corvane
