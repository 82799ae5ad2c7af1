// A chapter of the arena ladder: a title, a menu background and ten levels.
#pragma once

#include "core/auto_resetting_asset.h"

#include <string>
#include <vector>

class ArenaLevelData;

class ArenaChapterData final : public AutoResettingAsset {
public:
    static constexpr int kLevelsPerChapter = 10;

    const std::string& Name() const { return _name; }
    const std::string& Background() const { return _background; }
    const std::vector<ArenaLevelData*>& Levels() const { return _levels; }

private:
    friend class CatalogueLoader;

    std::string _name;
    std::string _background;
    std::vector<ArenaLevelData*> _levels;
};
