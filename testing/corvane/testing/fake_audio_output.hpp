#pragma once
// A recording stand-in for the sound output: keeps every voice it was asked
// for with its sound and its last controls, and can be told to refuse voices.
#include <map>
#include <vector>

#include "corvane/audio/audio_output.hpp"

namespace corvane::test {

struct FakeVoice {
    SampleBuffer sound;
    float volume = 0.0f;
    float speed = 1.0f;
    int volume_writes = 0;
    int speed_writes = 0;
};

struct FakeLog {
    std::map<AudioOutput::VoiceId, FakeVoice> loops;  // playing loops
    std::vector<AudioOutput::VoiceId> stopped;        // in stop order
    std::vector<SampleBuffer> one_shots;              // in play order
    bool refuse_voices = false;
};

class FakeOutput final : public AudioOutput {
public:
    // `log` outlives the output (the engine owns the output).
    explicit FakeOutput(FakeLog& log) : log_(log) {}

    std::optional<VoiceId> start_loop(const SampleBuffer& sound) override {
        if (log_.refuse_voices) return std::nullopt;
        const VoiceId id = next_++;
        log_.loops[id] = FakeVoice{sound};
        return id;
    }
    void set_volume(VoiceId id, float volume) override {
        auto& v = log_.loops.at(id);
        v.volume = volume;
        ++v.volume_writes;
    }
    void set_speed(VoiceId id, float speed) override {
        auto& v = log_.loops.at(id);
        v.speed = speed;
        ++v.speed_writes;
    }
    void stop(VoiceId id) override {
        log_.loops.erase(id);
        log_.stopped.push_back(id);
    }
    bool play_once(const SampleBuffer& sound) override {
        if (log_.refuse_voices) return false;
        log_.one_shots.push_back(sound);
        return true;
    }

private:
    FakeLog& log_;
    VoiceId next_ = 1;
};

inline Result<std::unique_ptr<AudioOutput>> fake_output(FakeLog& log) {
    return std::unique_ptr<AudioOutput>(std::make_unique<FakeOutput>(log));
}

}  // namespace corvane::test
