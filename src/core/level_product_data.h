// A battle consumable sold in the shop (placeable item or special attack): its
// shop price, pieces per purchase and the pieces the player owns.
#pragma once

#include "core/auto_resetting_asset.h"
#include "core/enums.h"
#include "platform/core/event.h"

#include <string>

class LevelProductData : public AutoResettingAsset {
public:
    int QuantityOwned = 0;
    engine::Event<> OnPurchased;
    engine::Event<bool, Enums::CurrencyType, int, int> OnBought;

    int Price() const { return _price; }
    int Quantity() const { return _quantity; }
    Enums::CurrencyType CurrencyType() const { return _currencyType; }
    const std::string& Icon() const { return _icon; }

    // The record's name in analytics ("MountedCrossbow", "Charge", ...).
    virtual std::string_view ItemName() const = 0;

    // Applies the saved quantity; a negative one becomes 0.
    void Populate(int quantityOwned);
    // Adds the pieces, raises OnBought then OnPurchased, and saves. The shop
    // has already taken the money.
    void Buy(bool isDailyDeal, Enums::CurrencyType currencyType, int price, int quantity);

    // Called when the catalogue is loaded and when it is dropped: the record
    // listens to its own purchases for analytics while it is active.
    void OnEnable();
    void OnDisable();
    void TrackPurchase(bool isDailyDeal, Enums::CurrencyType currencyType, int price, int quantity);

protected:
    friend class CatalogueLoader;

    int _price = 0;
    int _quantity = 0;
    Enums::CurrencyType _currencyType = Enums::CurrencyType::Regular;
    std::string _icon;

private:
    engine::Subscription _trackPurchaseSubscription;
};
