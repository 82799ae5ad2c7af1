// The popup of a reached star milestone: the reward to claim as it is, or
// twice the amount after a rewarded ad of the "starReward" placement. The ad
// pays the doubled reward itself; the popup then records the claim, closes
// and shows what the ad paid. With no ad to show it tells the player and
// stays open. Lives on the popup's entity, opened by the star reward manager.
#pragma once

#include "core/game_manager.h"
#include "monetisation/ad_manager.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <memory>

namespace engine::ui {
class Image;
class Text;
struct UiSprite;
}  // namespace engine::ui

class GameManagerUI;
class PopupAdWatchedUI;
class StarRewardManager;
class ToastUI;

class PopupStarRewardAd final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageRewardIcon;
    engine::Ref<engine::ui::Text> _textRewardAmount;
    engine::Ref<engine::ui::Image> _imageRewardIconAd;
    engine::Ref<engine::ui::Text> _textRewardAmountAd;
    engine::Ref<ToastUI> _toast;
    engine::Ref<PopupAdWatchedUI> _popupWatchedAdUI;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetUI(const GameManager::StarRewardData& data, const engine::ui::UiSprite* icon);
    void WatchAdClicked();
    // Claims the plain reward and closes the popup.
    void ClaimClicked();

    const GameManager::StarRewardData& StarReward() const { return _starReward; }

private:
    void OnRewardedAdWatched(const std::shared_ptr<AdManager::Reward>& reward);
    void OnShowAdFailed();

    engine::Ref<GameManagerUI> _gameManagerUI;
    engine::Ref<StarRewardManager> _starRewardManager;
    GameManager::StarRewardData _starReward;
    engine::Subscription _rewardedAdWatched;
    engine::Subscription _showAdFailed;
};
