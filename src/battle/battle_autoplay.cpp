#include "battle/battle_autoplay.h"

#include "battle/health.h"
#include "battle/level_manager.h"
#include "battle/unit_base_manager.h"
#include "core/creative_level_data.h"
#include "core/game_manager.h"
#include "core/unit_data.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <cmath>

namespace {

constexpr float kNotUsable = -1.0f;

}  // namespace

void BattleAutoplay::Awake() {
    _levelManager = GetWorld().FindFirst<LevelManager>(true);
}

void BattleAutoplay::Start() {
    StartCooldowns();
}

bool BattleAutoplay::Usable(const UnitData* unit) const {
    if (unit == nullptr) {
        return false;
    }
    const GameManager* game = GameManager::Instance;
    const bool factionLevel =
        game != nullptr && game->SelectedLevelType == GameManager::LevelType::FactionLevel;
    return !factionLevel || unit->Status == UnitData::UnitStatus::Owned;
}

float BattleAutoplay::CooldownOf(const UnitData& unit) const {
    const GameManager* game = GameManager::Instance;
    if (game != nullptr && game->SelectedLevelType == GameManager::LevelType::CreativeLevel &&
        game->CreativeLevel != nullptr) {
        return unit.CooldownTime() * game->CreativeLevel->PlayerCreativeCooldownTimeMultiplier;
    }
    return unit.CooldownTime();
}

void BattleAutoplay::StartCooldowns() {
    _cooldowns.clear();
    const LevelManager* level = _levelManager.Get();
    if (level == nullptr) {
        return;
    }
    for (const UnitData* unit : level->PlayerUnits()) {
        _cooldowns.push_back(Usable(unit) ? CooldownOf(*unit) : kNotUsable);
    }
}

void BattleAutoplay::Update() {
    LevelManager* level = _levelManager.Get();
    if (level == nullptr || level->BattleEnded() || level->SpawnPositions().empty()) {
        return;
    }
    const float dt = GetTime().DeltaTime();
    // The readiest of the strongest: among the units whose cooldown has run
    // out, the one with the longest cooldown.
    int ready = -1;
    float readyCooldown = -1.0f;
    for (std::size_t i = 0; i < _cooldowns.size(); ++i) {
        if (_cooldowns[i] == kNotUsable) {
            continue;
        }
        _cooldowns[i] = std::max(0.0f, _cooldowns[i] - dt);
        if (_cooldowns[i] > 0.0f) {
            continue;
        }
        const UnitData* unit = level->GetUnit(static_cast<int>(i));
        if (unit != nullptr && unit->CooldownTime() > readyCooldown) {
            ready = static_cast<int>(i);
            readyCooldown = unit->CooldownTime();
        }
    }
    if (ready < 0) {
        return;
    }
    level->SpawnUnit(NeediestLane(), level->GetUnit(ready));
    StartCooldowns();
}

int BattleAutoplay::NeediestLane() const {
    const LevelManager* level = _levelManager.Get();
    if (level == nullptr || level->SpawnPositions().empty()) {
        return 0;
    }
    const auto& lanes = level->SpawnPositions();
    const float w = std::abs(lanes.front().x);
    std::vector<float> need(lanes.size(), 0.0f);
    const int enemyLayer = GetWorld().NameToLayer("Enemy");
    for (const UnitBaseManager* unit : GetWorld().FindAll<UnitBaseManager>()) {
        const ::Health* health = unit->Health();
        if (health == nullptr || health->CurrentHealth() <= 0.0f || unit->LaneIndex < 0 ||
            unit->LaneIndex >= static_cast<int>(need.size())) {
            continue;
        }
        float& lane = need[static_cast<std::size_t>(unit->LaneIndex)];
        if (unit->GetEntity().Layer() == enemyLayer) {
            // 1 at the enemy's edge, 2 at the player's border.
            const float x = unit->GetTransform().Position().x;
            const float nearness = w > 0.0f ? std::clamp((w - x) / (2.0f * w), 0.0f, 1.0f) : 0.0f;
            lane += 1.0f + nearness;
        } else {
            lane -= 1.0f;
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < need.size(); ++i) {
        if (need[i] > need[best]) {
            best = i;
        }
    }
    return static_cast<int>(best);
}
