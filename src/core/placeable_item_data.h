// A placeable battle item (mounted crossbow, bomb, barricade) as a shop product,
// with the template of the entity dropped into a lane.
#pragma once

#include "core/level_product_data.h"

#include <cstdint>
#include <string>

class PlaceableItemData final : public LevelProductData {
public:
    enum class PlaceableItem : std::int32_t { MountedCrossbow = 0, Bomb = 1, Barricade = 2 };
    static constexpr int kCount = 3;
    static std::string_view Name(PlaceableItem item);

    const std::string& Template() const { return _template; }
    PlaceableItem Item() const { return _item; }
    std::string_view ItemName() const override { return Name(_item); }

private:
    friend class CatalogueLoader;

    std::string _template;
    PlaceableItem _item = PlaceableItem::MountedCrossbow;
};
