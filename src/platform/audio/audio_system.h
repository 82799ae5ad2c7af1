// The Audio service: the clip library, every playing voice, the listener
// volume and the global pause, over one AudioBackend. It keeps its own voice
// bookkeeping (what plays, until when, on real time that stands still while
// paused), so limits and "is it still playing" answer the same with a
// device or without one. A clip at a pitch is prepared once and cached
// (pitch in steps of 1/100); the world owns the service (Install).
#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World;

// A voice started by the audio system; 0 is none. Never reused.
using VoiceId = std::uint64_t;

struct PlaySettings {
    float volume = 1.0f;  // 0..1, before the listener volume
    float pitch = 1.0f;   // playback speed; kMinPitch..kMaxPitch
    bool loop = false;
};

class AudioSystem final {
public:
    // One-shots of a clip already sounding this many times are skipped, so a
    // battle with many archers does not turn into noise.
    static constexpr int kMaxVoicesPerClip = 4;
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;
    static constexpr int kPitchStepsPerUnit = 100;

    // Creates the service over backend, adds it to the world and hooks its
    // per-frame voice clock into the Input phase. The world owns it.
    static AudioSystem& Install(World& world, std::unique_ptr<AudioBackend> backend);
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // --- clip library -----------------------------------------------------
    // Adds a clip under name; false (and a warning) when the name is taken
    // or the clip is null.
    bool AddClip(std::string name, std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> FindClip(std::string_view name) const;

    // --- voices -----------------------------------------------------------
    // Starts clip; 0 when it cannot (no clip, backend out of channels).
    // While paused the voice waits and starts on resume.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, PlaySettings settings = {});
    // Play, except that a clip already sounding kMaxVoicesPerClip times is
    // skipped (returns 0).
    VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                        float pitch = 1.0f);
    void Stop(VoiceId voice);
    void StopAll();
    // True from Play until the clip has run its length (never for a loop) or
    // it is stopped; a voice waiting out a pause is playing.
    bool IsPlaying(VoiceId voice) const;
    // Changes a playing voice's own volume (0..1, before the listener volume).
    void SetVoiceVolume(VoiceId voice, float volume);
    // Voices of clip playing now.
    int PlayingCount(const AudioClip& clip) const;
    std::size_t VoiceCount() const { return _voices.size(); }

    // --- listener ---------------------------------------------------------
    // Scales every voice, 0..1; takes effect on playing voices at once.
    float ListenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float volume);
    // Pauses every voice where it is; resuming continues from there. Voice
    // lengths do not run down while paused.
    bool Paused() const { return _paused; }
    void SetPaused(bool paused);

    // --- cache ------------------------------------------------------------
    // Prepared (clip, pitch) sounds held; entries of clips nobody holds any
    // more are dropped when the next new one is prepared.
    std::size_t CachedSoundCount() const { return _cache.size(); }
    // pitch clamped to kMinPitch..kMaxPitch and rounded to 1/kPitchStepsPerUnit.
    static float QuantisePitch(float pitch);

    AudioBackend& Backend() { return *_backend; }
    // Seconds of unpaused playing time since start-up; voices end by it.
    double Clock() const { return _clock; }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<const BackendSound> sound;
        float volume;
        float pitch;
        bool loop;
        double endsAt;
        BackendVoice backend = kNoBackendVoice;
        bool waitingForResume = false;
    };

    void Tick();
    std::shared_ptr<const BackendSound> SoundFor(const std::shared_ptr<const AudioClip>& clip,
                                                 float pitch);
    bool StartOnBackend(Voice& v);
    float FinalVolume(float volume) const;
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    // Declared first so it is destroyed last, after every sound made by it.
    std::unique_ptr<AudioBackend> _backend;
    World* _world;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;

    struct CacheEntry {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const BackendSound> sound;
    };
    std::map<std::pair<std::uint64_t, int>, CacheEntry> _cache;

    std::vector<Voice> _voices;
    // No voice ends before this: a frame before it skips the scan for
    // voices that ran out. Only ever early, never late.
    double _earliestEnd = std::numeric_limits<double>::infinity();
    std::vector<BackendVoice> _finished;
    VoiceId _nextVoice = 1;
    double _clock = 0.0;
    float _listenerVolume = 1.0f;
    bool _paused = false;
};

}  // namespace engine
