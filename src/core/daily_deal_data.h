// The shop's daily deals: a rotation of days, each offering up to three battle
// products at the deal's own price, currency and quantity. A deal's slot is its
// flag in the saved daily-deal record (0 to 2).
#pragma once

#include "core/enums.h"

#include <vector>

class LevelProductData;

struct DailyDealData {
    LevelProductData* Product = nullptr;
    Enums::CurrencyType CurrencyType = Enums::CurrencyType::Regular;
    int Price = 0;
    int Quantity = 0;
    int PurchasedIndex = 0;
};

struct DailyDealSet {
    static constexpr int kDealsPerDay = 3;
    std::vector<DailyDealData> Deals;
};
