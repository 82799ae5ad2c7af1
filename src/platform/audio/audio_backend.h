// What the audio system needs from whatever makes the sound: prepare a clip
// at a pitch once, then start, stop, set the volume of and pause voices. The
// audio system owns the backend and does all voice bookkeeping itself, so a
// backend is a thin layer (SDL_mixer on devices, a recorder in tests).
// Everything here is called on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// A clip made ready to play at one pitch; the audio system caches these.
class BackendSound {
public:
    virtual ~BackendSound() = default;
};

// A playing voice as the backend knows it; never reused by one backend.
using BackendVoice = std::int64_t;
inline constexpr BackendVoice kNoBackendVoice = -1;

struct VoiceStart {
    const AudioClip* clip = nullptr;
    float volume = 1.0f;  // final, listener volume included, 0..1
    float pitch = 1.0f;   // what the sound was prepared at
    bool loop = false;
    double time = 0.0;  // real seconds since start-up, for records
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // Makes clip playable at pitch (already quantised by the caller).
    virtual std::shared_ptr<const BackendSound> Prepare(const AudioClip& clip, float pitch) = 0;
    // Starts a voice; kNoBackendVoice when it cannot (no free channel).
    virtual BackendVoice Start(const BackendSound& sound, const VoiceStart& start) = 0;
    virtual void Stop(BackendVoice voice) = 0;
    // The voice has run its clip's length and is no longer tracked; it may
    // still be sounding its last buffer, so this must not cut it.
    virtual void Release(BackendVoice voice) = 0;
    virtual void SetVolume(BackendVoice voice, float volume) = 0;
    // Pauses or resumes every voice where it is.
    virtual void SetPaused(bool paused) = 0;
    // Appends the voices that finished by themselves since the last call.
    virtual void TakeFinished(std::vector<BackendVoice>& out) = 0;
};

// The device's mixer, or when no audio device can be opened, a silent
// backend (with one info line in the log): the game plays on without sound.
std::unique_ptr<AudioBackend> OpenAudioBackend();

}  // namespace engine
