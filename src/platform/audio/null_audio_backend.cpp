/*
 * Gives each started voice the next number and keeps its volume in a map until Stop or Release
 * erases it, so the map doubles as the set of live voices.
 */
#include "platform/audio/null_audio_backend.h"

#include "platform/audio/audio_clip.h"

namespace engine {

std::shared_ptr<const BackendSound> NullAudioBackend::Prepare(const AudioClip&, float) {
    ++_prepareCount;
    return std::make_shared<const BackendSound>();
}

BackendVoice NullAudioBackend::Start(const BackendSound&, const VoiceStart& start) {
    const BackendVoice voice = _next++;
    ++_playCount;
    if (_playHistory > 0) {
        // The oldest entry leaves before the new one joins, so the list never passes its limit.
        if (_plays.size() >= _playHistory) {
            _plays.erase(_plays.begin());
        }
        _plays.push_back({start.clip != nullptr ? start.clip->Name() : std::string(), start.volume,
                          start.pitch, start.loop, start.time, voice});
    }
    _volumes[voice] = start.volume;
    return voice;
}

void NullAudioBackend::Stop(BackendVoice voice) {
    // A second Stop, or one after Release, finds nothing to erase and is not counted.
    if (_volumes.erase(voice) != 0) {
        ++_stopCount;
    }
}

void NullAudioBackend::SetVolume(BackendVoice voice, float volume) {
    if (auto it = _volumes.find(voice); it != _volumes.end()) {
        it->second = volume;
    }
}

float NullAudioBackend::VoiceVolume(BackendVoice voice) const {
    auto it = _volumes.find(voice);
    return it == _volumes.end() ? -1.0f : it->second;
}

}  // namespace engine
