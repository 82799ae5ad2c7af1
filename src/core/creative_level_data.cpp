/*
 * Puts the sandbox back to its empty state in place, shared level fields through setters and its
 * own directly.
 */
#include "core/creative_level_data.h"

void CreativeLevelData::ResetToDefault() {
    SetName("Creative");
    SetUnitsCrossedToWin(10);
    SetMap(LevelMap::HumanMountains);
    SetLanes(1);
    SetEnemySpawnConfiguration(std::vector<UnitSpawnConfiguration>(
        kDeckSlots, UnitSpawnConfiguration(nullptr, 0, 0, 0.0f)));
    EnemyLevel = 1;
    EnemyCreativeCooldownTimeMultiplier = 1.0f;
    PlayerCreativeCooldownTimeMultiplier = 1.0f;
    // Slots are null rather than absent, so indexes 0 to 4 stay valid.
    PlayerUnits = std::vector<UnitData*>(kDeckSlots, nullptr);
    PlacedCreativeItems.clear();
}
