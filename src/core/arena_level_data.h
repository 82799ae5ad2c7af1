// One level of the arena ladder: the rewards for winning it and the deck the
// player takes into it (chosen in the arena menus).
#pragma once

#include "core/level_data.h"

#include <vector>

class ArenaLevelData final : public LevelData {
public:
    // Run-time deck, five slots when the arena menus create it; a slot may be empty.
    std::vector<UnitData*> PlayerUnits;

    int RegularCurrencyReward() const { return _regularCurrencyReward; }
    int SpecialCurrencyReward() const { return _specialCurrencyReward; }

private:
    friend class CatalogueLoader;

    int _regularCurrencyReward = 0;
    int _specialCurrencyReward = 0;
};
