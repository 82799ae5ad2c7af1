/*
 * Builds a layer mask from a designer's list of layer names, one bit per layer.
 */
#include "battle/battle_fields.h"

#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <string>
#include <vector>

void ReadLayerMask(engine::FieldReader& fields, const char* key, std::uint32_t& mask) {
    if (!fields.Has(key)) {
        // Without the key the caller's mask keeps its value, while an empty list sets it to 0.
        return;
    }
    std::vector<std::string> names;
    fields.Read(key, names);
    const engine::World* world = fields.GetWorld();
    std::uint32_t result = 0;
    for (const std::string& name : names) {
        const int layer = world != nullptr ? world->NameToLayer(name) : -1;
        if (layer < 0) {
            fields.Error(key, "unknown layer \"" + name + "\"");
            continue;
        }
        // Layer 3 adds 1 << 3, which is 8.
        result |= 1u << static_cast<unsigned>(layer);
    }
    mask = result;
}
