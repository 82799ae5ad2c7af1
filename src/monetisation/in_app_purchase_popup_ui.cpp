/*
 * Takes the shop popup from opening to closing. OnEnable subscribes to the purchases listener and
 * the ad manager, then StartCheck shows the loading panel and asks for the server date. That date
 * starts the package fetch, whose answer reaches OfferingsFetched and fills the content; a failure
 * at either step leads to the network-error panel, where the player can start again.
 * _checkSucceeded ties the steps together: a fetch answer counts once the date of this opening is
 * in. OnDisable drops the subscriptions, stops the routines and hides the panels, so the next
 * opening starts afresh.
 */
#include "monetisation/in_app_purchase_popup_ui.h"

#include "core/game_manager.h"
#include "monetisation/popup_ad_watched_ui.h"
#include "monetisation/purchases_listener.h"
#include "monetisation/shop_texts.h"
#include "monetisation/shop_tiles.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/toast_ui.h"
#include "presentation/utility_extensions.h"

using Sound = AudioManager::SoundUI::Sound;

namespace {

constexpr const char* kPrefix = "Shop: ";
// Free-coin ads a player may watch a day.
constexpr int kFreeCoinAdsPerDay = 10;

// A reference that resolves to no entity is skipped, so callers need not check which parts of the
// popup are wired.
void SetShown(const engine::Ref<engine::Entity>& entity, bool shown) {
    if (engine::Entity* e = entity.Get()) {
        e->SetActive(shown);
    }
}

// Tests the entity's own active flag and ignores its parents; StateName checks the hierarchy
// separately.
bool Shown(const engine::Ref<engine::Entity>& entity) {
    const engine::Entity* e = entity.Get();
    return e != nullptr && e->ActiveSelf();
}

}  // namespace

// The subscriptions come before StartCheck so that its answers find a handler. A listener or ad
// manager that does not exist yet is not picked up until the popup is enabled again.
void InAppPurchasePopupUI::OnEnable() {
    if (PurchasesListener* listener = PurchasesListener::Instance) {
        _handlers.Add(
            listener->OnOfferingsFetched.Subscribe([this](bool ok) { OfferingsFetched(ok); }));
        // The waiting panel goes up here and comes down on either OnPurchaseFailed or
        // OnPurchaseCompleted, so each purchase started must end in one of the two.
        _handlers.Add(listener->OnPurchaseStarted.Subscribe(
            [this] { SetShown(_panelHandlingPurchase, true); }));
        _handlers.Add(listener->OnPurchaseFailed.Subscribe([this](const engine::StoreError& e) {
            SetShown(_panelHandlingPurchase, false);
            shop::PlayUi(Sound::Failure);
            const engine::World& world = GetWorld();
            std::string title;
            std::string message;
            // A pending payment arrives through the failure event as well, but gets its own title
            // and message, so the player is not told that the order went wrong.
            if (e.code == kPaymentPendingCode) {
                title = shop::Say(world, "Shop", "paymentPending");
                message = shop::Say(world, "Shop", "paymentPendingMessage");
                engine::Log().debug("{}{}", kPrefix, title);
            } else {
                title = shop::Say(world, "General", "error");
                message = shop::Say(world, "General", "somethingWentWrong");
            }
            if (engine::ui::Text* t = _textTitlePopupPurchaseError.Get()) {
                t->SetText(title);
            }
            if (engine::ui::Text* t = _textErrorMessagePopupPurchaseError.Get()) {
                t->SetText(message);
            }
            SetShown(_popupPurchaseError, true);
        }));
        _handlers.Add(listener->OnPurchaseCompleted.Subscribe(
            [this] { SetShown(_panelHandlingPurchase, false); }));
    }
    if (AdManager* ads = AdManager::Instance) {
        _handlers.Add(ads->OnShowAdFailed.Subscribe([this] {
            shop::PlayUi(Sound::Click);
            ShowToast("GeneralPopups", "toastNetworkError");
        }));
        _handlers.Add(ads->OnRewardedAdWatched.Subscribe(
            [this](const std::shared_ptr<AdManager::Reward>& reward) {
                if (PopupAdWatchedUI* popup = _popupWatchedAdUI.Get(); popup && reward) {
                    popup->SetupUI(*reward);
                    popup->GetEntity().SetActive(true);
                }
                const std::string& placement = AdManager::Instance->CurrentPlacement();
                const auto* saves = SaveManager::Instance;
                // Other rewarded ads raise the same event, so the placement tells whether this one
                // belongs to the free-coins offer. The offer disappears as soon as the count has
                // reached the limit: it stays at 9 and goes at 10.
                if ((placement == AdManager::PlacementFreeCoinsMenu ||
                     placement == AdManager::PlacementFreeCoinsLevel) &&
                    saves != nullptr && saves->TempSaveData.FreeCoinsSaveData &&
                    saves->TempSaveData.FreeCoinsSaveData->AdsWatched >= kFreeCoinAdsPerDay) {
                    SetShown(_freeCoinsAd, false);
                }
            }));
    }
    // Outside a battle the buttons that lead into the shop are locked while it is open; OnDisable
    // unlocks them.
    if (!InBattle()) {
        SetEnterShopButtonsInteractable(false);
    }
    StartCheck();
}

void InAppPurchasePopupUI::OnDisable() {
    _handlers.Clear();
    // Ends a check or an error delay still under way, which could otherwise bring up a panel after
    // the popup has closed.
    StopAllRoutines();
    _checkSucceeded = false;
    SetShown(_shopContent, false);
    SetShown(_panelNetworkError, false);
    SetShown(_panelLoading, false);
    SetShown(_panelHandlingPurchase, false);
    SetShown(_popupPurchaseError, false);
    for (const auto& day : _dailyDeals) {
        SetShown(day, false);
    }
    if (!InBattle()) {
        SetEnterShopButtonsInteractable(true);
    }
    // Undoes the offset FocusOnContent set, so a section chosen for one opening does not carry
    // over to the next.
    if (engine::ui::RectTransform* content = _containerContent.Get()) {
        content->SetAnchoredPosition({0.0f, 0.0f});
    }
    if (ToastUI* toast = _toast.Get(); toast != nullptr && toast->GetEntity().ActiveSelf()) {
        toast->GetEntity().SetActive(false);
    }
}

void InAppPurchasePopupUI::StartCheck() {
    // Cleared before the new check begins, so offerings that arrive ahead of its date are ignored
    // by OfferingsFetched.
    _checkSucceeded = false;
    SetShown(_panelLoading, true);
    StartRoutine(UtilityExtensions(GetWorld())
                     .CheckInternetConnection([this](const std::string& response, bool success) {
                         CheckInternetConnectionCallback(response, success);
                     }));
}

void InAppPurchasePopupUI::CheckInternetConnectionCallback(const std::string& response,
                                                           bool success) {
    if (!success) {
        engine::Log().debug("{}offline: {}", kPrefix, response);
        StartRoutine(NoInternetWait());
        return;
    }
    const auto date = UtilityExtensions::TrustedServerDate(response);
    // A reply without a usable date counts as being offline. Going on would present the deals and
    // the free-coin limit with the date of an earlier check.
    if (!date) {
        StartRoutine(NoInternetWait());
        return;
    }
    CurrentDate = DateTime::FromUtc(std::chrono::time_point_cast<DateTime::Ticks>(*date));
    // Must be set before FetchOfferings: without a store the listener raises its answer inside
    // that call, and OfferingsFetched would drop it if the flag were still false.
    _checkSucceeded = true;
    if (PurchasesListener* listener = PurchasesListener::Instance) {
        listener->FetchOfferings();
    } else {
        OfferingsFetched(false);
    }
}

engine::Routine InAppPurchasePopupUI::NoInternetWait() {
    // Real time, because over a stopped battle scaled time stands still and the error panel would
    // not appear. The loading panel stays up during the wait.
    co_await engine::WaitRealSeconds{kNoInternetDelay};
    SetShown(_panelLoading, false);
    SetShown(_panelNetworkError, true);
}

void InAppPurchasePopupUI::OfferingsFetched(bool success) {
    // An answer to someone else's fetch before this opening has its date
    // would show the deals of a stale day.
    if (!_checkSucceeded) {
        return;
    }
    // Loading ends on success and failure alike; just one of the content and the error panel
    // follows.
    SetShown(_panelLoading, false);
    if (!success) {
        SetShown(_panelNetworkError, true);
        return;
    }
    SetShown(_shopContent, true);
    PresentDailyDeals();
    PresentCrystalPaywall();
    PresentFreeCoins();
}

void InAppPurchasePopupUI::PresentDailyDeals() {
    if (DailyCountdownUI* countdown = _dailyCountdownUI.Get()) {
        countdown->SetTimer(CurrentDate);
    }
    if (SaveManager* saves = SaveManager::Instance;
        saves != nullptr && saves->TempSaveData.DailyDealSaveData) {
        SaveManager::DailyDealSaveData& deals = *saves->TempSaveData.DailyDealSaveData;
        // Any other calendar day, earlier or later, makes the three deals available again.
        // DatePurchased is left alone, so while it names another day each presentation clears the
        // flags anew; code that sets a flag has to move the date too, or the purchase is forgotten
        // at the next opening.
        if (shop::CalendarDay(CurrentDate) != shop::CalendarDay(deals.DatePurchased)) {
            deals.PurchasedIndex = std::vector<bool>(3, false);
        }
    }
    // Also keeps the modulo below from dividing by zero.
    if (_dailyDeals.empty()) {
        return;
    }
    const std::int64_t days = shop::DaysSinceDealEpoch(CurrentDate);
    const std::int64_t count = static_cast<std::int64_t>(_dailyDeals.size());
    // The deals rotate by day number. The second modulo keeps the index in range for dates before
    // the epoch, where % gives a negative result: with 3 deals, day 7 gives 1, and day -1 gives
    // -1, then 2.
    const std::int64_t today = ((days % count) + count) % count;
    // All are hidden first, so a deal left showing from an earlier check does not stay beside
    // today's.
    for (std::size_t i = 0; i < _dailyDeals.size(); ++i) {
        SetShown(_dailyDeals[i], false);
    }
    SetShown(_dailyDeals[static_cast<std::size_t>(today)], true);
}

void InAppPurchasePopupUI::PresentCrystalPaywall() {
    const PurchasesListener* listener = PurchasesListener::Instance;
    if (listener == nullptr) {
        return;
    }
    const auto& packages = listener->Packages();
    // Packages and tiles are matched by position alone, so the tiles must be wired in the store's
    // order. With 5 packages and 4 tiles, the first four get prices and the fifth is logged; tiles
    // beyond the last package are left untouched.
    for (std::size_t i = 0; i < packages.size(); ++i) {
        if (i >= _crystalProductsUI.size()) {
            engine::Log().error("{}more store packages than crystal tiles", kPrefix);
            break;
        }
        if (CrystalProductUI* tile = _crystalProductsUI[i].Get()) {
            tile->Setup(packages[i].product.priceString);
        }
    }
}

void InAppPurchasePopupUI::PresentFreeCoins() {
    SaveManager* saves = SaveManager::Instance;
    // Without a save there is no count to hold the daily limit against, so the ad is not offered.
    if (saves == nullptr || !saves->TempSaveData.FreeCoinsSaveData) {
        SetShown(_freeCoinsAd, false);
        return;
    }
    SaveManager::FreeCoinsSaveData& freeCoins = *saves->TempSaveData.FreeCoinsSaveData;
    // The count starts again on another calendar day, before it is compared with the limit.
    // DateWatched is not changed here, so the reset repeats until that date moves on.
    if (shop::CalendarDay(CurrentDate) != shop::CalendarDay(freeCoins.DateWatched)) {
        freeCoins.AdsWatched = 0;
    }
    SetShown(_freeCoinsAd, freeCoins.AdsWatched < kFreeCoinAdsPerDay);
}

void InAppPurchasePopupUI::FocusOnContent(FocusContent content) {
    float offset = 0.0f;
    switch (content) {
        case FocusContent::Crystals:
            offset = CrystalsContentOffsetY;
            break;
        case FocusContent::PlaceableItems:
            offset = PlaceableItemsContentOffsetY;
            break;
        case FocusContent::SpecialAttacks:
            offset = SpecialAttacksContentOffsetY;
            break;
        case FocusContent::Coins:
            offset = CoinsContentOffsetY;
            break;
        default:
            // An unknown section leaves the column where it is.
            return;
    }
    if (engine::ui::RectTransform* rect = _containerContent.Get()) {
        rect->SetAnchoredPosition({0.0f, offset});
    }
}

void InAppPurchasePopupUI::FocusOnContent(int content) {
    // The number is checked before the cast so that -1 or 4 is ignored and does not become an enum
    // value with no name.
    if (content >= 0 && content <= 3) {
        FocusOnContent(static_cast<FocusContent>(content));
    }
}

void InAppPurchasePopupUI::ShowToastCantAfford(Enums::CurrencyType currencyType) {
    shop::PlayUi(Sound::Failure);
    ShowToast("GeneralPopups", currencyType == Enums::CurrencyType::Special
                                   ? "toastNotEnoughCrystals"
                                   : "toastNotEnoughCoins");
}

void InAppPurchasePopupUI::WatchAdFreeCoinsClicked() {
    if (AdManager* ads = AdManager::Instance) {
        // The placement chosen here is what the OnRewardedAdWatched handler later compares, so a
        // new free-coins placement has to be added in both places.
        ads->ShowRewardedAds(GetWorld().Scenes().ActiveSceneIndex() == GameManager::kMainMenuScene
                                 ? AdManager::PlacementFreeCoinsMenu
                                 : AdManager::PlacementFreeCoinsLevel);
    }
}

void InAppPurchasePopupUI::NetworkErrorTryAgainClicked() {
    SetShown(_panelNetworkError, false);
    // A delay left from the previous attempt would otherwise put the error panel over the new
    // check.
    StopAllRoutines();
    StartCheck();
}

void InAppPurchasePopupUI::PopupAdWatchedClaimClicked() {
    if (PopupAdWatchedUI* popup = _popupWatchedAdUI.Get()) {
        popup->GetEntity().SetActive(false);
    }
}

void InAppPurchasePopupUI::PopupPurchaseErrorCloseClicked() {
    SetShown(_popupPurchaseError, false);
}

std::string InAppPurchasePopupUI::StateName() const {
    if (!GetEntity().ActiveInHierarchy()) {
        return "";
    }
    // Content is tested before the error panel, so it wins if both are active. "loading" is what
    // remains, which includes the delay before the error panel appears.
    if (Shown(_shopContent)) {
        return "content";
    }
    if (Shown(_panelNetworkError)) {
        return "networkError";
    }
    return "loading";
}

void InAppPurchasePopupUI::ShowToast(const char* table, const char* entry) {
    if (ToastUI* toast = _toast.Get()) {
        toast->Show(shop::Say(GetWorld(), table, entry));
    }
}

void InAppPurchasePopupUI::SetEnterShopButtonsInteractable(bool interactable) {
    for (const auto& button : {_buttonEnterShopSpecialCurrency, _buttonEnterShopRegularCurrency}) {
        if (engine::ui::Button* b = button.Get()) {
            b->SetInteractable(interactable);
        }
    }
}

bool InAppPurchasePopupUI::InBattle() const {
    return GetWorld().Scenes().ActiveSceneIndex() == GameManager::kBattleScene;
}
