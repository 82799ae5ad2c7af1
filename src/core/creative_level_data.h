// The one creative sandbox level: the decorations the editor can place, the
// ones placed, both decks and the cooldown factors. The creative setup edits
// it in place; ResetToDefault empties it when the editor is entered afresh.
#pragma once

#include "core/level_data.h"
#include "platform/math/vec.h"

#include <string>
#include <vector>

class CreativeLevelData final : public LevelData {
public:
    static constexpr int kDeckSlots = 5;

    // A decoration kind the editor can place; its ID is its index in CreativeItemDB.
    struct CreativeItem {
        int ID = 0;
        std::string Name;
        std::string Template;
        std::string Category;
        std::string Icon;
    };

    class PlacedCreativeItem {
    public:
        PlacedCreativeItem(int id, engine::Vec2 position) : ID(id), Position(position) {}

        int ID;
        engine::Vec2 Position;
    };

    int EnemyLevel = 1;
    float EnemyCreativeCooldownTimeMultiplier = 1.0f;
    float PlayerCreativeCooldownTimeMultiplier = 1.0f;
    std::vector<UnitData*> PlayerUnits;
    std::vector<PlacedCreativeItem> PlacedCreativeItems;

    const std::vector<CreativeItem>& CreativeItemDB() const { return _creativeItemDB; }

    // An empty sandbox: one lane, ten crossings, five empty deck slots and five
    // enemy entries of weight 0. The item catalogue is kept.
    void ResetToDefault();

private:
    friend class CatalogueLoader;

    std::vector<CreativeItem> _creativeItemDB;
};
