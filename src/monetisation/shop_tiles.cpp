/*
 * Runs the shop's product tiles and the countdown beside them. A tile writes its texts when it is
 * enabled or set up, and a press checks the currency before it changes anything, then charges,
 * hands out the goods and plays a sound; crystal tiles instead pass the chosen package to
 * PurchasesListener. Daily deals also share one list of bought slots in the save data, which
 * decides whether a deal can still be bought. The countdown is separate: SetTimer starts it and
 * Update runs it down.
 */
#include "monetisation/shop_tiles.h"

#include "core/game_manager.h"
#include "core/iap_product_data.h"
#include "core/level_product_data.h"
#include "monetisation/in_app_purchase_popup_ui.h"
#include "monetisation/purchases_listener.h"
#include "monetisation/shop_texts.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>

using Sound = AudioManager::SoundUI::Sound;

namespace {

void Write(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) {
        t->SetText(value);
    }
}

// The shop popup the tile sits in: its nearest ancestor, else the first
// active one in the scene.
InAppPurchasePopupUI* FindShop(engine::Component& tile) {
    if (auto* shop = tile.GetEntity().GetComponentInParent<InAppPurchasePopupUI>(true)) {
        return shop;
    }
    return tile.GetWorld().FindFirst<InAppPurchasePopupUI>();
}

// Null when there is no save manager or it holds no deal data; callers then treat the deal as not
// bought or ignore the press. The pointer reaches into the save manager's own data, so writes
// through it are what Save later stores.
SaveManager::DailyDealSaveData* DailyDeals() {
    SaveManager* saves = SaveManager::Instance;
    return saves != nullptr ? saves->TempSaveData.DailyDealSaveData.get() : nullptr;
}

void ShowIcon(const ProductTileTexts& tile, const LevelProductData* product) {
    if (engine::ui::Image* icon = tile._icon.Get(); icon != nullptr && product != nullptr) {
        icon->SetSprite(std::string_view(product->Icon()));
    }
}

}  // namespace

// --- battle item --------------------------------------------------------------

void LevelProductUI::Awake() {
    // Looked up once and kept. It can be null when the scene has no shop, which is why the toast
    // calls test it.
    _inAppPurchasePopupUI = FindShop(*this);
}

void LevelProductUI::OnEnable() {
    // _data must be set before the tile is enabled; otherwise the tile subscribes to nothing and
    // its texts stay as they were.
    if (_data == nullptr) {
        return;
    }
    // ButtonClicked does not rewrite the owned count itself; it relies on this event. The count
    // also follows purchases of the same item made through another tile.
    _purchased = _data->OnPurchased.Subscribe([this] { RefreshOwned(); });
    ShowIcon(*this, _data);
    Write(_textQuantity, std::to_string(_data->Quantity()));
    RefreshOwned();
    Write(_textPrice, shop::PriceText(_data->Price(), _data->CurrencyType()));
}

void LevelProductUI::OnDisable() {
    // The handler captures this tile, so it is dropped while the tile is disabled; OnEnable
    // subscribes again and rereads the count, which covers changes made in between.
    _purchased.Reset();
}

void LevelProductUI::ButtonClicked() {
    GameManager* game = GameManager::Instance;
    if (_data == nullptr || game == nullptr) {
        return;
    }
    if (!game->CanAfford(_data->Price(), _data->CurrencyType())) {
        if (_inAppPurchasePopupUI != nullptr) {
            _inAppPurchasePopupUI->ShowToastCantAfford(_data->CurrencyType());
        }
        return;
    }
    game->Buy(_data->Price(), _data->CurrencyType());
    // The leading false marks a normal shop purchase; the daily deal tile passes true with its own
    // price and quantity.
    _data->Buy(false, _data->CurrencyType(), _data->Price(), _data->Quantity());
    shop::PlayUi(Sound::Shop);
}

void LevelProductUI::RefreshOwned() {
    if (_data != nullptr) {
        Write(_textQuantityOwned, shop::OwnedText(GetWorld(), _data->QuantityOwned));
    }
}

// --- daily deal ---------------------------------------------------------------

void DailyDealLevelProductUI::Awake() {
    _inAppPurchasePopupUI = FindShop(*this);
}

void DailyDealLevelProductUI::OnEnable() {
    if (_data == nullptr) {
        return;
    }
    _purchased = _data->OnPurchased.Subscribe([this] { RefreshOwned(); });
    ShowIcon(*this, _data);
    // A bought deal shows the purchased text in place of its price and no quantity, also when the
    // shop is reopened.
    if (Purchased()) {
        ShowPurchased();
    } else {
        Write(_textQuantity, std::to_string(_quantity));
        Write(_textPrice, shop::PriceText(_price, _currencyType));
    }
    RefreshOwned();
}

void DailyDealLevelProductUI::OnDisable() {
    _purchased.Reset();
}

// A missing save, a list not yet created and a slot outside the list all count as not bought.
bool DailyDealLevelProductUI::Purchased() const {
    const SaveManager::DailyDealSaveData* deals = DailyDeals();
    if (deals == nullptr || !deals->PurchasedIndex || _purchasedIndex < 0 ||
        _purchasedIndex >= static_cast<int>(deals->PurchasedIndex->size())) {
        return false;
    }
    return (*deals->PurchasedIndex)[static_cast<std::size_t>(_purchasedIndex)];
}

// index is the slot this press marks as bought, while Purchased reads _purchasedIndex. The two
// must be the same slot for the tile to change to its purchased state and refuse a second press.
void DailyDealLevelProductUI::ButtonClicked(int index) {
    GameManager* game = GameManager::Instance;
    SaveManager::DailyDealSaveData* deals = DailyDeals();
    if (_data == nullptr || game == nullptr || deals == nullptr) {
        return;
    }
    if (Purchased()) {
        shop::PlayUi(Sound::Failure);
    } else if (game->CanAfford(_price, _currencyType)) {
        game->Buy(_price, _currencyType);
        _data->Buy(true, _currencyType, _price, _quantity);
        // The date comes from the shop popup, not from the device clock; without a popup the
        // stored date is left as it was.
        if (_inAppPurchasePopupUI != nullptr) {
            deals->DatePurchased = _inAppPurchasePopupUI->CurrentDate;
        }
        // The list is created at the first purchase with three open slots, matching the 0 to 2
        // range of _purchasedIndex.
        if (!deals->PurchasedIndex) {
            deals->PurchasedIndex = std::vector<bool>(3, false);
        }
        if (index >= 0 && index < static_cast<int>(deals->PurchasedIndex->size())) {
            (*deals->PurchasedIndex)[static_cast<std::size_t>(index)] = true;
        }
        // Saved only after the date and the slot are written, so the stored document holds the
        // purchase together with its mark.
        if (SaveManager::Instance != nullptr) {
            SaveManager::Instance->Save();
        }
        RefreshOwned();
        shop::PlayUi(Sound::Shop);
    } else if (_inAppPurchasePopupUI != nullptr) {
        _inAppPurchasePopupUI->ShowToastCantAfford(_currencyType);
    }
    // Asked again because the purchase above may just have set the slot. After a refused press on
    // a bought deal it simply writes the same texts again.
    if (Purchased()) {
        ShowPurchased();
        RefreshOwned();
    }
}

void DailyDealLevelProductUI::RefreshOwned() {
    if (_data != nullptr) {
        Write(_textQuantityOwned, shop::OwnedText(GetWorld(), _data->QuantityOwned));
    }
}

void DailyDealLevelProductUI::ShowPurchased() {
    Write(_textQuantity, "");
    Write(_textPrice, shop::Say(GetWorld(), "Shop", "purchased"));
}

// --- crystals -----------------------------------------------------------------

void CrystalProductUI::Setup(const std::string& priceString) {
    if (_data != nullptr) {
        Write(_textQuantity, std::to_string(_data->Quantity()));
        if (engine::ui::Image* icon = _spriteIcon.Get()) {
            icon->SetSprite(std::string_view(_data->Icon()));
        }
    }
    // Written even without product data, since the price comes from the caller.
    Write(_textPrice, priceString);
}

void CrystalProductUI::ButtonClicked(int index) {
    PurchasesListener* listener = PurchasesListener::Instance;
    // index is a position in the listener's package list: with three packages 0 to 2 pass and 3 is
    // logged and ignored. An empty list turns down every press.
    if (listener == nullptr || index < 0 ||
        index >= static_cast<int>(listener->Packages().size())) {
        engine::Log().error("Shop: no store package {} to buy", index);
        return;
    }
    listener->BeginPurchase(listener->Packages()[static_cast<std::size_t>(index)]);
}

// --- coins --------------------------------------------------------------------

void CoinProductUI::Awake() {
    _inAppPurchasePopupUI = FindShop(*this);
}

void CoinProductUI::OnEnable() {
    Write(_textQuantity, std::to_string(_quantity));
    Write(_textPrice, shop::PriceText(_price, Enums::CurrencyType::Special));
}

void CoinProductUI::ButtonClicked() {
    GameManager* game = GameManager::Instance;
    if (game == nullptr) {
        return;
    }
    if (!game->CanAfford(_price, Enums::CurrencyType::Special)) {
        if (_inAppPurchasePopupUI != nullptr) {
            _inAppPurchasePopupUI->ShowToastCantAfford(Enums::CurrencyType::Special);
        }
        return;
    }
    game->Buy(_price, Enums::CurrencyType::Special);
    // Added in 64 bits and capped at the largest int, so a large balance cannot wrap to a negative
    // one: 2,147,483,600 coins plus 100 are stored as 2,147,483,647.
    const long long coins = static_cast<long long>(game->RegularCurrencyAmount()) + _quantity;
    game->SetRegularCurrencyAmount(
        static_cast<int>(std::min<long long>(coins, std::numeric_limits<int>::max())));
    if (AnalyticsEvents* analytics = GameManager::Analytics()) {
        analytics->PurchaseMadeShopEvent("regularCurrency", _quantity, _price,
                                         Enums::CurrencyType::Special, false);
    }
    // Coins bought with crystals are kept at once, like every other purchase.
    if (SaveManager::Instance != nullptr) {
        SaveManager::Instance->Save();
    }
    shop::PlayUi(Sound::Shop);
}

// --- countdown ----------------------------------------------------------------

void DailyCountdownUI::SetTimer(const DateTime& today) {
    constexpr std::int64_t kTicksPerDay = 864'000'000'000;
    const std::int64_t ticks = today.TicksSinceYearOne();
    // Whole days so far plus one give the start of the next day. At 18:00:00 this leaves 21,600
    // seconds; at exactly midnight it leaves a full day, not 0.
    const std::int64_t nextMidnight = (ticks / kTicksPerDay + 1) * kTicksPerDay;
    _timeRemaining = static_cast<double>(nextMidnight - ticks) / 1e7;
    _timerIsRunning = true;
    Show(FormatRemaining(_timeRemaining));
}

void DailyCountdownUI::Update() {
    if (!_timerIsRunning) {
        return;
    }
    // The frame that takes the time to zero or below still ends here. The next one raises
    // OnTimeElapsed and clears the running flag, so the event comes once per run.
    if (_timeRemaining > 0.0) {
        _timeRemaining -= GetWorld().GetTime().UnscaledDeltaTime();
        Show(FormatRemaining(_timeRemaining));
        return;
    }
    OnTimeElapsed.Raise();
    _timeRemaining = 0.0;
    _timerIsRunning = false;
    Show("0m");
}

std::string DailyCountdownUI::FormatRemaining(double seconds) {
    // The last step of Update can go below zero, so negative time is read as 0. For 47,100 seconds
    // the hours are 13 and the minutes 785 % 60 = 5, shown as "13h 05m".
    const auto whole = static_cast<std::int64_t>(std::floor(std::max(0.0, seconds)));
    const std::int64_t hours = (whole / 3600) % 24;
    const std::int64_t minutes = (whole / 60) % 60;
    // Above ten hours the hours take two digits, below that one: 25,740 seconds read "7h 09m".
    if (seconds > 36000.0) {
        return fmt::format("{:02}h {:02}m", hours, minutes);
    }
    if (seconds > 3600.0) {
        return fmt::format("{}h {:02}m", hours, minutes);
    }
    if (seconds > 60.0) {
        return fmt::format("{:02}m", minutes);
    }
    // The last minute reads "1m" down to its end; "0m" is written only by Update once the time has
    // run out.
    return "1m";
}

void DailyCountdownUI::Show(const std::string& text) {
    Write(_countdownText, text);
}
