// The battle's sound effects and the seam they are played through. Battle
// code names a sound and calls PlayBattleSound; whatever plays sounds (the
// audio manager) installs itself as the world's BattleAudio service. With no
// service installed the call does nothing, so battles run silent in tests
// and before the audio manager exists. Values match the audio manager's
// effect table, entry k being sound k.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class FieldReader;
class World;
}  // namespace engine

enum class BattleSound : std::int32_t {
    LightMeeleSlash = 0,
    HeavyMeeleSlash = 1,
    BowShooting = 2,
    AxeThrowing = 3,
    Explosion = 4,
    SpearStab = 5,
    BoarAttack = 6,
    MonsterAttack = 7,
    MagicShootingAttack = 8,
    PunchAttack = 9,
    Defrost = 10,
    PlaceableItemDestroy = 11,
    CrossbowShooting = 12,
    CrossbowDrawback = 13,
    RegularDeath = 14,
    MonsterDeath = 15,
    Fuse = 16,
    SpecialAttackCharge = 17,
    SpecialAttackCannon = 18,
    SpecialAttackFreezeStrike = 19,
    PickaxeSwing = 20,
    MagicWhoosh = 21,
    HeavyWhoosh = 22,
    MusketShooting = 23,
    CannonShooting = 24,
    WoodDeath = 25,
};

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
