// The modelled player's shopping on a small fixture economy: the next unit
// as soon as it is affordable, else the next level of the unit it sends
// most, never below zero.
#include "purchase_rule.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using testing_support::PrintTo;
using Kind = Purchase::Kind;

// A swordsman owned from the start, an archer for 150 and a knight for 400;
// upgrades 50, 70, 100 for the swordsman and 80, 110 for the archer.
std::vector<ShopUnit> Army() {
    // The upgrade prices start at the unit's present level: three of them take the swordsman from
    // level 1 to its top level 4, two take the archer from 1 to 3.
    return {
        {"Swordsman", true, true, 1, 4, 0, {50, 70, 100}, 0},
        {"Archer", false, false, 1, 3, 150, {80, 110}, 0},
        {"Knight", false, false, 1, 3, 400, {200, 300}, 0},
    };
}

// An expected purchase names its unit by position in the army, so 0 is the swordsman, 1 the archer
// and 2 the knight.
struct ShoppingCase {
    const char* name;
    std::vector<ShopUnit> army;
    int coins;
    std::vector<Purchase> expected;
};

// The army is taken by value, so a change made for one case does not reach another.
std::vector<ShopUnit> With(std::vector<ShopUnit> army, auto change) {
    change(army);
    return army;
}

class Shopping : public ::testing::TestWithParam<ShoppingCase> {};

TEST_P(Shopping, BuysInTheRuleOrderWithinTheCoins) {
    const ShoppingCase& c = GetParam();
    const std::vector<Purchase> bought = PlanPurchases(c.army, c.coins);
    EXPECT_EQ(bought, c.expected);
    const int spent = std::accumulate(bought.begin(), bought.end(), 0,
                                      [](int sum, const Purchase& p) { return sum + p.Price; });
    // Checked apart from the list itself, so a case whose expected purchases cost more than its
    // coins fails too.
    EXPECT_LE(spent, c.coins);
}

// On offer means unlocked but not yet owned.
const auto archerOnOffer = [](std::vector<ShopUnit>& a) { a[1].Unlocked = true; };
// Both units are owned and the archer leads by 9 sendings to 4, so its upgrades are the ones
// considered.
const auto archerOwnedAndSentMost = [](std::vector<ShopUnit>& a) {
    a[1].Unlocked = a[1].Owned = true;
    a[0].TimesSent = 4;
    a[1].TimesSent = 9;
};

// With 125 coins the swordsman's upgrades take 50 and 70, and the 5 left do not reach the next
// price of 100. With 150 the archer's price is met exactly, yet it is still locked. On offer with
// 200 coins it takes 150 first and leaves exactly one upgrade of 50. With 79 coins the archer's
// upgrade at 80 is too dear, and the plan stops there although the swordsman's at 50 could be
// paid: the rule saves for the unit sent most.
INSTANTIATE_TEST_SUITE_P(
    PurchaseRule, Shopping,
    ::testing::Values(
        ShoppingCase{"NothingAffordableBuysNothing", Army(), 49, {}},
        ShoppingCase{"ExactPriceIsAffordable", Army(), 50, {{Kind::Upgrade, 0, 50}}},
        ShoppingCase{"UpgradesWhileCoinsLast",
                     Army(),
                     125,
                     {{Kind::Upgrade, 0, 50}, {Kind::Upgrade, 0, 70}}},
        ShoppingCase{"LockedUnitIsNotForSale",
                     Army(),
                     150,
                     {{Kind::Upgrade, 0, 50}, {Kind::Upgrade, 0, 70}}},
        ShoppingCase{"UnitOnOfferComesFirst",
                     With(Army(), archerOnOffer),
                     200,
                     {{Kind::Unit, 1, 150}, {Kind::Upgrade, 0, 50}}},
        ShoppingCase{"UnitTooDearMeansAnUpgrade",
                     With(Army(), archerOnOffer),
                     140,
                     {{Kind::Upgrade, 0, 50}, {Kind::Upgrade, 0, 70}}},
        ShoppingCase{"UpgradesTheUnitSentMost",
                     With(Army(), archerOwnedAndSentMost),
                     100,
                     {{Kind::Upgrade, 1, 80}}},
        ShoppingCase{
            "StopsWhenTheUnitSentMostIsTooDear", With(Army(), archerOwnedAndSentMost), 79, {}},
        ShoppingCase{"MaxedUnitPassesToTheNext",
                     With(Army(),
                          [](std::vector<ShopUnit>& a) {
                              // Level 3 is the archer's top, so being sent most no longer counts
                              // and the swordsman gets the upgrade; the 10 coins left buy nothing
                              // more.
                              archerOwnedAndSentMost(a);
                              a[1].Level = 3;
                          }),
                     60,
                     {{Kind::Upgrade, 0, 50}}},
        ShoppingCase{"UnitsOnOfferBoughtInMenuOrder",
                     With(Army(),
                          [](std::vector<ShopUnit>& a) {
                              // Both units are on offer, and 100 plus 400 leaves 60 of the 560
                              // coins: enough for the upgrade at 50, but not for the one at 70
                              // after it.
                              archerOnOffer(a);
                              a[2].Unlocked = true;
                              a[1].PurchasePrice = 100;
                          }),
                     560,
                     {{Kind::Unit, 1, 100}, {Kind::Unit, 2, 400}, {Kind::Upgrade, 0, 50}}}),
    testing_support::CaseName{});

}  // namespace
