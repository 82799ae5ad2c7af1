/*
 * Changes a unit's progress: its status and its level. Buy and Upgrade also request a save, while
 * Populate and Unlock just set the fields.
 */
#include "core/unit_data.h"

#include "core/game_manager.h"

void UnitData::Populate(int currentLevel, UnitStatus currentStatus) {
    Level = (currentLevel <= 0 || currentLevel > MaxLevel) ? 1 : currentLevel;
    Status = currentStatus;
}

bool UnitData::ShouldBeUnlocked() const {
    return Status == UnitStatus::Locked && GameManager::TotalStars() >= _starsToUnlock;
}

void UnitData::Unlock() {
    Status = UnitStatus::Unlocked;
}

bool UnitData::Upgrade() {
    if (Level >= MaxLevel) {
        return false;
    }
    ++Level;
    GameManager::RequestSave();
    // Sent after the increment, so a raise from 3 to 4 reports 4; without analytics the upgrade
    // still counts.
    if (AnalyticsEvents* analytics = GameManager::Analytics()) {
        analytics->UnitUpgradedEvent(_name, Level);
    }
    return true;
}

void UnitData::Buy() {
    Status = UnitStatus::Owned;
    GameManager::RequestSave();
}
