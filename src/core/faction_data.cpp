/*
 * Applies a faction's saved stars and tests its unlock threshold; unlocking is a separate call.
 */
#include "core/faction_data.h"

#include "core/game_manager.h"

void FactionData::Populate(int starsCollected) {
    // With 8 levels the cap is 24, so 25 is ignored.
    const int most = 3 * static_cast<int>(_levels.size());
    if (starsCollected < 0 || starsCollected > most) {
        return;
    }
    StarsCollected = starsCollected;
    if (GameManager::Instance != nullptr) {
        // Adds rather than replaces: populating 5 twice raises the total by 10.
        GameManager::Instance->TotalStarsCollectedAmount += starsCollected;
    }
}

bool FactionData::ShouldBeUnlocked() const {
    return GameManager::TotalStars() >= _starsToUnlock;
}

void FactionData::Unlock() {
    _unlocked = true;
}
