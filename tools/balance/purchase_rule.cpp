/*
 * Plans the shopping as a simulation on its own copy of the army. Each purchase marks the unit
 * owned or raises its level and lowers the coins, and the next choice is made from that new state,
 * so a unit bought in one turn can be upgraded in the next.
 */
#include "purchase_rule.h"

#include <cstddef>

namespace {

// The first unit on offer and not yet owned, or -1.
int NextUnit(const std::vector<ShopUnit>& army) {
    for (std::size_t i = 0; i < army.size(); ++i) {
        if (army[i].Unlocked && !army[i].Owned) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int UpgradePrice(const ShopUnit& unit) {
    // Level 3 reads index 2, the price of reaching level 4. A unit at its maximum, below level 1
    // or past the end of its prices gives -1.
    const int step = unit.Level - 1;
    if (unit.Level >= unit.MaxLevel || step < 0 ||
        step >= static_cast<int>(unit.UpgradePrices.size())) {
        return -1;
    }
    return unit.UpgradePrices[static_cast<std::size_t>(step)];
}

// The owned unit sent most that can still level up (ties: the cheaper next
// level, then the earlier unit), or -1.
int UpgradeChoice(const std::vector<ShopUnit>& army) {
    int best = -1;
    for (std::size_t i = 0; i < army.size(); ++i) {
        const ShopUnit& unit = army[i];
        const int price = UpgradePrice(unit);
        if (!unit.Owned || price < 0) {
            continue;
        }
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const ShopUnit& held = army[static_cast<std::size_t>(best)];
        // The held unit passed the price check above, so its price is never -1 here. Strict
        // comparisons leave a full tie with the earlier unit.
        if (unit.TimesSent > held.TimesSent ||
            (unit.TimesSent == held.TimesSent && price < UpgradePrice(held))) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

std::vector<Purchase> PlanPurchases(std::vector<ShopUnit> army, int coins) {
    std::vector<Purchase> bought;
    for (;;) {
        const int next = NextUnit(army);
        // A unit that is too dear does not hold back upgrades: with 100 coins, a unit at 150 and
        // upgrades at 40 and then 70, the first upgrade is bought and the remaining 60 end the
        // plan.
        if (next >= 0 && army[static_cast<std::size_t>(next)].PurchasePrice <= coins) {
            ShopUnit& unit = army[static_cast<std::size_t>(next)];
            coins -= unit.PurchasePrice;
            unit.Owned = true;
            bought.push_back({Purchase::Kind::Unit, next, unit.PurchasePrice});
            continue;
        }
        const int upgrade = UpgradeChoice(army);
        if (upgrade < 0) {
            break;
        }
        ShopUnit& unit = army[static_cast<std::size_t>(upgrade)];
        const int price = UpgradePrice(unit);
        // No cheaper upgrade of another unit is tried; the coins are kept for the favourite.
        if (price > coins) {
            break;
        }
        coins -= price;
        ++unit.Level;
        bought.push_back({Purchase::Kind::Upgrade, upgrade, price});
    }
    return bought;
}
