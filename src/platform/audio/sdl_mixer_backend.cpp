/*
 * Open claims SDL_mixer for the process and builds the backend from the format the device really
 * got. Prepare turns a clip into bytes of that format, Start puts them on a free channel, and the
 * returned voice holds that channel until Stop or TakeFinished gives it up. The audio thread
 * enters at two points: PostMix runs the mix chain over the mixed buffer, and OnChannelFinished
 * raises a flag for TakeFinished. TakeFinished has to be called regularly, because Start passes
 * over channels whose end has not been collected.
 */
#include "platform/audio/sdl_mixer_backend.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/resample.h"
#include "platform/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace engine {

namespace {

// Set on the audio thread when a channel stops, read and cleared on the main
// thread; atomics, because Mix_ChannelFinished runs inside the mixer.
std::array<std::atomic<bool>, SdlMixerBackend::kChannels> gChannelFinished;
std::atomic<bool> gOpen{false};

// SDL_mixer must not be called from inside this callback, so it only raises a flag and leaves the
// bookkeeping to TakeFinished.
void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < SdlMixerBackend::kChannels) {
        gChannelFinished[static_cast<std::size_t>(channel)].store(true, std::memory_order_release);
    }
}

class SdlSound final : public BackendSound {
public:
    // The chunk points into _bytes without copying them, so the bytes must stay unchanged for as
    // long as the chunk exists.
    explicit SdlSound(std::vector<Uint8> bytes) : _bytes(std::move(bytes)) {
        _chunk = Mix_QuickLoad_RAW(_bytes.data(), static_cast<Uint32>(_bytes.size()));
    }
    // Mix_FreeChunk halts every channel still playing it before it goes.
    ~SdlSound() override {
        if (_chunk != nullptr) {
            Mix_FreeChunk(_chunk);
        }
    }
    // A copy would free the same chunk a second time.
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    Mix_Chunk* Chunk() const { return _chunk; }

private:
    std::vector<Uint8> _bytes;
    Mix_Chunk* _chunk = nullptr;
};

// Volumes outside 0 to 1 are clamped; 0.5 becomes 64 of SDL_mixer's 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    // The exchange tests and claims in one step; each failure below has to give the claim back, or
    // no later Open could succeed.
    if (gOpen.exchange(true)) {
        error = "another mixer is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        gOpen = false;
        return nullptr;
    }
    // Clips arrive as PCM, so no decoder is asked for. Floats, so the mix
    // keeps what goes past full scale for the limiter to bring back.
    Mix_Init(0);
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gOpen = false;
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may run at another rate or channel count than was asked for, so the backend is
    // built from what it reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kChannels);
    // The flags are global and outlast a backend, so any left by an earlier one are cleared before
    // the callback is set.
    for (auto& f : gChannelFinished) {
        f.store(false);
    }
    Mix_ChannelFinished(&OnChannelFinished);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(frequency, format, channels));
}

SdlMixerBackend::SdlMixerBackend(int frequency, std::uint16_t format, int channels)
    : _frequency(frequency), _format(format), _channels(channels), _chain(frequency, channels) {
    _channelVoice.fill(kNoBackendVoice);
    // From here the audio thread may use this object, so the members PostMix reads are initialised
    // before this call.
    Mix_SetPostMix(&SdlMixerBackend::PostMix, this);
}

void SdlMixerBackend::PostMix(void* backend, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<SdlMixerBackend*>(backend);
    const auto length = static_cast<std::size_t>(std::max(0, bytes));
    if (self._format == AUDIO_F32SYS) {
        self._chain.Process(std::span(reinterpret_cast<float*>(stream), length / sizeof(float)));
        return;
    }
    if (self._format != AUDIO_S16SYS) {
        return;
    }
    // A mixer in 16 bits has clipped the sum already; the master gain and
    // limiter still keep the device's level the same as with floats.
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const std::size_t count = length / sizeof(Sint16);
    // The vector keeps its capacity between calls, so it allocates only when a buffer is larger
    // than those before.
    self._convert.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        self._convert[i] = static_cast<float>(samples[i]) / 32768.0f;
    }
    self._chain.Process(self._convert);
    for (std::size_t i = 0; i < count; ++i) {
        // Scaling by 32767 keeps +1.0 inside 16 bits; the limiter's ceiling of 0.98 comes out as
        // 32112.
        samples[i] = static_cast<Sint16>(std::lround(self._convert[i] * 32767.0f));
    }
}

SdlMixerBackend::~SdlMixerBackend() {
    // PostMix holds a raw pointer to this object, so it is unhooked first. The finished callback
    // goes before the halt, so halting raises no flags.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

std::shared_ptr<const BackendSound> SdlMixerBackend::Prepare(const AudioClip& clip, float pitch) {
    // At pitch 1 a 22050 Hz clip on a 44100 Hz device gives step 0.5, about two output frames for
    // each source frame.
    const double step = static_cast<double>(pitch) * clip.Frequency() / _frequency;
    const std::vector<float> resampled = ResampleLinear(clip.Data(), clip.Channels(), step);
    SDL_AudioCVT cvt;
    // Both rates are the device's because the resampling is done already; SDL changes only the
    // sample format and channel count.
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()), _frequency,
                          _format, static_cast<Uint8>(_channels), _frequency) < 0) {
        Log().warn("Audio: clip {} cannot be converted for the device: {}", clip.Name(),
                   SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = resampled.size() * sizeof(float);
    const auto growth = static_cast<std::size_t>(std::max(1, cvt.len_mult));
    // SDL converts in place and needs len_mult times the input's room. Dividing the limit avoids
    // an overflow in the test: with a len_mult of 2, bytes may be at most 1073741823.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<int>::max()) / growth) {
        Log().warn("Audio: clip {} is too long to play", clip.Name());
        return nullptr;
    }
    std::vector<Uint8> buffer(bytes * growth);
    std::memcpy(buffer.data(), resampled.data(), bytes);
    std::size_t length = bytes;
    if (cvt.needed != 0) {
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log().warn("Audio: clip {} cannot be converted for the device: {}", clip.Name(),
                       SDL_GetError());
            return nullptr;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Trims the spare conversion room before the chunk takes its length from the buffer, so the
    // spare bytes are not played.
    buffer.resize(length);
    auto sound = std::make_shared<const SdlSound>(std::move(buffer));
    if (sound->Chunk() == nullptr) {
        Log().warn("Audio: clip {} cannot be loaded: {}", clip.Name(), Mix_GetError());
        return nullptr;
    }
    return sound;
}

BackendVoice SdlMixerBackend::Start(const BackendSound& sound, const VoiceStart& start) {
    const auto& sdlSound = static_cast<const SdlSound&>(sound);
    for (int c = 0; c < kChannels; ++c) {
        const auto slot = static_cast<std::size_t>(c);
        // Both tests are needed: a channel can be silent while its voice still waits for
        // TakeFinished, and reusing it then would lose that voice's end.
        if (_channelVoice[slot] != kNoBackendVoice || Mix_Playing(c) != 0) {
            continue;
        }
        // Cleared before the play, so a flag seen later is this play's end.
        gChannelFinished[slot].store(false, std::memory_order_release);
        Mix_Volume(c, MixVolume(start.volume));
        if (Mix_PlayChannel(c, sdlSound.Chunk(), start.loop ? -1 : 0) < 0) {
            Log().warn("Audio: cannot play {}: {}", start.clip != nullptr ? start.clip->Name() : "",
                       Mix_GetError());
            return kNoBackendVoice;
        }
        // The low 6 bits hold the channel and the rest a serial: the first play, on channel 5,
        // gives (1 << 6) | 5 = 69. The serial keeps an old voice from matching a later one on the
        // same channel.
        const BackendVoice voice = (++_serial << 6) | c;
        _channelVoice[slot] = voice;
        return voice;
    }
    return kNoBackendVoice;
}

void SdlMixerBackend::Stop(BackendVoice voice) {
    const int c = ChannelOf(voice);
    // Six bits reach 63 but there are 32 channels, so the range is tested before the lookup; the
    // comparison then ignores a voice whose channel has moved on.
    if (c < kChannels && _channelVoice[static_cast<std::size_t>(c)] == voice) {
        // Forgotten before the halt, which raises the finished flag: TakeFinished then finds no
        // voice there and does not report a stopped voice as finished.
        _channelVoice[static_cast<std::size_t>(c)] = kNoBackendVoice;
        Mix_HaltChannel(c);
    }
}

void SdlMixerBackend::SetVolume(BackendVoice voice, float volume) {
    const int c = ChannelOf(voice);
    if (c < kChannels && _channelVoice[static_cast<std::size_t>(c)] == voice) {
        Mix_Volume(c, MixVolume(volume));
    }
}

void SdlMixerBackend::SetPaused(bool paused) {
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void SdlMixerBackend::TakeFinished(std::vector<BackendVoice>& out) {
    for (std::size_t c = 0; c < gChannelFinished.size(); ++c) {
        // Reading and clearing in one exchange means an end flagged meanwhile is not wiped unseen.
        if (gChannelFinished[c].exchange(false, std::memory_order_acq_rel) &&
            _channelVoice[c] != kNoBackendVoice) {
            out.push_back(_channelVoice[c]);
            _channelVoice[c] = kNoBackendVoice;
        }
    }
}

std::unique_ptr<AudioBackend> OpenAudioBackend() {
    std::string error;
    if (auto mixer = SdlMixerBackend::Open(error)) {
        return mixer;
    }
    Log().info("Audio: no audio device ({}); the game plays silently", error);
    // A history of 0 keeps the silent backend from storing plays, though it still counts them.
    return std::make_unique<NullAudioBackend>(0);
}

}  // namespace engine
