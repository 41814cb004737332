// OpenAL Soft implementation of AudioOutput, the engine's one platform seam.
//
// Each voice is one source with its own buffer. Sources sit on the listener
// (relative position 0, no distance roll-off), so a mono sound plays centred
// and unattenuated; volume is the source gain and speed the source pitch.
// Loops are looping sources kept by id; one-shots are kept in a list and
// reclaimed once they have stopped. Needs from OpenAL: a device and a
// context, the AL_EXT_FLOAT32 buffer formats (16-bit PCM is used without
// them) and, for the loopback output, ALC_SOFT_loopback.
//
// Several outputs may exist in one process (tests open many): every call
// makes its own context current first.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "corvane/audio/audio_output.hpp"
#include "corvane/formats/numeric.hpp"

namespace corvane {

namespace {

// One-shots playing at once; a request beyond this is dropped.
constexpr std::size_t kMaxOneShots = 32;

// Serves both kinds of output: the default device passes a null render function, a loopback device
// passes the real one. The object takes over the device and context it is given and releases them
// in its destructor. Loops are reachable from outside through their ids, while one-shots have no
// id and are only found again by the reaping in play_once or by the destructor.
class AlOutput final : public LoopbackOutput {
public:
    AlOutput(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render_samples, int rate_hz)
        : device_(device), context_(context), render_(render_samples), rate_hz_(rate_hz) {
        // The extension query answers for the current context, so ours has to be current before it
        // is asked.
        make_current();
        float_formats_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    }
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;

    // Tear-down runs from the inside out. Sources and buffers are deleted while their context is
    // current, the context is then released from being current because a current context cannot be
    // destroyed, and the device is closed last.
    ~AlOutput() override {
        make_current();
        for (const auto& [id, voice] : loops_) free_voice(voice);
        for (const auto& voice : one_shots_) free_voice(voice);
        // Another output may have made its own context current in the meantime; only ours is
        // cleared.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::optional<VoiceId> start_loop(const SampleBuffer& sound) override {
        const auto voice = make_voice(sound, true, 0.0f);
        if (!voice) return std::nullopt;
        // Ids count up from 1 and a stopped loop's id is not handed out again until the 32-bit
        // counter wraps. A late call with a dead id therefore finds no entry in loops_ and does
        // nothing, instead of changing a newer loop.
        const VoiceId id = next_id_++;
        loops_.emplace(id, *voice);
        return id;
    }

    void set_volume(VoiceId id, float volume) override {
        const auto it = loops_.find(id);
        if (it == loops_.end()) return;
        make_current();
        alSourcef(it->second.source, AL_GAIN, volume);
    }

    void set_speed(VoiceId id, float speed) override {
        const auto it = loops_.find(id);
        if (it == loops_.end()) return;
        make_current();
        alSourcef(it->second.source, AL_PITCH, speed);
    }

    void stop(VoiceId id) override {
        const auto it = loops_.find(id);
        if (it == loops_.end()) return;
        make_current();
        free_voice(it->second);
        loops_.erase(it);
    }

    bool play_once(const SampleBuffer& sound) override {
        // Reaping already talks to OpenAL, so the context is needed here and not only in
        // make_voice. Reaping comes before the limit check so that finished sounds give their
        // places back: with 32 entries of which 3 have stopped, 29 remain and the request goes
        // through.
        make_current();
        reap_one_shots();
        if (one_shots_.size() >= kMaxOneShots) return false;
        const auto voice = make_voice(sound, false, 1.0f);
        if (!voice) return false;
        one_shots_.push_back(*voice);
        return true;
    }

    void render(std::span<float> out) override {
        if (render_ == nullptr) return;
        const std::size_t frames = out.size() / 2;
        // The frame count is passed as a signed int, which sets the upper limit. An odd last float
        // in the span is left unwritten: 1025 floats give 512 frames.
        if (frames == 0 || frames > static_cast<std::size_t>(INT_MAX)) return;
        render_(device_, out.data(), static_cast<ALCsizei>(frames));
    }

    int rate_hz() const override { return rate_hz_; }

private:
    struct Voice {
        ALuint source = 0;
        ALuint buffer = 0;
    };

    void make_current() {
        // The current context is state of the whole process, so it is compared at each call rather
        // than remembered in a member.
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    // Uploads the sound into a new buffer and starts a source on it.
    std::optional<Voice> make_voice(const SampleBuffer& sound, bool looping, float gain) {
        make_current();
        if (sound.channels < 1 || sound.rate_hz < 1 || sound.frames() == 0) return std::nullopt;

        // Mono and stereo play as they are; more channels are averaged to mono.
        std::vector<float> mixed;
        // Whole frames only: 7 stereo samples make 3 frames, so the view covers 6 samples and the
        // odd one is left out.
        std::span<const float> samples(sound.samples.data(), sound.frames() * static_cast<std::size_t>(sound.channels));
        int channels = sound.channels;
        // Example with 4 channels: a frame of 0.4, 0.2, 0.0 and 0.2 sums to 0.8 and becomes one
        // sample of 0.2. After this step the view points into the mixed vector, which is why that
        // vector is declared outside the block.
        if (channels > 2) {
            mixed.resize(sound.frames());
            for (std::size_t f = 0; f < mixed.size(); ++f) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) sum += samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
                mixed[f] = sum / static_cast<float>(channels);
            }
            samples = mixed;
            channels = 1;
        }

        std::vector<std::int16_t> pcm16;
        const void* data = samples.data();
        std::size_t bytes = samples.size() * sizeof(float);
        ALenum format = channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
        // Without float formats the samples are scaled to 16 bits: 0.5 becomes 16383.5 and rounds
        // to 16384. The vector is declared before the block because the data pointer must stay
        // valid until the upload.
        if (!float_formats_) {
            pcm16.resize(samples.size());
            for (std::size_t i = 0; i < samples.size(); ++i) {
                pcm16[i] = saturating_cast<std::int16_t>(std::round(samples[i] * 32767.0f));
            }
            data = pcm16.data();
            bytes = pcm16.size() * sizeof(std::int16_t);
            format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        }
        // The upload takes its size as a signed int, so the check has to come before the cast
        // below.
        if (bytes > static_cast<std::size_t>(INT_MAX)) return std::nullopt;

        // OpenAL keeps an error until it is read. Clearing it here stops an older failure from
        // being blamed on the buffer creation that follows.
        alGetError();
        Voice v;
        alGenBuffers(1, &v.buffer);
        if (alGetError() != AL_NO_ERROR) return std::nullopt;
        // OpenAL copies the samples during this call, so the temporary vectors and the caller's
        // sound may go afterwards. From here on each failure path deletes what has been created so
        // far.
        alBufferData(v.buffer, format, data, static_cast<ALsizei>(bytes), sound.rate_hz);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &v.buffer);
            return std::nullopt;
        }
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &v.buffer);
            return std::nullopt;
        }
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcei(v.source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        alSourcef(v.source, AL_GAIN, gain);
        alSourcef(v.source, AL_PITCH, 1.0f);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(v.buffer));
        alSourcePlay(v.source);
        // One check covers all the source settings and the start, since the first error stays
        // stored until it is read. At this point both objects exist, so free_voice can undo them
        // together.
        if (alGetError() != AL_NO_ERROR) {
            free_voice(v);
            return std::nullopt;
        }
        return v;
    }

    // The source must go before its buffer: a buffer in use cannot be deleted.
    static void free_voice(const Voice& v) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
        alDeleteBuffers(1, &v.buffer);
    }

    // Removes the one-shots that have played to their end and deletes their source and buffer in
    // the same pass. Sources that are still playing stay in the list; the context must already be
    // current.
    void reap_one_shots() {
        std::erase_if(one_shots_, [](const Voice& v) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (state != AL_STOPPED) return false;
            free_voice(v);
            return true;
        });
    }

    ALCdevice* device_;
    ALCcontext* context_;
    LPALCRENDERSAMPLESSOFT render_;  // set on loopback devices only
    int rate_hz_;
    bool float_formats_ = false;
    VoiceId next_id_ = 1;
    std::unordered_map<VoiceId, Voice> loops_;
    std::vector<Voice> one_shots_;
};

}  // namespace

Result<std::unique_ptr<AudioOutput>> open_default_output() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return fail("no default output device");
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        // The error is read before the device is closed, because the handle is no longer valid
        // after that.
        const ALCenum err = alcGetError(device);
        alcCloseDevice(device);
        return fail(fmt::format("cannot create an audio context (ALC error 0x{:x})", err));
    }
    ALCint rate = 0;
    // Asks the device for the rate it mixes at, which rate_hz() then reports. Sounds carry their
    // own rate into their buffers, so the two need not match.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<AudioOutput>(std::make_unique<AlOutput>(device, context, nullptr, rate));
}

Result<std::unique_ptr<LoopbackOutput>> open_loopback_output(int rate_hz) {
    // The loopback functions belong to an extension and are looked up at run time. The null device
    // asks about the library itself, since no device is open yet.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return fail("no loopback device");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || supported == nullptr || render == nullptr) return fail("no loopback device");

    ALCdevice* device = open(nullptr);
    if (device == nullptr) return fail("cannot open a loopback device");
    // The format is tested before the context is created with it. Until the AlOutput exists, every
    // failure path has to close the device itself.
    if (supported(device, rate_hz, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        return fail(fmt::format("loopback device cannot render stereo floats at {} Hz", rate_hz));
    }
    // The list holds pairs of attribute and value and ends with a 0. Channels and sample type must
    // match what render() expects: two floats per frame.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, rate_hz, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (context == nullptr) {
        const ALCenum err = alcGetError(device);
        alcCloseDevice(device);
        return fail(fmt::format("cannot create a loopback context (ALC error 0x{:x})", err));
    }
    return std::unique_ptr<LoopbackOutput>(std::make_unique<AlOutput>(device, context, render, rate_hz));
}

}  // namespace corvane
