// The shop's tiles: a battle item for its shop price (LevelProductUI), a
// daily deal at its own price (DailyDealLevelProductUI), crystals for real
// money (CrystalProductUI) and coins for crystals (CoinProductUI), and the
// countdown to the next day's deals (DailyCountdownUI). Each lives on its
// tile's entity inside the shop popup and finds the popup on creation.
#pragma once

#include "core/enums.h"
#include "persistence/date_time.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class IAPProductData;
class InAppPurchasePopupUI;
class LevelProductData;

// Texts every product tile shows.
struct ProductTileTexts {
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Text> _textQuantity;
    engine::Ref<engine::ui::Text> _textQuantityOwned;
    engine::Ref<engine::ui::Text> _textPrice;
};

class LevelProductUI final : public engine::Component, public ProductTileTexts {
public:
    LevelProductData* _data = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ButtonClicked();

private:
    void RefreshOwned();

    InAppPurchasePopupUI* _inAppPurchasePopupUI = nullptr;
    engine::Subscription _purchased;
};

class DailyDealLevelProductUI final : public engine::Component, public ProductTileTexts {
public:
    LevelProductData* _data = nullptr;
    Enums::CurrencyType _currencyType = Enums::CurrencyType::Regular;
    int _price = 0;
    int _quantity = 0;
    int _purchasedIndex = 0;  // 0 to 2

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ButtonClicked(int index);
    // Whether the deal's slot was bought today.
    bool Purchased() const;

private:
    void RefreshOwned();
    void ShowPurchased();

    InAppPurchasePopupUI* _inAppPurchasePopupUI = nullptr;
    engine::Subscription _purchased;
};

class CrystalProductUI final : public engine::Component {
public:
    IAPProductData* _data = nullptr;
    engine::Ref<engine::ui::Image> _spriteIcon;
    engine::Ref<engine::ui::Text> _textQuantity;
    engine::Ref<engine::ui::Text> _textPrice;

    // The price exactly as the store wrote it.
    void Setup(const std::string& priceString);
    void ButtonClicked(int index);
};

class CoinProductUI final : public engine::Component {
public:
    int _price = 0;     // crystals
    int _quantity = 0;  // coins
    engine::Ref<engine::ui::Text> _textQuantity;
    engine::Ref<engine::ui::Text> _textPrice;

    void Awake() override;
    void OnEnable() override;

    void ButtonClicked();

private:
    InAppPurchasePopupUI* _inAppPurchasePopupUI = nullptr;
};

// Counts down on unscaled time (it runs while a battle is paused) to the
// next universal-time midnight.
class DailyCountdownUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _countdownText;
    engine::Event<> OnTimeElapsed;

    void Update() override;

    void SetTimer(const DateTime& today);
    double TimeRemaining() const { return _timeRemaining; }
    bool TimerIsRunning() const { return _timerIsRunning; }

    // "13h 05m", "7h 09m", "42m", "1m" for a remaining time in seconds.
    static std::string FormatRemaining(double seconds);

private:
    void Show(const std::string& text);

    double _timeRemaining = 0.0;
    bool _timerIsRunning = false;
};
