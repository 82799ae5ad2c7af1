/*
 * Keeps a shared battle record in step with the battle: one snapshot when the component wakes, one
 * as soon as the winner is known, and a last one after a real-time wait, just before the optional
 * quit callback runs. The counts are read afresh from components on the same entity; the result is
 * kept here between snapshots.
 */
#include "scenes/battle/battle_run_monitor.h"

#include "battle/battle_checksum.h"
#include "battle/level_manager.h"
#include "battle/units_crossed_tracker.h"
#include "battle_ui/battle_speed_ui.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

void BattleRunMonitor::Awake() {
    if (auto* tracker = GetComponent<UnitsCrossedTracker>()) {
        _battleWonSubscription =
            tracker->OnBattleWon.Subscribe([this](bool won) { OnBattleWon(won); });
    }
    Snapshot();
}

void BattleRunMonitor::OnDisable() {
    _battleWonSubscription.Reset();
}

void BattleRunMonitor::OnBattleWon(bool won) {
    _result = won ? "won" : "lost";
    // Recorded at once as well: a player may leave the end screen sooner.
    Snapshot();
    StartRoutine(QuitLater());
}

engine::Routine BattleRunMonitor::QuitLater() {
    // Time stands still once the battle is decided; the end screens and
    // this wait run on real time.
    co_await engine::WaitRealSeconds{kQuitDelaySeconds};
    Snapshot();
    if (QuitAfterBattle) {
        QuitAfterBattle();
    }
}

void BattleRunMonitor::Snapshot() {
    // Record is assigned after the component is added, so a snapshot may come before there is
    // anywhere to write.
    if (!Record) {
        return;
    }
    Record->Result = _result;
    const LevelManager* level = GetComponent<LevelManager>();
    Record->Stars = level != nullptr ? level->StarsCollected() : 0;
    Record->ItemsPlaced = level != nullptr ? level->PlaceableItemsUsed() : 0;
    Record->SpecialAttacksUsed = level != nullptr ? level->SpecialAttacksUsed() : 0;
    const auto* tracker = GetComponent<UnitsCrossedTracker>();
    Record->PlayerCrossed = tracker != nullptr ? tracker->CurrentPlayerCrossedAmount() : 0;
    Record->EnemyCrossed = tracker != nullptr ? tracker->CurrentEnemyCrossedAmount : 0;
    Record->Checksum = BattleChecksum::Of(GetWorld());
    // Without a speed UI the last known speed stays, while the counts above fall back to 0.
    if (const auto* speed = GetWorld().FindFirst<BattleSpeedUI>(true)) {
        Record->Speed = speed->RunningSpeed();
    }
}
