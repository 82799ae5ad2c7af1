// A backend that makes no sound and records what it was asked to do: the
// latest voices started (clip, volume, pitch, time), volume changes, stops,
// pauses and how many sounds were prepared. Used in tests and when no audio
// device exists. The play history keeps at most playHistory entries (the
// newest), so a long headless run or a player without a device keeps none.
#pragma once

#include "platform/audio/audio_backend.h"

#include <map>
#include <string>

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    struct Play {
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        double time;
        BackendVoice voice;
    };

    // Enough for any test's look at what was played.
    static constexpr std::size_t kTestPlayHistory = 256;

    explicit NullAudioBackend(std::size_t playHistory = kTestPlayHistory)
        : _playHistory(playHistory) {}

    std::string_view Name() const override { return "null"; }
    std::shared_ptr<const BackendSound> Prepare(const AudioClip& clip, float pitch) override;
    BackendVoice Start(const BackendSound& sound, const VoiceStart& start) override;
    void Stop(BackendVoice voice) override;
    void Release(BackendVoice voice) override { _volumes.erase(voice); }
    void SetVolume(BackendVoice voice, float volume) override;
    void SetPaused(bool paused) override { _paused = paused; }
    void TakeFinished(std::vector<BackendVoice>&) override {}

    // The newest plays, oldest first; PlayCount() counts every play.
    const std::vector<Play>& Plays() const { return _plays; }
    std::size_t PlayCount() const { return _playCount; }
    int PrepareCount() const { return _prepareCount; }
    int StopCount() const { return _stopCount; }
    bool Paused() const { return _paused; }
    // Current volume of a voice that was started and not stopped; -1 otherwise.
    float VoiceVolume(BackendVoice voice) const;
    std::size_t LiveVoiceCount() const { return _volumes.size(); }

private:
    std::size_t _playHistory;
    std::size_t _playCount = 0;
    std::vector<Play> _plays;
    std::map<BackendVoice, float> _volumes;
    BackendVoice _next = 1;
    int _prepareCount = 0;
    int _stopCount = 0;
    bool _paused = false;
};

}  // namespace engine
