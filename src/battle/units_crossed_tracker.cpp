#include "battle/units_crossed_tracker.h"

#include "battle/interface_sound.h"
#include "battle/level_manager.h"
#include "battle/trigger_overlap_layer.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

namespace {

constexpr const char* kUnitTag = "Unit";

// World x of the screen's right edge through the main camera.
float ScreenRightEdge(engine::World& world) {
    engine::Camera* camera = engine::Camera::Main(world);
    if (camera == nullptr) {
        return 0.0f;
    }
    const engine::PixelSize size = camera->ScreenSize();
    return camera
        ->ScreenToWorldPoint({static_cast<float>(size.width), static_cast<float>(size.height), 0})
        .x;
}

}  // namespace

void UnitsCrossedTracker::SetBorders(engine::BoxCollider2D* playerBorder,
                                     engine::BoxCollider2D* enemyBorder) {
    _playerBorder = playerBorder;
    _enemyBorder = enemyBorder;
}

void UnitsCrossedTracker::OnEnable() {
    if (engine::BoxCollider2D* border = _playerBorder.Get()) {
        if (auto* overlap = border->GetComponent<TriggerOverlapLayer>()) {
            _playerBorderSubscription = overlap->OnTriggerEntered.Subscribe(
                [this](engine::Entity& e) { PlayerBorder_OnTriggerEntered(e); });
        }
    }
    if (engine::BoxCollider2D* border = _enemyBorder.Get()) {
        if (auto* overlap = border->GetComponent<TriggerOverlapLayer>()) {
            _enemyBorderSubscription = overlap->OnTriggerEntered.Subscribe(
                [this](engine::Entity& e) { EnemyBorder_OnTriggerEntered(e); });
        }
    }
}

void UnitsCrossedTracker::Start() {
    // One unit beyond each edge: a unit scores once it has walked fully off
    // screen (units appear on the edges).
    const float w = ScreenRightEdge(GetWorld());
    if (engine::BoxCollider2D* border = _playerBorder.Get()) {
        border->GetTransform().SetPosition({-1.0f - w, 0.0f, 0.0f});
    }
    if (engine::BoxCollider2D* border = _enemyBorder.Get()) {
        border->GetTransform().SetPosition({w + 1.0f, 0.0f, 0.0f});
    }
}

void UnitsCrossedTracker::OnDisable() {
    _playerBorderSubscription.Reset();
    _enemyBorderSubscription.Reset();
}

void UnitsCrossedTracker::EnemyBorder_OnTriggerEntered(engine::Entity& entity) {
    // Projectiles and other things on the player's layer do not score.
    if (!entity.CompareTag(kUnitTag)) {
        return;
    }
    ++_currentPlayerCrossedAmount;
    Scored(true, _currentPlayerCrossedAmount);
}

void UnitsCrossedTracker::PlayerBorder_OnTriggerEntered(engine::Entity& /*entity*/) {
    ++CurrentEnemyCrossedAmount;
    Scored(false, CurrentEnemyCrossedAmount);
}

int UnitsCrossedTracker::UnitsCrossedToWin() const {
    const LevelManager* level = LevelManager::Instance;
    return level != nullptr && level->SelectedLevelData != nullptr
               ? level->SelectedLevelData->UnitsCrossedToWin()
               : 0;
}

void UnitsCrossedTracker::Scored(bool isPlayer, int total) {
    // Both sides can reach the target in one physics step, before the end
    // handler has stopped time: only the first decides the battle.
    if (!_battleDecided && total == UnitsCrossedToWin()) {
        _battleDecided = true;
        OnBattleWon.Raise(isPlayer);
    }
    OnUnitCrossedBorder.Raise(isPlayer, total);
    PlayInterfaceSound(GetWorld(), isPlayer ? InterfaceSound::Positive : InterfaceSound::Failure);
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->Vibrate();
    }
}
