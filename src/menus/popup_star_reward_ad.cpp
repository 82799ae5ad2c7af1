/*
 * Shows one milestone's reward in its plain and ad versions and carries the player's choice
 * through. SetUI keeps a copy of the milestone, which both the plain claim and the ad path hand
 * back to the StarRewardManager to identify it. The ad path has two steps: WatchAdClicked only
 * asks for the ad, and the outcome arrives through the ad manager's events, subscribed to while
 * the component is enabled.
 */
#include "menus/popup_star_reward_ad.h"

#include "menus/game_manager_ui.h"
#include "menus/level_screen_parts.h"
#include "menus/star_reward_manager.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "platform/localization/localized_string.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/toast_ui.h"

#include <string>

void PopupStarRewardAd::Awake() {
    _gameManagerUI = GetWorld().FindFirst<GameManagerUI>(true);
    _starRewardManager = GetWorld().FindFirst<StarRewardManager>(true);
}

// Both handlers capture this, so OnDisable has to drop the subscriptions.
void PopupStarRewardAd::OnEnable() {
    if (AdManager* ads = AdManager::Instance) {
        _rewardedAdWatched = ads->OnRewardedAdWatched.Subscribe(
            [this](std::shared_ptr<AdManager::Reward> reward) { OnRewardedAdWatched(reward); });
        _showAdFailed = ads->OnShowAdFailed.Subscribe([this] { OnShowAdFailed(); });
    }
}

void PopupStarRewardAd::OnDisable() {
    _rewardedAdWatched.Reset();
    _showAdFailed.Reset();
}

void PopupStarRewardAd::SetUI(const GameManager::StarRewardData& data,
                              const engine::ui::UiSprite* icon) {
    _starReward = data;
    // Fallback figure for the offer, 50 giving 100; when the ad manager works out a reward, its
    // amount is shown instead.
    int doubled = 2 * data.RewardAmount;
    if (AdManager* ads = AdManager::Instance) {
        if (const std::shared_ptr<AdManager::Reward> reward = ads->CalculateAdStarReward(data)) {
            doubled = reward->Amount();
        }
    }
    for (const auto* image : {&_imageRewardIcon, &_imageRewardIconAd}) {
        if (engine::ui::Image* i = image->Get()) {
            i->SetSprite(icon);
        }
    }
    level_screen::SetText(_textRewardAmount, std::to_string(data.RewardAmount));
    const auto* localization = GetWorld().GetService<engine::Localization>();
    const engine::LocalizedString offer("General", "getX", {{"amount", doubled}});
    level_screen::SetText(_textRewardAmountAd,
                          localization != nullptr ? offer.Resolve(*localization) : "");
}

void PopupStarRewardAd::WatchAdClicked() {
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowRewardedAds(AdManager::PlacementStarReward);
    } else {
        // Without an ad manager no failure event could arrive, so the handler is called directly.
        OnShowAdFailed();
    }
}

void PopupStarRewardAd::ClaimClicked() {
    // The claim passes the copy kept by SetUI, so SetUI must have run for this milestone first.
    if (StarRewardManager* manager = _starRewardManager.Get()) {
        manager->ButtonStarRewardClaimClicked(_starReward);
    }
    if (GameManagerUI* hub = _gameManagerUI.Get()) {
        hub->DisablePopup();
    }
}

void PopupStarRewardAd::OnRewardedAdWatched(const std::shared_ptr<AdManager::Reward>& reward) {
    // Only the ad this popup asked for pays its milestone.
    const AdManager* ads = AdManager::Instance;
    // The level popup listens to the same event, so the placement decides whose ad it was.
    if (ads == nullptr || ads->CurrentPlacement() != AdManager::PlacementStarReward) {
        return;
    }
    if (StarRewardManager* manager = _starRewardManager.Get()) {
        manager->StarRewardClaimedAdWatched(_starReward);
    }
    GameManagerUI* hub = _gameManagerUI.Get();
    // This popup closes before the result popup opens; in the other order the hub's close would
    // come after the new popup was up.
    if (hub != nullptr) {
        hub->DisablePopup();
    }
    if (PopupAdWatchedUI* watched = _popupWatchedAdUI.Get()) {
        if (reward != nullptr) {
            watched->SetupUI(*reward);
        }
        if (hub != nullptr) {
            hub->EnablePopup(&watched->GetEntity());
        }
    }
}

void PopupStarRewardAd::OnShowAdFailed() {
    // The sound plays even when there is no toast to show; without localization the toast comes up
    // with empty text.
    level_screen::PlaySound(AudioManager::SoundUI::Sound::Click);
    ToastUI* toast = _toast.Get();
    if (toast == nullptr) {
        return;
    }
    const auto* localization = GetWorld().GetService<engine::Localization>();
    toast->Show(localization != nullptr
                    ? localization->GetString("GeneralPopups", "toastNetworkError")
                    : std::string());
}
