/*
 * Gives each placeable item its fixed analytics name; a value outside the enum yields an empty
 * one.
 */
#include "core/placeable_item_data.h"

std::string_view PlaceableItemData::Name(PlaceableItem item) {
    switch (item) {
        case PlaceableItem::MountedCrossbow:
            return "MountedCrossbow";
        case PlaceableItem::Bomb:
            return "Bomb";
        case PlaceableItem::Barricade:
            return "Barricade";
    }
    return "";
}
