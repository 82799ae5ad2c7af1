// Reports the game's custom analytics events (levels, tutorial steps,
// upgrades, shop purchases, star rewards, social links) to the analytics
// service, and only while the player consents: "AnalyticsEnabled" = 1 in
// the settings store (absent or 0 sends nothing). Senders call the event
// operations as fire-and-forget notifications; content records reach it as
// the world's AnalyticsEvents service, the battle as LevelAnalyticsEvents. A manager singleton kept
// across scenes; a later duplicate destroys its own entity.
#pragma once

#include "core/analytics_events.h"
#include "core/enums.h"
#include "core/level_analytics_events.h"
#include "platform/runtime/component.h"
#include "platform/services/local_analytics.h"

#include <string>
#include <string_view>

class AnalyticsManager final : public engine::Component,
                               public AnalyticsEvents,
                               public LevelAnalyticsEvents {
public:
    static AnalyticsManager* Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsAnalyticsEnabled() const;
    void OptIn();
    void OptOut();
    void RequestDataDeletion();
    // The ad network's first successful start-up asks for consent once: a
    // player who never decided is opted in, one who opted out stays out.
    void OnAdsInitialized();

    void LevelStartedEvent(std::string_view levelName, bool adWatched);
    // The battle's level events (LevelAnalyticsEvents, a world service).
    void LevelCompletedFirstTimeEvent(std::string_view levelName, int starsCollected,
                                      std::string_view totalLevelLength,
                                      int specialAttacksUsedAmount,
                                      int placeableItemsUsedAmount) override;
    void LevelCompletedNotFirstTimeEvent(std::string_view levelName,
                                         std::string_view totalLevelLength,
                                         int specialAttacksUsedAmount,
                                         int placeableItemsUsedAmount) override;
    void LevelLostNotCompletedEvent(std::string_view levelName, int specialAttacksUsedAmount,
                                    int placeableItemsUsedAmount) override;
    void LevelRestartedNotCompletedEvent(std::string_view levelName, int specialAttacksUsedAmount,
                                         int placeableItemsUsedAmount) override;
    void UnitUpgradedEvent(std::string_view name, int level) override;
    // Call after the price was paid: the balance before is price + balance now.
    void PurchaseMadeShopEvent(std::string_view itemName, int itemAmount, int price,
                               Enums::CurrencyType currencyType, bool isDailyDeal) override;
    void StarRewardClaimedEvent(int starsRequired, bool adWatched);
    void TutorialStepCompletedEvent(int tutorialStepIndex, bool skipped);
    void SocialMediaClickedEvent(std::string_view name);

private:
    void Record(std::string_view eventName, const engine::AnalyticsParameters& parameters);
    engine::LocalAnalyticsService& Service() const;
    void WriteConsent(int value) const;
};
