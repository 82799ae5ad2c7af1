// Plays the battle's effects and interface sounds through the audio
// manager: one world service standing in for both BattleAudio and
// InterfaceAudio, forwarding each sound to AudioManager::Instance at the
// moment it is asked for (nothing plays while no manager exists).
#pragma once

#include "battle/battle_sound.h"
#include "battle/interface_sound.h"

namespace engine {
class World;
}  // namespace engine

class AudioManagerSounds final : public BattleAudio, public InterfaceAudio {
public:
    // Owned by the world; registers itself as both sound services.
    static AudioManagerSounds& Install(engine::World& world);

    void PlaySound(BattleSound sound) override;
    void PlaySound(InterfaceSound sound) override;
};
