// A campaign level on a faction's map: difficulty, enemy faction, rewards and
// the levels a win opens. Unlocked and StarsCollected are the player's progress.
#pragma once

#include "core/level_data.h"

#include <cstdint>
#include <vector>

class FactionData;

class FactionLevelData final : public LevelData {
public:
    enum class LevelDifficulty : std::int32_t { Easy = 0, Medium = 1, Hard = 2 };

    bool Unlocked = false;
    // Best result: 0 (never won) to 3.
    int StarsCollected = 0;

    LevelDifficulty Difficulty() const { return _difficulty; }
    FactionData* EnemyFaction() const { return _enemyFaction; }
    int FirstWinRegularCurrencyReward() const { return _firstWinRegularCurrencyReward; }
    int FirstWinSpecialCurrencyReward() const { return _firstWinSpecialCurrencyReward; }
    int RegularCurrencyReward() const { return _regularCurrencyReward; }
    const std::vector<FactionLevelData*>& UnlockableLevels() const { return _unlockableLevels; }

    // 1 to 3 stars: the level and every level it opens become playable. Any
    // other value clears the stars and leaves the unlock flags as they are.
    void Populate(int starsCollected);

private:
    friend class CatalogueLoader;

    LevelDifficulty _difficulty = LevelDifficulty::Easy;
    FactionData* _enemyFaction = nullptr;
    int _firstWinRegularCurrencyReward = 0;
    int _firstWinSpecialCurrencyReward = 0;
    int _regularCurrencyReward = 0;
    std::vector<FactionLevelData*> _unlockableLevels;
};
