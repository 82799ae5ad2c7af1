// Interface sounds the battle asks for (a unit across a border, the end of a
// battle) and the seam they are played through: whatever plays interface
// sounds (the audio manager) registers itself as the world's InterfaceAudio
// service. Without one the call does nothing, so battles run silent in tests.
// The sounds are the audio manager's interface sounds.
#pragma once

#include "presentation/audio_manager.h"

namespace engine {
class World;
}  // namespace engine

// The audio manager's own interface sound table.
using InterfaceSound = AudioManager::SoundUI::Sound;

class InterfaceAudio {
public:
    virtual ~InterfaceAudio() = default;
    virtual void PlaySound(InterfaceSound sound) = 0;
};

void PlayInterfaceSound(engine::World& world, InterfaceSound sound);
