// One star milestone: the star total that makes it claimable, what it pays and
// whether the player has claimed it. GameManager keeps the table by value in
// rising StarsToUnlock order; the star-reward screens alias StarRewardType as
// StarRewardManager::RewardType.
#pragma once

#include <cstdint>

enum class StarRewardType : std::int32_t {
    RegularCurrency = 0,
    SpecialCurrency = 1,
    MountedCrossbow = 2,
    Bomb = 3,
    Barricade = 4,
    Charge = 5,
    Cannon = 6,
    FreezeStrike = 7,
};
inline constexpr int kStarRewardTypeCount = 8;

struct StarRewardData {
    int StarsToUnlock = 0;
    StarRewardType RewardType = StarRewardType::RegularCurrency;
    int RewardAmount = 0;
    bool IsRewardClaimed = false;
};
