// The battle's sound effects and the seam they are played through. Battle
// code names a sound and calls PlayBattleSound; whatever plays sounds (the
// audio manager) installs itself as the world's BattleAudio service. With no
// service installed the call does nothing, so battles run silent in tests
// and before the audio manager exists. The sounds are the audio manager's
// effects.
#pragma once

#include "presentation/audio_manager.h"

#include <optional>
#include <string_view>

namespace engine {
class FieldReader;
class World;
}  // namespace engine

// The audio manager's own effect table: one list of the battle's sounds.
using BattleSound = AudioManager::SoundFX::Sound;

// What plays battle sounds; the audio manager implements it and registers
// itself with World::SetService<BattleAudio>.
class BattleAudio {
public:
    virtual ~BattleAudio() = default;
    virtual void PlaySound(BattleSound sound) = 0;
};

// Plays sound through the world's BattleAudio, or does nothing without one.
void PlayBattleSound(engine::World& world, BattleSound sound);

// Sound by its name ("RegularDeath"); nullopt for an unknown name.
std::optional<BattleSound> BattleSoundFromName(std::string_view name);
std::string_view BattleSoundName(BattleSound sound);

// Reads a designer sound field given by name; an unknown name is a field error.
void ReadBattleSound(engine::FieldReader& fields, const char* key, BattleSound& out);
