/*
 * Bridges the two sound interfaces to one audio manager. The manager is looked up on every call
 * and never stored, so Install can run before it exists and a replaced manager is used from the
 * next sound on.
 */
#include "battle/audio_manager_sounds.h"

#include "platform/runtime/world.h"
#include "presentation/audio_manager.h"

#include <memory>

AudioManagerSounds& AudioManagerSounds::Install(engine::World& world) {
    AudioManagerSounds* sounds = world.AddService(std::make_unique<AudioManagerSounds>());
    world.SetService<BattleAudio>(sounds);
    world.SetService<InterfaceAudio>(sounds);
    return *sounds;
}

void AudioManagerSounds::PlaySound(BattleSound sound) {
    if (AudioManager* manager = AudioManager::Instance) {
        manager->PlaySound(sound);
    }
}

void AudioManagerSounds::PlaySound(InterfaceSound sound) {
    if (AudioManager* manager = AudioManager::Instance) {
        manager->PlaySound(sound);
    }
}
