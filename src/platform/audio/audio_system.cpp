/*
 * Turns play requests into voices and keeps its own list of them beside the backend. Play gets a
 * prepared sound from the cache, stamps the voice with an end time on the system's clock and
 * starts it, or holds it until resume when paused. Tick advances that clock and drops voices the
 * backend reports finished or whose time has run out. Voices and cached sounds share ownership of
 * prepared sounds, and volumes reach the backend already multiplied by the listener volume.
 */
#include "platform/audio/audio_system.h"

#include "platform/core/log.h"
#include "platform/runtime/world.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// NaN and both infinities become 0, so a bad volume is silent, not full.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

AudioSystem& AudioSystem::Install(World& world, std::unique_ptr<AudioBackend> backend) {
    AudioSystem* audio = world.AddService(std::make_unique<AudioSystem>(world, std::move(backend)));
    // The hook keeps a raw pointer, so the service must live as long as the hook can run.
    world.AddPhaseHook(FramePhase::Input, [audio] { audio->Tick(); });
    return *audio;
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : _backend(std::move(backend)), _world(&world) {}

// Voices stop on the backend before their sounds and the cache are let go.
AudioSystem::~AudioSystem() {
    StopAll();
    _cache.clear();
}

// --- clip library -------------------------------------------------------

bool AudioSystem::AddClip(std::string name, std::shared_ptr<const AudioClip> clip) {
    if (clip == nullptr) {
        Log().warn("Audio: clip {} is empty and was not added", name);
        return false;
    }
    if (_clips.count(name) != 0) {
        Log().warn("Audio: a clip named {} already exists", name);
        return false;
    }
    _clips.emplace(std::move(name), std::move(clip));
    return true;
}

std::shared_ptr<const AudioClip> AudioSystem::FindClip(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : it->second;
}

// --- voices -------------------------------------------------------------

float AudioSystem::QuantisePitch(float pitch) {
    // std::clamp would pass NaN through, so non-finite pitches become 1 first.
    if (!std::isfinite(pitch)) {
        pitch = 1.0f;
    }
    const float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
    // For example 1.234 becomes 123.4 steps, rounds to 123 and returns 1.23.
    return std::round(clamped * kPitchStepsPerUnit) / kPitchStepsPerUnit;
}

float AudioSystem::FinalVolume(float volume) const {
    return Clamp01(volume) * _listenerVolume;
}

std::shared_ptr<const BackendSound> AudioSystem::SoundFor(
    const std::shared_ptr<const AudioClip>& clip, float pitch) {
    // The pitch goes into the key as a whole number of steps (1.23 gives 123), so float rounding
    // cannot split one pitch into two entries.
    const auto key =
        std::make_pair(clip->Id(), static_cast<int>(std::lround(pitch * kPitchStepsPerUnit)));
    if (auto it = _cache.find(key); it != _cache.end()) {
        return it->second.sound;
    }
    // The cache holds clips weakly, so its entries do not keep them alive; the sweep runs only on
    // a miss, leaving hits cheap.
    std::erase_if(_cache, [](const auto& entry) { return entry.second.clip.expired(); });
    std::shared_ptr<const BackendSound> sound = _backend->Prepare(*clip, pitch);
    // A failed preparation is not cached, so the next request tries again.
    if (sound != nullptr) {
        _cache.emplace(key, CacheEntry{clip, sound});
    }
    return sound;
}

bool AudioSystem::StartOnBackend(Voice& v) {
    VoiceStart start;
    start.clip = v.clip.get();
    start.volume = FinalVolume(v.volume);
    start.pitch = v.pitch;
    start.loop = v.loop;
    start.time = _world->GetTime().RealtimeSinceStartup();
    v.backend = _backend->Start(*v.sound, start);
    // Cleared even when the start fails, so a failed voice is left with no backend voice and is
    // not waiting.
    v.waitingForResume = false;
    return v.backend != kNoBackendVoice;
}

VoiceId AudioSystem::Play(std::shared_ptr<const AudioClip> clip, PlaySettings settings) {
    if (clip == nullptr) {
        Log().warn("Audio: asked to play no clip");
        return 0;
    }
    Voice v;
    v.pitch = QuantisePitch(settings.pitch);
    v.sound = SoundFor(clip, v.pitch);
    if (v.sound == nullptr) {
        return 0;
    }
    // An id is used up even if the start below fails; gaps are harmless since ids only need to be
    // unique and non-zero.
    v.id = _nextVoice++;
    v.volume = Clamp01(settings.volume);
    v.loop = settings.loop;
    // A 2-second clip at pitch 0.5 started at clock 10 ends at 14. A loop ends at infinity, so the
    // clock never expires it.
    v.endsAt = settings.loop ? std::numeric_limits<double>::infinity()
                             : _clock + clip->Length() / static_cast<double>(v.pitch);
    v.clip = std::move(clip);
    if (_paused) {
        v.waitingForResume = true;
    } else if (!StartOnBackend(v)) {
        return 0;
    }
    _earliestEnd = std::min(_earliestEnd, v.endsAt);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

VoiceId AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    // Counts the clip's voices at every pitch, loops and those waiting for resume included. A null
    // clip goes on to Play, which logs it and returns 0.
    if (clip != nullptr && PlayingCount(*clip) >= kMaxVoicesPerClip) {
        return 0;
    }
    return Play(std::move(clip), PlaySettings{volume, pitch, false});
}

// The pointer is good only until _voices next gains or loses an element.
AudioSystem::Voice* AudioSystem::Find(VoiceId voice) {
    for (Voice& v : _voices) {
        if (v.id == voice) {
            return &v;
        }
    }
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId voice) const {
    return const_cast<AudioSystem*>(this)->Find(voice);
}

void AudioSystem::Stop(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) {
        return;
    }
    // A voice waiting for resume has no backend voice yet, so removing it from the list is enough.
    if (it->backend != kNoBackendVoice) {
        _backend->Stop(it->backend);
    }
    _voices.erase(it);
}

void AudioSystem::StopAll() {
    for (const Voice& v : _voices) {
        if (v.backend != kNoBackendVoice) {
            _backend->Stop(v.backend);
        }
    }
    _voices.clear();
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
    return voice != 0 && Find(voice) != nullptr;
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->volume = Clamp01(volume);
        if (v->backend != kNoBackendVoice) {
            _backend->SetVolume(v->backend, FinalVolume(v->volume));
        }
    }
}

int AudioSystem::PlayingCount(const AudioClip& clip) const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [&clip](const Voice& v) {
        return v.clip->Id() == clip.Id();
    }));
}

// --- listener -----------------------------------------------------------

void AudioSystem::SetListenerVolume(float volume) {
    // Stored before the loop because FinalVolume reads it.
    _listenerVolume = Clamp01(volume);
    for (const Voice& v : _voices) {
        if (v.backend != kNoBackendVoice) {
            _backend->SetVolume(v.backend, FinalVolume(v.volume));
        }
    }
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    _backend->SetPaused(paused);
    if (!paused) {
        // Voices started during the pause begin here with their full length left, because the
        // clock stood still. Any still without a backend voice afterwards failed to start and are
        // dropped.
        for (Voice& v : _voices) {
            if (v.waitingForResume) {
                StartOnBackend(v);
            }
        }
        std::erase_if(_voices, [](const Voice& v) { return v.backend == kNoBackendVoice; });
    }
}

// --- frame --------------------------------------------------------------

void AudioSystem::Tick() {
    if (!_paused) {
        _clock += static_cast<double>(_world->GetTime().UnscaledDeltaTime());
    }
    _finished.clear();
    _backend->TakeFinished(_finished);
    // These go before the expiry scan, so Release is not called for a voice the backend has
    // already ended.
    if (!_finished.empty()) {
        std::erase_if(_voices, [this](const Voice& v) {
            return std::find(_finished.begin(), _finished.end(), v.backend) != _finished.end();
        });
    }
    // The tolerance keeps a clip of exactly N frames from lasting N + 1.
    if (_earliestEnd > _clock + 1e-6) {
        return;
    }
    // Rebuilt from the surviving voices during the scan. Stopping a voice does not raise it, so it
    // can be too early, which costs one extra scan.
    _earliestEnd = std::numeric_limits<double>::infinity();
    std::erase_if(_voices, [this](const Voice& v) {
        if (v.endsAt > _clock + 1e-6) {
            _earliestEnd = std::min(_earliestEnd, v.endsAt);
            return false;
        }
        if (v.backend != kNoBackendVoice) {
            _backend->Release(v.backend);
        }
        return true;
    });
}

}  // namespace engine
