#pragma once
// The sound output the audio engine plays through: a handful of voices on
// the default output device. A voice plays one in-memory sound, either
// repeated forever (a loop, controlled and stopped through its id) or once to
// its end on its own (a detached one-shot). Volume is a factor on the
// samples (0 = silent); speed is a playback-rate factor that shifts pitch and
// tempo together (1 = normal). Controls take effect while the voice plays.
//
// The OpenAL implementation lives in src/al_output.cpp; everything above this
// interface (the engine's choices, formulas and rate limits) runs without it,
// and tests drive the engine through a recording stand-in.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "corvane/audio/wav.hpp"
#include "corvane/formats/error.hpp"

namespace corvane {

class AudioOutput {
public:
    using VoiceId = std::uint32_t;

    virtual ~AudioOutput() = default;

    // Starts `sound` repeated forever without a gap, at volume 0 and speed 1.
    // Nothing when no voice could be made.
    virtual std::optional<VoiceId> start_loop(const SampleBuffer& sound) = 0;
    virtual void set_volume(VoiceId voice, float volume) = 0;
    virtual void set_speed(VoiceId voice, float speed) = 0;
    // Silences the loop at once and releases it; the id is dead afterwards.
    virtual void stop(VoiceId voice) = 0;

    // Plays `sound` once at volume 1 and speed 1; the voice ends by itself
    // (or with the output). False when no voice could be made.
    virtual bool play_once(const SampleBuffer& sound) = 0;
};

// An output that mixes only when asked, for exact renders in tests and tools.
class LoopbackOutput : public AudioOutput {
public:
    // Mixes the next out.size() / 2 frames as interleaved stereo floats.
    virtual void render(std::span<float> out) = 0;
    virtual int rate_hz() const = 0;
};

// Opens the default output device. The error text says what failed.
Result<std::unique_ptr<AudioOutput>> open_default_output();
// Opens a loopback device mixing stereo floats at `rate_hz`.
Result<std::unique_ptr<LoopbackOutput>> open_loopback_output(int rate_hz);

}  // namespace corvane
