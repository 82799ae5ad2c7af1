// The audio backend on real devices: SDL_mixer with kChannels channels,
// mixing in floats so overlapping sounds can sum past full scale until the
// mix chain (master gain and soft limiter, mix_chain.h) brings them under
// it in the post-mix step. A clip is prepared by resampling it (pitch and
// device rate in one linear pass) and converting it to the mixer's format,
// so playing costs nothing but mixing. Channel ends are noticed on the audio
// thread and collected on the main thread. Only one can be open at a time
// (SDL_mixer is global).
#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/mix_chain.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the default audio device; null, with the reason in error, when
    // there is none (or another mixer is open).
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    ~SdlMixerBackend() override;

    std::string_view Name() const override { return "sdl_mixer"; }
    std::shared_ptr<const BackendSound> Prepare(const AudioClip& clip, float pitch) override;
    BackendVoice Start(const BackendSound& sound, const VoiceStart& start) override;
    void Stop(BackendVoice voice) override;
    void Release(BackendVoice) override {}
    void SetVolume(BackendVoice voice, float volume) override;
    void SetPaused(bool paused) override;
    void TakeFinished(std::vector<BackendVoice>& out) override;

    int DeviceFrequency() const { return _frequency; }
    int DeviceChannels() const { return _channels; }

private:
    SdlMixerBackend(int frequency, std::uint16_t format, int channels);
    static void PostMix(void* backend, std::uint8_t* stream, int bytes);
    static int ChannelOf(BackendVoice voice) { return static_cast<int>(voice & 63); }

    int _frequency;
    std::uint16_t _format;
    int _channels;
    // The voice each channel plays, or kNoBackendVoice.
    std::array<BackendVoice, kChannels> _channelVoice;
    std::int64_t _serial = 0;
    // Touched only on the audio thread once the post-mix step is set.
    MixChain _chain;
    std::vector<float> _convert;  // for a mixer that would not mix in floats
};

}  // namespace engine
