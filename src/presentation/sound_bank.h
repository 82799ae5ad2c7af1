// Builds the AudioManager from designer data: content/sounds/sounds.json
// lists the effects and interface sounds in enumeration order (each entry
// names its description file, volume and pitch); every description is
// synthesised into clips (one per variant), added to the audio system's
// library, and given an audio source on a child of the manager's entity.
// Loading takes some tens of milliseconds, once per run.
#pragma once

#include "platform/audio/sound_synth.h"
#include "presentation/audio_manager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}

// Battle effects and interface sounds are each matched in loudness (gated
// RMS, see sound_measure.h) to their group's target; a description's trim
// moves one sound from it. Interface sounds sit a little under the battle
// so a click never covers a hit.
enum class SoundGroup { Battle, Interface };
inline constexpr float kBattleLoudness = -18.0f;     // dBFS
inline constexpr float kInterfaceLoudness = -20.0f;  // dBFS
float TargetLoudness(SoundGroup group);

// Renders the description soundsDir/<sound>.json for its group: one clip
// per variant, named sound, sound#1, ...
engine::synth::SoundFileResult LoadSoundClips(const std::filesystem::path& soundsDir,
                                              const std::string& sound, SoundGroup group);

// One sound of content/sounds/sounds.json: the entry's label (the
// enumerator's name), its description file under sounds/ without
// ".json", and the volume and pitch its audio source plays at.
struct SoundEntry {
    std::string label;
    std::string sound;
    float volume = 1.0f;
    float pitch = 1.0f;
};

struct SoundManifest {
    std::vector<SoundEntry> fx;  // in SoundFX::Sound order
    std::vector<SoundEntry> ui;  // in SoundUI::Sound order
    std::vector<std::string> errors;
};

// Reads content/sounds/sounds.json under contentDir, with its problems.
SoundManifest ReadSoundManifest(const std::filesystem::path& contentDir);

struct AudioManagerBuildResult {
    // The manager in use: the one built, or the one that already existed.
    AudioManager* manager = nullptr;
    // Problems with file and JSON path; the manager still plays what loaded.
    std::vector<std::string> errors;
};

// Reuses AudioManager::Instance when there is one. contentDir is the
// designer content folder (the one holding sounds/).
AudioManagerBuildResult CreateAudioManager(engine::World& world,
                                           const std::filesystem::path& contentDir);
