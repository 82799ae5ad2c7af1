/*
 * Turns game notifications into named events with parameters and passes them through one gate,
 * Record, which drops them unless the stored consent is 1. Awake settles which instance is the
 * live one and registers it under both event interfaces; Start then initializes the analytics
 * service, whose callback begins collection if consent is already there. Consent is not cached
 * here but read from the settings store at each check, so a change by OptIn or OptOut applies from
 * the next event. OnDestroy withdraws the pointer and the registrations.
 */
#include "analytics/analytics_manager.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/settings_store.h"

// Null before the first Awake and again after the holder is destroyed, so users have to check it.
AnalyticsManager* AnalyticsManager::Instance = nullptr;

namespace {

using Parameters = engine::AnalyticsParameters;

// Copies the view, so a parameter does not depend on how long the caller's buffer lives.
std::string S(std::string_view s) {
    return std::string(s);
}

}  // namespace

void AnalyticsManager::Awake() {
    // A duplicate returns before touching the services, so both registrations keep pointing at the
    // first instance.
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetEntity());
    GetWorld().SetService<AnalyticsEvents>(this);
    GetWorld().SetService<LevelAnalyticsEvents>(this);
}

void AnalyticsManager::Start() {
    // Should a duplicate still get its Start, it must not initialize the shared service a second
    // time.
    if (Instance != this) {
        return;
    }
    // The callback may run after this component is gone, so it holds a Ref and checks the result
    // of Get for null instead of capturing this.
    Service().Initialize(
        [self = engine::Ref<AnalyticsManager>(this)](bool ok, const std::string& error) {
            AnalyticsManager* manager = self.Get();
            if (!ok) {
                engine::Log().debug("Analytics: services did not start: {}", error);
                return;
            }
            // Consent is read when the callback runs, so a choice made while the service was
            // starting counts.
            if (manager != nullptr && manager->IsAnalyticsEnabled()) {
                manager->Service().StartDataCollection();
            }
        });
}

void AnalyticsManager::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; without this test it would clear the
    // surviving instance's pointer and services.
    if (Instance == this) {
        Instance = nullptr;
        // Another object may have been registered in the meantime, and its registration must stay.
        if (GetWorld().GetService<AnalyticsEvents>() == this) {
            GetWorld().SetService<AnalyticsEvents>(nullptr);
        }
        if (GetWorld().GetService<LevelAnalyticsEvents>() == this) {
            GetWorld().SetService<LevelAnalyticsEvents>(nullptr);
        }
    }
}

// A missing store, a missing key and any value other than 1 all count as no consent.
bool AnalyticsManager::IsAnalyticsEnabled() const {
    const auto* settings = GetWorld().GetService<engine::SettingsStore>();
    return settings != nullptr && settings->GetInt(Constants::AnalyticsEnabled, 0) == 1;
}

void AnalyticsManager::OptIn() {
    WriteConsent(1);
    Service().StartDataCollection();
}

void AnalyticsManager::OptOut() {
    // Stores 0 instead of removing the key, so OnAdsInitialized later sees a decision and does not
    // opt the player in again.
    WriteConsent(0);
    Service().StopDataCollection();
}

void AnalyticsManager::RequestDataDeletion() {
    // Consent is withdrawn first, so Record lets no new events through once deletion has been
    // requested.
    WriteConsent(0);
    Service().RequestDataDeletion();
}

void AnalyticsManager::OnAdsInitialized() {
    // The test is on the key's presence, not its value: a stored 0 blocks the opt-in just as a
    // stored 1 does. Once OptIn has written the key, further calls do nothing.
    const auto* settings = GetWorld().GetService<engine::SettingsStore>();
    // An unreadable settings file is no consent.
    if (settings != nullptr && !settings->HasKey(Constants::AnalyticsEnabled) &&
        !settings->Damaged()) {
        OptIn();
    }
}

void AnalyticsManager::LevelStartedEvent(std::string_view levelName, bool adWatched) {
    Record("levelStarted", Parameters{{"levelName", S(levelName)}, {"adWatched", adWatched}});
}

void AnalyticsManager::LevelCompletedFirstTimeEvent(std::string_view levelName, int starsCollected,
                                                    std::string_view totalLevelLength,
                                                    int specialAttacksUsedAmount,
                                                    int placeableItemsUsedAmount) {
    // The key is "specialAttackUsedAmount", unlike the C++ parameter's name, and is spelled the
    // same in all four level result events; change it in all of them or in none.
    Record("levelCompletedFirstTime",
           Parameters{{"levelName", S(levelName)},
                      {"starsCollected", starsCollected},
                      {"totalLevelLength", S(totalLevelLength)},
                      {"specialAttackUsedAmount", specialAttacksUsedAmount},
                      {"placeableItemsUsedAmount", placeableItemsUsedAmount}});
}

void AnalyticsManager::LevelCompletedNotFirstTimeEvent(std::string_view levelName,
                                                       std::string_view totalLevelLength,
                                                       int specialAttacksUsedAmount,
                                                       int placeableItemsUsedAmount) {
    Record("levelCompletedNotFirstTime",
           Parameters{{"levelName", S(levelName)},
                      {"totalLevelLength", S(totalLevelLength)},
                      {"specialAttackUsedAmount", specialAttacksUsedAmount},
                      {"placeableItemsUsedAmount", placeableItemsUsedAmount}});
}

void AnalyticsManager::LevelLostNotCompletedEvent(std::string_view levelName,
                                                  int specialAttacksUsedAmount,
                                                  int placeableItemsUsedAmount) {
    Record("levelLostNotCompleted",
           Parameters{{"levelName", S(levelName)},
                      {"specialAttackUsedAmount", specialAttacksUsedAmount},
                      {"placeableItemsUsedAmount", placeableItemsUsedAmount}});
}

void AnalyticsManager::LevelRestartedNotCompletedEvent(std::string_view levelName,
                                                       int specialAttacksUsedAmount,
                                                       int placeableItemsUsedAmount) {
    Record("levelRestartedNotCompleted",
           Parameters{{"levelName", S(levelName)},
                      {"specialAttackUsedAmount", specialAttacksUsedAmount},
                      {"placeableItemsUsedAmount", placeableItemsUsedAmount}});
}

void AnalyticsManager::UnitUpgradedEvent(std::string_view name, int level) {
    Record("unitUpgraded", Parameters{{"unitName", S(name)}, {"level", level}});
}

void AnalyticsManager::PurchaseMadeShopEvent(std::string_view itemName, int itemAmount, int price,
                                             Enums::CurrencyType currencyType, bool isDailyDeal) {
    // Record checks consent as well; testing here first avoids reading the balance and the scene
    // name for an event that would be dropped.
    if (!IsAnalyticsEnabled()) {
        return;
    }
    // Stays 0 when there is no game manager, and the reported total is then the price alone.
    int balance = 0;
    if (GameManager::Instance != nullptr) {
        switch (currencyType) {
            case Enums::CurrencyType::Special:
                balance = GameManager::Instance->SpecialCurrencyAmount();
                break;
            case Enums::CurrencyType::Regular:
                balance = GameManager::Instance->RegularCurrencyAmount();
                break;
        }
    }
    engine::World& world = GetWorld();
    // The balance was read after payment, so adding the price restores the earlier amount: a price
    // of 50 with 120 left reports 170.
    Record("purchaseMadeShop",
           Parameters{{"itemName", S(itemName)},
                      {"itemAmount", itemAmount},
                      {"Price", price},
                      {"customVirtualCurrencyType", S(Enums::Name(currencyType))},
                      {"totalVirtualCurrencyBeforePurchaseAmount", price + balance},
                      {"sceneName", world.Scenes().Name(world.Scenes().ActiveSceneIndex())},
                      {"isDailyDeal", isDailyDeal}});
}

void AnalyticsManager::StarRewardClaimedEvent(int starsRequired, bool adWatched) {
    Record("starRewardClaimed",
           Parameters{{"starsRequired", starsRequired}, {"adWatched", adWatched}});
}

void AnalyticsManager::TutorialStepCompletedEvent(int tutorialStepIndex, bool skipped) {
    Record("tutorialStepCompleted", Parameters{{"index", tutorialStepIndex}, {"skipped", skipped}});
}

void AnalyticsManager::SocialMediaClickedEvent(std::string_view name) {
    Record("socialMediaLinkedClicked", Parameters{{"socialMediaName", S(name)}});
}

// Each event method ends here, so this one test covers them all. The parameters are already built
// by then, even when the event is dropped.
void AnalyticsManager::Record(std::string_view eventName, const Parameters& parameters) {
    if (!IsAnalyticsEnabled()) {
        return;
    }
    Service().RecordEvent(eventName, parameters);
}

// Looked up through the world on each call, so no pointer to the service is kept here.
engine::LocalAnalyticsService& AnalyticsManager::Service() const {
    return engine::LocalAnalyticsService::Of(GetWorld());
}

void AnalyticsManager::WriteConsent(int value) const {
    auto* settings = GetWorld().GetService<engine::SettingsStore>();
    // With no store the choice is lost and IsAnalyticsEnabled keeps returning false, so Record
    // drops events even after OptIn.
    if (settings == nullptr) {
        engine::Log().error("Analytics: no settings store to keep the player's choice in");
        return;
    }
    settings->SetInt(Constants::AnalyticsEnabled, value);
}
