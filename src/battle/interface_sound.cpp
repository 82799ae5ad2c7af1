/*
 * Forwards the sound to the world's registered audio service, or drops it silently.
 */
#include "battle/interface_sound.h"

#include "platform/runtime/world.h"

void PlayInterfaceSound(engine::World& world, InterfaceSound sound) {
    if (auto* audio = world.GetService<InterfaceAudio>()) {
        audio->PlaySound(sound);
    }
}
