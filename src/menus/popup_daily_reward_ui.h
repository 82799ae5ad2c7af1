// The main menu's daily reward: once a universal-time day (by the server's
// calendar, never the device's) a gift box opens to one random battle item,
// and a watched ad doubles it. Lives on the popup's entity in the hub's
// popup slot; its clock is the server date the hub's connectivity check
// brought, read each time the popup opens.
#pragma once

#include "monetisation/ad_manager.h"
#include "persistence/date_time.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <memory>

namespace engine {
class Entity;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class GameManagerUI;
class PopupAdWatchedUI;
class ToastUI;

class PopupDailyRewardUI final : public engine::Component {
public:
    engine::Ref<engine::Entity> _notOpened;
    engine::Ref<engine::Entity> _opened;
    engine::Ref<engine::ui::Image> _imageRewardIcon;
    engine::Ref<engine::ui::Image> _imageRewardIconAd;
    engine::Ref<engine::ui::Text> _textRewardAmount;
    engine::Ref<engine::ui::Text> _textRewardAdAmount;
    engine::Ref<engine::Entity> _buttonDailyReward;
    engine::Ref<ToastUI> _toast;
    engine::Ref<PopupAdWatchedUI> _popupWatchedAdUI;

    // The server's date, universal time; unset until the hub's check answered.
    std::optional<DateTime> CurrentDate;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OpenClicked();
    void WatchAdClicked();
    void AdManager_OnShowAdFailed();
    void AdManager_OnRewardedAdWatched(const std::shared_ptr<AdManager::Reward>& reward);

private:
    GameManagerUI* Hub() const { return _gameManagerUI.Get(); }

    engine::Ref<GameManagerUI> _gameManagerUI;
    engine::SubscriptionSet _adHandlers;
};
