// A faction: playable army, owner of a campaign map of levels, and the enemy
// side of other factions' levels. Owned by the content catalogue; StarsCollected
// and the unlock flag are the player's progress.
#pragma once

#include "core/auto_resetting_asset.h"
#include "core/localized_string_reference.h"

#include <string>
#include <vector>

class FactionLevelData;
class UnitData;

class FactionData final : public AutoResettingAsset {
public:
    struct FactionUI {
        std::string _icon;
        std::string _bannerVictory;
        std::string _bannerDefeat;

        const std::string& Icon() const { return _icon; }
        const std::string& BannerVictory() const { return _bannerVictory; }
        const std::string& BannerDefeat() const { return _bannerDefeat; }
    };

    // Stars won in this faction's levels, 0 to 3 per level.
    int StarsCollected = 0;

    int ID() const { return _id; }
    const std::string& Name() const { return _name; }
    const LocalizedStringReference& LocalizedName() const { return _localizedName; }
    int StarsToUnlock() const { return _starsToUnlock; }
    bool ComingSoon() const { return _comingSoon; }
    bool Unlocked() const { return _unlocked; }
    const std::vector<FactionLevelData*>& Levels() const { return _levels; }
    const std::vector<UnitData*>& Units() const { return _units; }
    const FactionUI& UI() const { return _ui; }

    // Applies the saved star sum and adds it to the game's total; a sum below 0
    // or above 3 per level changes nothing.
    void Populate(int starsCollected);
    // Total stars reached the threshold; the current unlock flag plays no part.
    bool ShouldBeUnlocked() const;
    void Unlock();

private:
    friend class CatalogueLoader;

    int _id = 0;
    std::string _name;
    LocalizedStringReference _localizedName;
    int _starsToUnlock = 0;
    bool _comingSoon = false;
    bool _unlocked = false;
    std::vector<FactionLevelData*> _levels;
    std::vector<UnitData*> _units;
    FactionUI _ui;
};
