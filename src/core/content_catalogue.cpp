/*
 * Searches faction by faction in stored order, so the first match wins if two units share a name.
 */
#include "core/content_catalogue.h"

UnitData* ContentCatalogue::FindUnit(std::string_view name) const {
    for (const FactionData* faction : Factions) {
        for (UnitData* unit : faction->Units()) {
            if (unit->Name() == name) {
                return unit;
            }
        }
    }
    return nullptr;
}
