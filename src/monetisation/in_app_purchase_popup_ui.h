// The shop popup, in the main menu and over a stopped battle: crystals for
// real money, battle items, special attacks and coins in one scrolled
// column, the day's three deals with a countdown to the next day, and the
// free-coins ad. Opening proves the device online and fetches the store's
// packages; the server date the check brings is CurrentDate, the only clock
// of the deals and the free-coin limit, so the device clock changes nothing.
// Lives on the popup's entity; the scene's popup slot opens and closes it.
#pragma once

#include "core/enums.h"
#include "monetisation/ad_manager.h"
#include "monetisation/shop_server_date.h"
#include "persistence/date_time.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/services/local_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Entity;
namespace ui {
class Button;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class CrystalProductUI;
class DailyCountdownUI;
class PopupAdWatchedUI;
class ToastUI;

class InAppPurchasePopupUI final : public engine::Component, public ShopServerDate {
public:
    enum class FocusContent : std::int32_t {
        Crystals = 0,
        PlaceableItems = 1,
        SpecialAttacks = 2,
        Coins = 3
    };

    // Payment pending: the store has the order and will settle it later.
    static constexpr int kPaymentPendingCode = engine::StoreError::kPaymentPending;
    // Real seconds between a failed check and the network-error panel.
    static constexpr float kNoInternetDelay = 1.0f;

    engine::Ref<engine::Entity> _shopContent;
    engine::Ref<engine::ui::RectTransform> _containerContent;
    engine::Ref<engine::Entity> _panelLoading;
    engine::Ref<engine::Entity> _panelNetworkError;
    engine::Ref<engine::Entity> _panelHandlingPurchase;
    engine::Ref<engine::ui::Button> _buttonEnterShopSpecialCurrency;
    engine::Ref<engine::ui::Button> _buttonEnterShopRegularCurrency;
    engine::Ref<DailyCountdownUI> _dailyCountdownUI;
    std::vector<engine::Ref<engine::Entity>> _dailyDeals;
    std::vector<engine::Ref<CrystalProductUI>> _crystalProductsUI;
    engine::Ref<engine::Entity> _popupPurchaseError;
    engine::Ref<engine::ui::Text> _textTitlePopupPurchaseError;
    engine::Ref<engine::ui::Text> _textErrorMessagePopupPurchaseError;
    float CrystalsContentOffsetY = 0.0f;
    float PlaceableItemsContentOffsetY = 0.0f;
    float SpecialAttacksContentOffsetY = 0.0f;
    float CoinsContentOffsetY = 0.0f;
    engine::Ref<engine::Entity> _freeCoinsAd;
    engine::Ref<ToastUI> _toast;
    engine::Ref<PopupAdWatchedUI> _popupWatchedAdUI;

    // The server date of the last successful check, universal time.
    DateTime CurrentDate;

    void OnEnable() override;
    void OnDisable() override;

    void FocusOnContent(FocusContent content);
    void FocusOnContent(int content);
    void ShowToastCantAfford(Enums::CurrencyType currencyType);
    void WatchAdFreeCoinsClicked();
    void NetworkErrorTryAgainClicked();
    void PopupAdWatchedClaimClicked();
    void PopupPurchaseErrorCloseClicked();

    DateTime ServerDate() const override { return CurrentDate; }

    // The shop's state for scripts and tests: "loading", "networkError",
    // "content", or "" while closed.
    std::string StateName() const;

private:
    void StartCheck();
    void CheckInternetConnectionCallback(const std::string& response, bool success);
    engine::Routine NoInternetWait();
    void OfferingsFetched(bool success);
    void PresentDailyDeals();
    void PresentCrystalPaywall();
    void PresentFreeCoins();
    void ShowToast(const char* table, const char* entry);
    void SetEnterShopButtonsInteractable(bool interactable);
    bool InBattle() const;

    bool _checkSucceeded = false;
    engine::SubscriptionSet _handlers;
};
