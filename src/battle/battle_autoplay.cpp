/*
 * Plays the player's side of a battle. Each Update runs down the unit cooldowns and the consumable
 * pause, tries one item or special attack when the pause is over, then sends at most one ready
 * unit into the lane NeediestLane picks. Moves go through the hands callbacks where set and
 * otherwise straight to LevelManager, except that items are placed through LevelManager in both
 * cases. Start must run before Update, since it sets the cooldowns up from the level that Awake
 * found.
 */
#include "battle/battle_autoplay.h"

#include "battle/health.h"
#include "battle/level_manager.h"
#include "battle/unit_base_manager.h"
#include "core/game_manager.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "core/unit_data.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <algorithm>
#include <cmath>

namespace {

using Item = PlaceableItemData::PlaceableItem;
using Attack = SpecialAttackData::SpecialAttack;

// Parts of the half-width of the field, from the centre towards the
// player's border (negative) or the enemy's (positive).
constexpr float kCrossbowPlace = -0.6f;
// The thresholds are multiplied by the half-width, so they fit any field size: with a half-width
// of 10 this one is passed once the front enemy's x drops below 4.
constexpr float kBarricadeWhenEnemyPast = 0.4f;
constexpr float kBombWhenEnemyPast = 0.35f;
constexpr float kFreezeWhenEnemyPast = -0.5f;
// Enemies on the field that make a barrage or a charge worth it.
constexpr std::size_t kCannonCrowd = 3;
constexpr std::size_t kChargeCrowd = 4;

}  // namespace

void BattleAutoplay::Awake() {
    _levelManager = GetWorld().FindFirst<LevelManager>(true);
}

void BattleAutoplay::Start() {
    LevelManager* level = _levelManager.Get();
    if (level == nullptr) {
        return;
    }
    _cooldowns.Setup(*level);
    // Nobody is there to close a boost popup: the boost runs from the start.
    if (level->LevelStartBoostActivated) {
        level->StartRoutine(level->LevelStartBoostCountdown());
    }
    // The first item or attack waits a full pause too, not just the later ones.
    _consumablePause = kConsumablePause;
}

void BattleAutoplay::Update() {
    LevelManager* level = _levelManager.Get();
    if (level == nullptr || level->BattleEnded() || level->SpawnPositions().empty()) {
        return;
    }
    const float dt = GetTime().DeltaTime();
    _cooldowns.Tick(dt);
    _consumablePause -= dt;
    // The pause restarts only after something was used. Until then it stays at or below zero and
    // the field is looked at again every frame.
    if (_consumablePause <= 0.0f && UseConsumable()) {
        _consumablePause = kConsumablePause;
    }
    // The readiest of the strongest: among the units whose cooldown has run
    // out, the one with the longest cooldown.
    int ready = -1;
    // Starting below zero lets a unit with a cooldown of 0 be chosen. The strict comparison keeps
    // the lower slot when two cooldowns are equal.
    float readyCooldown = -1.0f;
    for (int i = 0; i < _cooldowns.Count(); ++i) {
        const UnitData* unit = level->GetUnit(i);
        if (_cooldowns.Ready(i) && unit != nullptr && unit->CooldownTime() > readyCooldown) {
            ready = i;
            readyCooldown = unit->CooldownTime();
        }
    }
    if (ready < 0) {
        return;
    }
    if (hands.SendUnit) {
        hands.SendUnit(ready, NeediestLane());
    } else {
        level->SpawnUnit(NeediestLane(), level->GetUnit(ready));
    }
    // The counts grow on demand, so the vector can be shorter than the level's list of units;
    // readers must check its size.
    if (static_cast<int>(_unitsSent.size()) <= ready) {
        _unitsSent.resize(static_cast<std::size_t>(ready) + 1, 0);
    }
    ++_unitsSent[static_cast<std::size_t>(ready)];
    _cooldowns.StartAll();
}

bool BattleAutoplay::Owns(int item) const {
    const GameManager* game = GameManager::Instance;
    // The item number is an index into the game's list, so a list shorter than the enum counts as
    // not owned.
    return game != nullptr && item < static_cast<int>(game->PlaceableItems.size()) &&
           game->PlaceableItems[static_cast<std::size_t>(item)]->QuantityOwned > 0;
}

bool BattleAutoplay::OwnsAttack(int attack) const {
    const GameManager* game = GameManager::Instance;
    return game != nullptr && attack < static_cast<int>(game->SpecialAttacks.size()) &&
           game->SpecialAttacks[static_cast<std::size_t>(attack)]->QuantityOwned > 0;
}

bool BattleAutoplay::Place(int item, int lane, float x) {
    LevelManager* level = _levelManager.Get();
    if (level == nullptr || !Owns(item)) {
        return false;
    }
    // As the HUD does: choose the item, tap the lane, and the choice is gone.
    level->SelectedUnit = nullptr;
    // GameManager::Instance and the index need no check here, because Owns has just tested both.
    level->SelectedPlaceableItem =
        GameManager::Instance->PlaceableItems[static_cast<std::size_t>(item)];
    level->SpawnPlaceableItemAt(lane, x);
    level->SelectedPlaceableItem = nullptr;
    if (hands.ItemPlaced) {
        hands.ItemPlaced(item);
    }
    return true;
}

const UnitBaseManager* BattleAutoplay::FrontEnemy(
    const std::vector<UnitBaseManager*>& enemies) const {
    const UnitBaseManager* front = nullptr;
    for (const UnitBaseManager* e : enemies) {
        // Enemies advance towards smaller x, so the smallest x is the front. Of two at the same x
        // the earlier one stays, and an empty list gives null.
        if (front == nullptr ||
            e->GetTransform().Position().x < front->GetTransform().Position().x) {
            front = e;
        }
    }
    return front;
}

void BattleAutoplay::Fire(int attack) {
    if (hands.FireSpecialAttack) {
        hands.FireSpecialAttack(attack);
    } else if (LevelManager* level = _levelManager.Get()) {
        level->ConsumeSpecialAttack(attack);
    }
}

bool BattleAutoplay::UseConsumable() {
    // Without anything to use there is no need to look at the field.
    const bool ownsAny =
        Owns(static_cast<int>(Item::MountedCrossbow)) || Owns(static_cast<int>(Item::Barricade)) ||
        Owns(static_cast<int>(Item::Bomb)) || OwnsAttack(static_cast<int>(Attack::Cannon)) ||
        OwnsAttack(static_cast<int>(Attack::FreezeStrike)) ||
        OwnsAttack(static_cast<int>(Attack::Charge));
    if (!ownsAny) {
        return false;
    }
    // Update has already made sure that the level exists and has spawn positions, which the code
    // below relies on.
    LevelManager* level = _levelManager.Get();
    const std::vector<UnitBaseManager*> enemies = level->GetAllEnemies();
    if (enemies.empty()) {
        return false;
    }
    // Spawn positions lie at the field's edge and x is 0 at the centre, so the distance of the
    // first one serves as the half-width.
    const float w = std::abs(level->SpawnPositions().front().x);
    const int lanes = static_cast<int>(level->SpawnPositions().size());
    const UnitBaseManager* front = FrontEnemy(enemies);
    const float frontX = front->GetTransform().Position().x;
    // Keeps the lane a valid index even if the enemy's own lane number is outside the field.
    const int frontLane = std::clamp(front->LaneIndex, 0, lanes - 1);

    // The order of these tests is the priority: the first that applies is used and ends the call,
    // so one call never spends two things.
    if (Owns(static_cast<int>(Item::MountedCrossbow))) {
        return Place(static_cast<int>(Item::MountedCrossbow), NeediestLane(), kCrossbowPlace * w);
    }
    // The barricade goes 1.5 ahead of the enemy, but no closer than 1.5 to the crossbow's place.
    // With w = 10, an enemy at 2 gives max(0.5, -4.5) = 0.5, and one at -3.5 gives max(-5, -4.5) =
    // -4.5.
    if (frontX < kBarricadeWhenEnemyPast * w && Owns(static_cast<int>(Item::Barricade))) {
        return Place(static_cast<int>(Item::Barricade), frontLane,
                     std::max(frontX - 1.5f, kCrossbowPlace * w + 1.5f));
    }
    if (enemies.size() >= kCannonCrowd && OwnsAttack(static_cast<int>(Attack::Cannon))) {
        Fire(static_cast<int>(Attack::Cannon));
        return true;
    }
    if (frontX < kBombWhenEnemyPast * w && Owns(static_cast<int>(Item::Bomb))) {
        // Where the front enemy will walk into it while the fuse burns.
        return Place(static_cast<int>(Item::Bomb), frontLane, frontX - 1.0f);
    }
    if (frontX < kFreezeWhenEnemyPast * w && OwnsAttack(static_cast<int>(Attack::FreezeStrike))) {
        Fire(static_cast<int>(Attack::FreezeStrike));
        return true;
    }
    if (enemies.size() >= kChargeCrowd && OwnsAttack(static_cast<int>(Attack::Charge))) {
        Fire(static_cast<int>(Attack::Charge));
        return true;
    }
    return false;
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
        // Dead units can still be in the world for a while and must not weigh on a lane; the range
        // test protects the index into need.
        if (health == nullptr || health->CurrentHealth() <= 0.0f || unit->LaneIndex < 0 ||
            unit->LaneIndex >= static_cast<int>(need.size())) {
            continue;
        }
        float& lane = need[static_cast<std::size_t>(unit->LaneIndex)];
        if (unit->GetEntity().Layer() == enemyLayer) {
            // 1 at the enemy's edge, 2 at the player's border.
            const float x = unit->GetTransform().Position().x;
            // With w = 10 an enemy at x = 0 has a nearness of 0.5 and adds 1.5, so one player unit
            // in that lane leaves a need of 0.5. The test of w avoids a division by zero.
            const float nearness = w > 0.0f ? std::clamp((w - x) / (2.0f * w), 0.0f, 1.0f) : 0.0f;
            lane += 1.0f + nearness;
        } else {
            lane -= 1.0f;
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < need.size(); ++i) {
        // Needs can be negative: with -1, 0 and -2 the empty middle lane wins.
        if (need[i] > need[best]) {
            best = i;
        }
    }
    return static_cast<int>(best);
}
