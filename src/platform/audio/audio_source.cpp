/*
 * Plays one main voice and a list of one-shots through the AudioSystem, keeping only their ids
 * here. Play replaces the main voice, while PlayOneShot and PlayClipOnce add to the list; Stop and
 * SetVolume reach both.
 */
#include "platform/audio/audio_source.h"

#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <algorithm>

namespace engine {

void AudioSource::Awake() {
    FindAudio();
}

AudioSystem* AudioSource::FindAudio() {
    if (_audio == nullptr) {
        _audio = GetWorld().GetService<AudioSystem>();
    }
    return _audio;
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip != nullptr) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

// An empty clip name leaves the current clip alone. A null world counts as having no audio system,
// so a named clip is then reported as an error.
void AudioSource::ReadFields(FieldReader& fields) {
    std::string clipName;
    fields.Read("clip", clipName);
    if (!clipName.empty()) {
        World* world = fields.GetWorld();
        AudioSystem* audio = world != nullptr ? world->GetService<AudioSystem>() : nullptr;
        if (audio == nullptr) {
            fields.Error("clip", "no audio system to find clip \"" + clipName + "\" in");
        } else if (auto clip = audio->FindClip(clipName)) {
            _clip = std::move(clip);
        } else {
            fields.Error("clip", "unknown audio clip \"" + clipName + "\"");
        }
    }
    fields.Read("volume", _volume);
    if (_volume < 0.0f || _volume > 1.0f) {
        fields.Error("volume", "expected a volume in 0..1");
    }
    fields.Read("pitch", _pitch);
    if (_pitch < AudioSystem::kMinPitch || _pitch > AudioSystem::kMaxPitch) {
        fields.Error("pitch", "expected a pitch in 0.1..3");
    }
    fields.Read("loop", _loop);
    fields.Read("playOnAwake", _playOnAwake);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    // Without a service no voice has been started yet; the stored volume is used by the next play.
    if (_audio == nullptr) {
        return;
    }
    _audio->SetVoiceVolume(_main, _volume);
    for (const Playing& p : _oneShots) {
        _audio->SetVoiceVolume(p.voice, _volume * p.scale);
    }
}

void AudioSource::Play() {
    if (FindAudio() == nullptr || _clip == nullptr) {
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log().warn("Audio: {} cannot play while disabled", GetEntity().Name());
        return;
    }
    // On a first play _main is 0, which no voice has, so this does nothing. If the new voice
    // cannot start, _main becomes 0 and IsPlaying turns false.
    _audio->Stop(_main);
    _main = _audio->Play(_clip, PlaySettings{_volume, _pitch, _loop});
}

void AudioSource::Stop() {
    if (_audio == nullptr) {
        return;
    }
    _audio->Stop(_main);
    _main = 0;
    for (const Playing& p : _oneShots) {
        _audio->Stop(p.voice);
    }
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    return _audio != nullptr && _audio->IsPlaying(_main);
}

bool AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!IsActiveAndEnabled() || FindAudio() == nullptr) {
        return false;
    }
    Forget();
    const float scale = std::max(0.0f, volumeScale);
    const VoiceId voice = _audio->PlayOneShot(std::move(clip), _volume * scale, 1.0f);
    if (voice == 0) {
        return false;
    }
    // The scale is kept so SetVolume can work out the voice's volume afresh: at scale 0.5, raising
    // the source from 0.5 to 1 takes it from 0.25 to 0.5.
    _oneShots.push_back({voice, scale});
    return true;
}

bool AudioSource::PlayClipOnce() {
    if (!IsActiveAndEnabled() || FindAudio() == nullptr || _clip == nullptr) {
        return false;
    }
    Forget();
    // Uses Play, not the system's PlayOneShot, to bypass the copy limit, and passes false so that
    // a looping source still plays just once here.
    const VoiceId voice = _audio->Play(_clip, PlaySettings{_volume, _pitch, false});
    if (voice == 0) {
        return false;
    }
    _oneShots.push_back({voice, 1.0f});
    return true;
}

// Drops ids of ended voices, so the list does not grow with every one-shot. Callers must have
// found the service first, as _audio is used unchecked.
void AudioSource::Forget() {
    std::erase_if(_oneShots, [this](const Playing& p) { return !_audio->IsPlaying(p.voice); });
}

}  // namespace engine
