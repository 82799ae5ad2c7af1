#include "battle/battle_sound.h"

#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <array>
#include <string>

namespace {

constexpr std::array<std::string_view, 26> kNames = {
    "LightMeeleSlash",
    "HeavyMeeleSlash",
    "BowShooting",
    "AxeThrowing",
    "Explosion",
    "SpearStab",
    "BoarAttack",
    "MonsterAttack",
    "MagicShootingAttack",
    "PunchAttack",
    "Defrost",
    "PlaceableItemDestroy",
    "CrossbowShooting",
    "CrossbowDrawback",
    "RegularDeath",
    "MonsterDeath",
    "Fuse",
    "SpecialAttackCharge",
    "SpecialAttackCannon",
    "SpecialAttackFreezeStrike",
    "PickaxeSwing",
    "MagicWhoosh",
    "HeavyWhoosh",
    "MusketShooting",
    "CannonShooting",
    "WoodDeath",
};

}  // namespace

void PlayBattleSound(engine::World& world, BattleSound sound) {
    if (BattleAudio* audio = world.GetService<BattleAudio>()) {
        audio->PlaySound(sound);
    }
}

std::optional<BattleSound> BattleSoundFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<BattleSound>(i);
        }
    }
    return std::nullopt;
}

std::string_view BattleSoundName(BattleSound sound) {
    const auto i = static_cast<std::size_t>(sound);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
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
        fields.Error(key, "unknown sound \"" + name + "\"");
    }
}
