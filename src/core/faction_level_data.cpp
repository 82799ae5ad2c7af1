/*
 * Turns a saved star count into progress on the level and its direct successors.
 */
#include "core/faction_level_data.h"

void FactionLevelData::Populate(int starsCollected) {
    if (starsCollected >= 1 && starsCollected <= 3) {
        Unlocked = true;
        StarsCollected = starsCollected;
        // Opens one step only; the successors' own stars stay untouched.
        for (FactionLevelData* level : _unlockableLevels) {
            level->Unlocked = true;
        }
        return;
    }
    StarsCollected = 0;
}
