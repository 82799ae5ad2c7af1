// The analytics events a battle reports about the level played: first and
// later wins, a loss of a never-won level, a restart. Fire-and-forget; the
// analytics manager registers itself as this world service, and with none
// registered the events go nowhere.
#pragma once

#include <string_view>

class LevelAnalyticsEvents {
public:
    virtual ~LevelAnalyticsEvents() = default;
    // totalLevelLength: time in the battle as [d.]hh:mm:ss[.fffffff].
    virtual void LevelCompletedFirstTimeEvent(std::string_view levelName, int starsCollected,
                                              std::string_view totalLevelLength,
                                              int specialAttacksUsedAmount,
                                              int placeableItemsUsedAmount) = 0;
    virtual void LevelCompletedNotFirstTimeEvent(std::string_view levelName,
                                                 std::string_view totalLevelLength,
                                                 int specialAttacksUsedAmount,
                                                 int placeableItemsUsedAmount) = 0;
    virtual void LevelLostNotCompletedEvent(std::string_view levelName,
                                            int specialAttacksUsedAmount,
                                            int placeableItemsUsedAmount) = 0;
    virtual void LevelRestartedNotCompletedEvent(std::string_view levelName,
                                                 int specialAttacksUsedAmount,
                                                 int placeableItemsUsedAmount) = 0;
};
