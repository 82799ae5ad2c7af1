/*
 * Plays battle sounds through the service the world holds, and converts between sounds and their
 * names for designer fields and messages.
 */
#include "battle/battle_sound.h"

#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <string>

void PlayBattleSound(engine::World& world, BattleSound sound) {
    if (BattleAudio* audio = world.GetService<BattleAudio>()) {
        audio->PlaySound(sound);
    }
}

std::optional<BattleSound> BattleSoundFromName(std::string_view name) {
    // Tries each effect in turn, which relies on the values running from 0 to kCount - 1.
    for (int i = 0; i < AudioManager::SoundFX::kCount; ++i) {
        const auto sound = static_cast<BattleSound>(i);
        if (AudioManager::Name(sound) == name) {
            return sound;
        }
    }
    return std::nullopt;
}

std::string_view BattleSoundName(BattleSound sound) {
    const std::string_view name = AudioManager::Name(sound);
    return name.empty() ? std::string_view("?") : name;
}

void ReadBattleSound(engine::FieldReader& fields, const char* key, BattleSound& out) {
    if (!fields.Has(key)) {
        return;
    }
    std::string name;
    fields.Read(key, name);
    if (auto sound = BattleSoundFromName(name)) {
        out = *sound;
    } else {
        // On an unknown name out keeps its earlier value, as it does when the key is absent.
        fields.Error(key, "unknown sound \"" + name + "\"");
    }
}
