#include "monetisation/analytics_consent.h"

#include "analytics/analytics_manager.h"
#include "core/constants.h"
#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "platform/storage/settings_store.h"

bool OptInOnFirstConsent(engine::World& world) {
    auto* settings = world.GetService<engine::SettingsStore>();
    if (settings == nullptr) {
        engine::Log().error("Ad Manager: no settings store to read the analytics consent");
        return false;
    }
    if (settings->HasKey(Constants::AnalyticsEnabled)) {
        return false;
    }
    if (settings->Damaged()) {
        // The stored answer is unknown, not absent: fail closed and leave the
        // choice to the player (the settings' analytics box).
        engine::Log().warn(
            "Ad Manager: the settings did not read; analytics stays off until the "
            "player agrees again");
        settings->SetInt(Constants::AnalyticsEnabled, 0);
        return false;
    }
    if (AnalyticsManager::Instance != nullptr) {
        // The analytics manager answers the ad network's first start-up
        // itself: it writes the consent and starts collecting.
        AnalyticsManager::Instance->OnAdsInitialized();
    } else {
        settings->SetInt(Constants::AnalyticsEnabled, 1);
    }
    return true;
}
