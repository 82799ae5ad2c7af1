/*
 * Resolves sprite names through the world's sprite library and reads a rotation straight from a
 * template's description.
 */
#include "battle/item_frames.h"

#include "platform/render/sprite_library.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <string>

void ReadSpriteFrames(engine::FieldReader& fields, const char* key,
                      std::vector<const engine::Sprite*>& out) {
    // An absent key leaves the caller's list as it was.
    if (!fields.Has(key)) {
        return;
    }
    std::vector<std::string> names;
    fields.Read(key, names);
    const engine::World* world = fields.GetWorld();
    const engine::SpriteLibrary* library =
        world != nullptr ? world->GetService<engine::SpriteLibrary>() : nullptr;
    out.clear();
    for (const std::string& name : names) {
        const engine::Sprite* s = library != nullptr ? library->FindSprite(name) : nullptr;
        if (s == nullptr) {
            fields.Error(key, "unknown sprite \"" + name + "\"");
        }
        // Unknown names still add a null entry, so frame positions match the written list; readers
        // must expect nulls.
        out.push_back(s);
    }
}

engine::Vec3 TemplateRotation(const engine::Template& tmpl) {
    const auto& d = tmpl.Description();
    const auto r = d.find("rotation");
    // Anything but a three-element array counts as no rotation.
    if (r == d.end() || !r->is_array() || r->size() != 3) {
        return {};
    }
    return {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>()};
}
