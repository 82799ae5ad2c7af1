// The level controller's special attacks (charge, cannon barrage, freeze
// strike) and the end of the level-start boost. Kept apart from the rest of
// the controller: these are the player's one-off actions, not the battle's
// flow.
#include "battle/battle_sound.h"
#include "battle/level_manager.h"
#include "battle/unit_base_manager.h"
#include "core/arena_level_data.h"
#include "core/creative_level_data.h"
#include "core/faction_data.h"
#include "core/game_manager.h"
#include "core/special_attack_data.h"
#include "core/unit_data.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"

namespace {

// Seconds from the cannon's call to its first shot, and between shots.
constexpr float kCannonFirstShotDelay = 2.0f;
constexpr float kCannonShotInterval = 0.5f;
constexpr int kCannonShots = 4;
// Shots at an empty field keep this far from the side edges and the top.
constexpr float kCannonSideMargin = 1.0f;
constexpr float kCannonTopMargin = 4.0f;
constexpr float kLevelStartBoostSeconds = 15.0f;

engine::Vec2 ScreenTopRight(engine::World& world) {
    engine::Camera* camera = engine::Camera::Main(world);
    if (camera == nullptr) {
        return {};
    }
    // Screen points count y down from the top edge.
    const engine::PixelSize size = camera->ScreenSize();
    const engine::Vec3 p = camera->ScreenToWorldPoint({static_cast<float>(size.width), 0.0f, 0.0f});
    return {p.x, p.y};
}

}  // namespace

void LevelManager::ConsumeSpecialAttack(int index) {
    OnCommand.Raise(BattleCommand{0, BattleCommand::Kind::Special, index});
    GameManager* game = GameManager::Instance;
    if (game == nullptr || index < 0 || index >= static_cast<int>(game->SpecialAttacks.size())) {
        engine::Log().error("Level Manager: no special attack {}", index);
        return;
    }
    SpecialAttackData* attack = game->SpecialAttacks[static_cast<std::size_t>(index)];
    // Only what is owned can be spent; the count never goes below 0.
    if (attack == nullptr || attack->QuantityOwned <= 0) {
        engine::Log().error("Level Manager: no special attack {} left", index);
        return;
    }
    attack->QuantityOwned -= 1;
    switch (static_cast<SpecialAttackData::SpecialAttack>(index)) {
        case SpecialAttackData::SpecialAttack::FreezeStrike:
            Freeze();
            break;
        case SpecialAttackData::SpecialAttack::Cannon:
            Cannon();
            break;
        case SpecialAttackData::SpecialAttack::Charge:
            Charge();
            break;
    }
    ++_specialAttacksUsed;
    GameManager::RequestSave();
}

void LevelManager::Charge() {
    PlayBattleSound(GetWorld(), BattleSound::SpecialAttackCharge);
    // A faction level draws from every unit type of the faction, owned or
    // not; decks draw from their filled slots.
    std::vector<UnitData*> pool;
    for (UnitData* unit : PlayerUnits()) {
        if (unit != nullptr) {
            pool.push_back(unit);
        }
    }
    if (pool.empty()) {
        engine::Log().error("Level Manager: no unit to charge with");
        return;
    }
    const int lanes = SelectedLevelData != nullptr ? SelectedLevelData->Lanes() : 0;
    for (int i = 0; i < lanes; ++i) {
        const int pick = GetWorld().Rand().Range(0, static_cast<int>(pool.size()));
        SpawnUnit(i, pool[static_cast<std::size_t>(pick)]);
    }
}

void LevelManager::Cannon() {
    StartRoutine(StartCannon());
}

engine::Routine LevelManager::StartCannon() {
    PlayBattleSound(GetWorld(), BattleSound::SpecialAttackCannon);
    const engine::Vec2 corner = ScreenTopRight(GetWorld());
    int shotsFired = 0;
    co_await engine::WaitSeconds{kCannonFirstShotDelay};
    for (int shot = 0; shot < kCannonShots; ++shot) {
        const std::vector<UnitBaseManager*> enemies = GetAllEnemies();
        engine::Vec2 target;
        if (!enemies.empty()) {
            const int pick = GetWorld().Rand().Range(0, static_cast<int>(enemies.size()));
            const engine::Vec3 p =
                enemies[static_cast<std::size_t>(pick)]->GetTransform().Position();
            target = {p.x, p.y};
        } else {
            target.x =
                GetWorld().Rand().Range(kCannonSideMargin - corner.x, corner.x - kCannonSideMargin);
            target.y = GetWorld().Rand().Range(-corner.y, corner.y - kCannonTopMargin);
        }
        if (MortarStrike != nullptr) {
            engine::Instantiate(GetWorld(), *MortarStrike, {target.x, target.y, 0.0f});
            ++shotsFired;
        } else {
            engine::Log().error("Level Manager: no cannon shot template");
        }
        co_await engine::WaitSeconds{kCannonShotInterval};
    }
    engine::Log().debug("Level Manager: cannon fired {} shots", shotsFired);
}

void LevelManager::Freeze() {
    PlayBattleSound(GetWorld(), BattleSound::SpecialAttackFreezeStrike);
    for (UnitBaseManager* enemy : GetAllEnemies()) {
        enemy->ChangeState(UnitBaseManager::FreezeState());
    }
}

engine::Routine LevelManager::LevelStartBoostCountdown() {
    // Started twice it would end the boost twice, and the unit cooldowns
    // would double back twice.
    if (_levelStartBoostCountdownStarted || !LevelStartBoostActivated) {
        co_return;
    }
    _levelStartBoostCountdownStarted = true;
    OnCommand.Raise(BattleCommand{0, BattleCommand::Kind::Boost});
    co_await engine::WaitSeconds{kLevelStartBoostSeconds};
    LevelStartBoostActivated = false;
    OnLevelStartBoostFinished.Raise();
}
