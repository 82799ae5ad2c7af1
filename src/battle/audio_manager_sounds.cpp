#include "battle/audio_manager_sounds.h"

#include "platform/runtime/world.h"
#include "presentation/audio_manager.h"

#include <memory>

namespace {

using Fx = AudioManager::SoundFX::Sound;
using Ui = AudioManager::SoundUI::Sound;

// The tables are matched by value; these catch one of them growing alone.
static_assert(static_cast<int>(BattleSound::WoodDeath) == AudioManager::SoundFX::kCount - 1);
static_assert(static_cast<int>(BattleSound::WoodDeath) == static_cast<int>(Fx::WoodDeath));
static_assert(static_cast<int>(BattleSound::RegularDeath) == static_cast<int>(Fx::RegularDeath));
static_assert(static_cast<int>(InterfaceSound::LevelStartBoostClick) ==
              AudioManager::SoundUI::kCount - 1);
static_assert(static_cast<int>(InterfaceSound::LevelStartBoostClick) ==
              static_cast<int>(Ui::LevelStartBoostClick));
static_assert(static_cast<int>(InterfaceSound::LevelWon) == static_cast<int>(Ui::LevelWon));

}  // namespace

AudioManagerSounds& AudioManagerSounds::Install(engine::World& world) {
    AudioManagerSounds* sounds = world.AddService(std::make_unique<AudioManagerSounds>());
    world.SetService<BattleAudio>(sounds);
    world.SetService<InterfaceAudio>(sounds);
    return *sounds;
}

void AudioManagerSounds::PlaySound(BattleSound sound) {
    if (AudioManager* manager = AudioManager::Instance) {
        manager->PlaySound(static_cast<Fx>(sound));
    }
}

void AudioManagerSounds::PlaySound(InterfaceSound sound) {
    if (AudioManager* manager = AudioManager::Instance) {
        manager->PlaySound(static_cast<Ui>(sound));
    }
}
