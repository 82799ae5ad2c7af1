// A sound-making component: a clip with its volume, pitch and loop flag,
// played on enable when playOnAwake is set, plus one-shots of any clip scaled
// by the source's volume. Everything it plays stops when it is disabled, its
// entity is deactivated or destroyed, or on Stop. Needs the AudioSystem
// service; without one it stays silent.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/runtime/component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource final : public Component {
public:
    // --- designer fields ------------------------------------------------
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }
    // 0..1; changes what is playing at once, one-shots included.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // Takes effect at the next Play.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Fields: "clip" (a clip name from the audio system's library),
    // "volume", "pitch", "loop", "playOnAwake".
    void ReadFields(FieldReader& fields) override;

    // (Re)starts the source's clip from its beginning.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // The source's clip (not its one-shots) is playing.
    bool IsPlaying() const;
    // Plays clip once at the source's volume × volumeScale, alongside
    // whatever plays; skipped like every one-shot when the clip already
    // sounds AudioSystem::kMaxVoicesPerClip times. True when it plays.
    bool PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Plays the source's own clip once at its volume and pitch, alongside
    // whatever plays and with no limit on copies (an interface sound tapped
    // twice quickly is heard twice). True when it plays.
    bool PlayClipOnce();

private:
    struct Playing {
        VoiceId voice;
        float scale;
    };
    void Forget();
    // The service, looked up again until found (it may be installed after
    // this source woke).
    AudioSystem* FindAudio();

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;

    AudioSystem* _audio = nullptr;  // a service: lives longer than any entity

    VoiceId _main = 0;
    std::vector<Playing> _oneShots;
};

}  // namespace engine
