/*
 * Keeps the owned count of a shop consumable and announces each purchase. Buy changes the count,
 * then raises the events, and the record's own OnBought subscription passes the purchase on to
 * analytics. That subscription exists only between OnEnable and OnDisable, so purchases outside
 * that span are not tracked.
 */
#include "core/level_product_data.h"

#include "core/game_manager.h"
#include "core/saturating.h"
#include "platform/core/log.h"

void LevelProductData::Populate(int quantityOwned) {
    QuantityOwned = quantityOwned < 0 ? 0 : quantityOwned;
}

void LevelProductData::Buy(bool isDailyDeal, Enums::CurrencyType currencyType, int price,
                           int quantity) {
    engine::Log().debug("Quantity Owned Before: {}", QuantityOwned);
    engine::Log().debug("Actual Quantity: {}", quantity);
    // Updated before the events and the save request, so listeners and the save see the new count.
    // It stops at the int maximum.
    QuantityOwned = SaturatingAdd(QuantityOwned, quantity);
    engine::Log().debug("Quantity Owned After: {}", QuantityOwned);
    OnBought.Raise(isDailyDeal, currencyType, price, quantity);
    OnPurchased.Raise();
    GameManager::RequestSave();
}

void LevelProductData::OnEnable() {
    _trackPurchaseSubscription = OnBought.Subscribe(
        [this](bool isDailyDeal, Enums::CurrencyType currencyType, int price, int quantity) {
            TrackPurchase(isDailyDeal, currencyType, price, quantity);
        });
}

void LevelProductData::OnDisable() {
    // The callback captures this record, so it must be gone before the record is.
    _trackPurchaseSubscription.Reset();
}

void LevelProductData::TrackPurchase(bool isDailyDeal, Enums::CurrencyType currencyType, int price,
                                     int quantity) {
    if (AnalyticsEvents* analytics = GameManager::Analytics()) {
        analytics->PurchaseMadeShopEvent(ItemName(), quantity, price, currencyType, isDailyDeal);
    }
}
