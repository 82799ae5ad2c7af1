// How the modelled player spends coins between battles: the next unit of
// the army as soon as it is affordable, else the next upgrade of the unit it
// sends most, again and again while coins allow; never below zero. Works on
// a plain picture of the army so it can be checked on any economy.
#pragma once

#include <string>
#include <vector>

struct ShopUnit {
    std::string Name;
    bool Unlocked = false;
    bool Owned = false;
    int Level = 1;
    int MaxLevel = 10;
    int PurchasePrice = 0;
    // Price of going from level n to n + 1 at index n - 1.
    std::vector<int> UpgradePrices;
    // Times the player sent it into battle so far.
    int TimesSent = 0;
};

struct Purchase {
    enum class Kind { Unit, Upgrade };
    Kind What = Kind::Unit;
    int Unit = 0;  // index into the army
    int Price = 0;

    bool operator==(const Purchase&) const = default;
};

// The purchases in the order they are made, for an army in its menu order.
std::vector<Purchase> PlanPurchases(std::vector<ShopUnit> army, int coins);
