// The analytics events core code reports, as fire-and-forget calls. The
// analytics manager registers itself as this service; with none registered
// the events go nowhere.
#pragma once

#include "core/enums.h"

#include <string_view>

class AnalyticsEvents {
public:
    virtual ~AnalyticsEvents() = default;
    virtual void UnitUpgradedEvent(std::string_view name, int level) = 0;
    virtual void PurchaseMadeShopEvent(std::string_view itemName, int itemAmount, int price,
                                       Enums::CurrencyType currencyType, bool isDailyDeal) = 0;
};
