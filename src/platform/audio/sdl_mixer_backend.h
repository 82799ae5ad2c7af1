// The audio backend on real devices: SDL_mixer with kChannels channels. A
// clip is prepared by resampling it (pitch and device rate in one linear
// pass) and converting it to the device's format, so playing costs nothing
// but mixing. Channel ends are noticed on the audio thread and collected on
// the main thread. Only one can be open at a time (SDL_mixer is global).
#pragma once

#include "platform/audio/audio_backend.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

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
    static int ChannelOf(BackendVoice voice) { return static_cast<int>(voice & 63); }

    int _frequency;
    std::uint16_t _format;
    int _channels;
    // The voice each channel plays, or kNoBackendVoice.
    std::array<BackendVoice, kChannels> _channelVoice;
    std::int64_t _serial = 0;
};

}  // namespace engine
