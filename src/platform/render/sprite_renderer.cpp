/*
 * Ties a sprite to the render system while its component is enabled, and works out where the
 * picture lies in the world. The corners are computed anew on each call from the sprite's size and
 * pivot, the flips and the entity's world matrix, and the bounds are taken from those corners.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::ReadFields(FieldReader& fields) {
    std::string spriteName;
    fields.Read("sprite", spriteName);
    // An absent or empty name keeps the sprite already set; a name that cannot be found clears it
    // and reports an error.
    if (!spriteName.empty()) {
        const SpriteLibrary* library =
            fields.GetWorld() != nullptr ? fields.GetWorld()->GetService<SpriteLibrary>() : nullptr;
        _sprite = library != nullptr ? library->FindSprite(spriteName) : nullptr;
        if (_sprite == nullptr) {
            fields.Error("sprite", "unknown sprite \"" + spriteName + "\"");
        }
    }
    fields.Read("color", _color);
    fields.Read("sortingLayer", _sortingLayer);
    fields.Read("sortingOrder", _sortingOrder);
    fields.Read("flipX", _flipX);
    fields.Read("flipY", _flipY);
}

void SpriteRenderer::OnEnable() {
    if (auto* system = GetWorld().GetService<RenderSystem>()) {
        system->Register(this);
    }
}

void SpriteRenderer::OnDisable() {
    if (auto* system = GetWorld().GetService<RenderSystem>()) {
        system->Unregister(this);
    }
}

bool SpriteRenderer::WorldCorners(Vec2 (&corners)[4]) const {
    if (_sprite == nullptr) {
        return false;
    }
    const Vec2 size = _sprite->WorldSize();
    // The pivot is a fraction of the size and sits at the local origin: size (2, 3) with pivot
    // (0.5, 0) gives x from -1 to 1 and y from 0 to 3.
    const float x0 = -_sprite->pivot.x * size.x;
    const float y0 = -_sprite->pivot.y * size.y;
    const float x1 = x0 + size.x;
    const float y1 = y0 + size.y;
    const float sx = _flipX ? -1.0f : 1.0f;
    const float sy = _flipY ? -1.0f : 1.0f;
    const Affine& m = GetTransform().WorldMatrix();
    const Vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    for (int i = 0; i < 4; ++i) {
        // Flips act before the matrix, so they mirror about the pivot. With flipX, corner 0 is
        // still the art's top-left but lies on the right of an unturned sprite.
        corners[i] = m.TransformPoint({local[i].x * sx, local[i].y * sy, 0.0f}).XY();
    }
    return true;
}

Rect SpriteRenderer::WorldBounds() const {
    Vec2 c[4];
    if (!WorldCorners(c)) {
        const Vec2 p = GetTransform().Position().XY();
        return {p.x, p.y, 0.0f, 0.0f};
    }
    Vec2 lo = c[0];
    Vec2 hi = c[0];
    for (const Vec2& v : c) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace engine
