// The single arena ladder: chapters of ten levels, the star threshold that
// opens it, and the player's place on it (LevelReached, 1-based across chapters).
#pragma once

#include "core/auto_resetting_asset.h"

#include <vector>

class ArenaChapterData;
class ArenaLevelData;
class UnitData;

class ArenaData final : public AutoResettingAsset {
public:
    // Arena level to be played next; above MaxLevel() the ladder is finished.
    int LevelReached = 1;
    // The deck the player last built, slot by slot (empty slots are null);
    // the arena popup offers it again for the rest of the run. Not saved.
    std::vector<UnitData*> Deck;

    bool Unlocked() const { return _unlocked; }
    void SetUnlocked(bool unlocked) { _unlocked = unlocked; }
    int StarsToUnlock() const { return _starsToUnlock; }
    const std::vector<ArenaChapterData*>& Chapters() const { return _chapters; }
    int MaxLevel() const;

    // Level number n (1-based) lies in chapter (n - 1) / 10 at position
    // (n - 1) % 10; nullptr outside 1..MaxLevel().
    ArenaLevelData* LevelAt(int levelNumber) const;

    // Unlocks when the stars allow (never locks again), then takes the saved
    // level as it is: a value past the end means the ladder is done.
    void Populate(int levelReached);
    bool ShouldBeUnlocked() const;

private:
    friend class CatalogueLoader;

    bool _unlocked = false;
    int _starsToUnlock = 0;
    std::vector<ArenaChapterData*> _chapters;
};
