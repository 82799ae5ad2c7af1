/*
 * Hands out one random battle item per calendar day and offers an ad for more. OnEnable takes the
 * date from the hub and listens for ad results, and OnDisable stops listening. OpenClicked checks
 * the day, draws the reward, credits it, fills the opened view and saves. A watched ad comes back
 * through the ad manager's event, which closes this popup and opens the one for watched ads.
 */
#include "menus/popup_daily_reward_ui.h"

#include "core/game_manager.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "menus/game_manager_ui.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "monetisation/shop_texts.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/toast_ui.h"

#include <chrono>

using Sound = AudioManager::SoundUI::Sound;

namespace {

constexpr const char* kPrefix = "Daily reward: ";

void SetShown(const engine::Ref<engine::Entity>& entity, bool shown) {
    if (engine::Entity* e = entity.Get()) {
        e->SetActive(shown);
    }
}

// The reward carries only an index, and its type decides which list that index belongs to. A
// placeable item is looked up in PlaceableItems, any other type in SpecialAttacks. A negative
// index or one past the end gives null.
LevelProductData* RewardItem(const AdManager::Reward& reward) {
    const GameManager* game = GameManager::Instance;
    if (game == nullptr || reward.Index() < 0) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(reward.Index());
    if (reward.RewardType() == AdManager::RewardType::PlaceableItem) {
        return index < game->PlaceableItems.size() ? game->PlaceableItems[index] : nullptr;
    }
    return index < game->SpecialAttacks.size() ? game->SpecialAttacks[index] : nullptr;
}

}  // namespace

void PopupDailyRewardUI::Awake() {
    // The search includes inactive objects, so the hub is found even if it is switched off at that
    // moment.
    _gameManagerUI = GetWorld().FindFirst<GameManagerUI>(true);
}

void PopupDailyRewardUI::OnEnable() {
    if (const GameManagerUI* hub = Hub(); hub != nullptr && hub->CurrentDate()) {
        // The hub's time is cast to the tick unit DateTime works in. If the hub has no date, the
        // value from an earlier opening stays.
        CurrentDate =
            DateTime::FromUtc(std::chrono::time_point_cast<DateTime::Ticks>(*hub->CurrentDate()));
    }
    SetShown(_notOpened, true);
    SetShown(_opened, false);
    if (AdManager* ads = AdManager::Instance) {
        // Subscribed on each opening and cleared on each closing. Without the clearing, a second
        // opening would handle each ad event twice.
        _adHandlers.Add(ads->OnShowAdFailed.Subscribe([this] { AdManager_OnShowAdFailed(); }));
        _adHandlers.Add(ads->OnRewardedAdWatched.Subscribe(
            [this](const std::shared_ptr<AdManager::Reward>& reward) {
                AdManager_OnRewardedAdWatched(reward);
            }));
    }
}

void PopupDailyRewardUI::OnDisable() {
    _adHandlers.Clear();
    if (ToastUI* toast = _toast.Get(); toast != nullptr && toast->GetEntity().ActiveSelf()) {
        toast->GetEntity().SetActive(false);
    }
}

void PopupDailyRewardUI::OpenClicked() {
    SaveManager* saves = SaveManager::Instance;
    SaveManager::DailyRewardSaveData* record =
        saves != nullptr ? saves->TempSaveData.DailyRewardSaveData.get() : nullptr;
    // Without the server's date there is no day to claim the reward for, and
    // a reward claimed today is not handed out again.
    if (!CurrentDate || record == nullptr || AdManager::Instance == nullptr) {
        engine::Log().warn("{}no server date or save document; nothing is handed out", kPrefix);
        return;
    }
    // Calendar days are compared, not elapsed hours: a claim at 23:50 does not block one at 00:10
    // the next day.
    if (record->Claimed &&
        shop::CalendarDay(record->DateClaimed) == shop::CalendarDay(*CurrentDate)) {
        SetShown(_buttonDailyReward, false);
        return;
    }
    SetShown(_buttonDailyReward, false);
    const std::shared_ptr<AdManager::Reward> reward =
        AdManager::Instance->CalculateAdRewardRandomPlaceableItemOrSpecialAttack();
    LevelProductData* item = reward != nullptr ? RewardItem(*reward) : nullptr;
    if (item == nullptr) {
        engine::Log().error("{}the drawn reward names no battle item", kPrefix);
        return;
    }
    // Credited at once, before any ad is offered, so the item is the player's even if the ad is
    // declined.
    item->QuantityOwned += reward->Amount();
    for (const auto& image : {_imageRewardIcon, _imageRewardIconAd}) {
        if (engine::ui::Image* i = image.Get()) {
            i->SetSprite(std::string_view(item->Icon()));
        }
    }
    if (engine::ui::Text* amount = _textRewardAmount.Get()) {
        amount->SetText(std::to_string(reward->Amount()));
    }
    if (engine::ui::Text* offer = _textRewardAdAmount.Get()) {
        // The offer names the doubled total, not the extra part: a reward of 3 shows 6.
        offer->SetText(
            shop::Say(GetWorld(), "General", "getX", {{"amount", 2 * reward->Amount()}}));
    }
    SetShown(_notOpened, false);
    SetShown(_opened, true);
    shop::PlayUi(Sound::AdPopupWatched);
    // The date and the flag are set together before the save, because the check above needs both.
    // The item's new quantity is already in place by then too.
    record->DateClaimed = *CurrentDate;
    record->Claimed = true;
    saves->Save();
}

void PopupDailyRewardUI::WatchAdClicked() {
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowRewardedAds(AdManager::PlacementDailyReward);
    }
}

void PopupDailyRewardUI::AdManager_OnShowAdFailed() {
    shop::PlayUi(Sound::Click);
    if (ToastUI* toast = _toast.Get()) {
        toast->Show(shop::Say(GetWorld(), "GeneralPopups", "toastNetworkError"));
    }
}

void PopupDailyRewardUI::AdManager_OnRewardedAdWatched(
    const std::shared_ptr<AdManager::Reward>& reward) {
    // The event is not tied to one placement, so an ad watched for another offer has to be ignored
    // here.
    if (AdManager::Instance == nullptr ||
        AdManager::Instance->CurrentPlacement() != AdManager::PlacementDailyReward ||
        reward == nullptr) {
        return;
    }
    SetShown(_notOpened, false);
    SetShown(_opened, false);
    GameManagerUI* hub = Hub();
    if (hub != nullptr) {
        // The hub's current popup is closed before the next one is opened below, as the two take
        // turns in the same slot.
        hub->DisablePopup();
    }
    if (PopupAdWatchedUI* popup = _popupWatchedAdUI.Get()) {
        // Filled before it is shown, so it does not appear with old contents. This handler credits
        // nothing itself; it only passes the reward on.
        popup->SetupUI(*reward);
        if (hub != nullptr) {
            hub->EnablePopup(&popup->GetEntity());
        }
    }
}
