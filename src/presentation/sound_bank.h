// Builds the AudioManager from designer data: content/sounds/sounds.json
// lists the effects and interface sounds in enumeration order (each entry
// names its description file, volume and pitch); every description is
// synthesised into clips (one per variant), added to the audio system's
// library, and given an audio source on a child of the manager's entity.
// Loading takes some tens of milliseconds, once per run.
#pragma once

#include "presentation/audio_manager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}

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
