// A sprite: a region of an atlas page's texture with a pivot and a density.
// Its size in the world is its pixel size divided by pixelsPerUnit, so the
// same art rasterised twice as large at twice the density looks the same,
// only sharper. Sprites are owned by the SpriteLibrary and never move;
// components keep `const Sprite*` for as long as the library lives.
#pragma once

#include "platform/math/vec.h"
#include "platform/render/render_backend.h"

#include <string>

namespace engine {

struct Sprite {
    std::string name;
    TextureId texture;
    PixelSize textureSize;  // of the whole page, for texture coordinates
    PixelRect region;       // pixels on the page, top-left origin
    // Point the sprite turns and stands on, as a fraction of its size from
    // its bottom-left corner: (0.5, 0.5) centre, (0.5, 0) bottom middle.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // Native size in pixels.
    Vec2 PixelSizeF() const {
        return {static_cast<float>(region.width), static_cast<float>(region.height)};
    }
    // The pivot in pixels from the bottom-left corner.
    Vec2 PivotPixels() const { return Vec2::Scale(pivot, PixelSizeF()); }
    // Size in world units.
    Vec2 WorldSize() const { return PixelSizeF() / pixelsPerUnit; }
    // Texture coordinates of the region: min is the top-left corner.
    Rect Uv() const {
        const float w = static_cast<float>(textureSize.width);
        const float h = static_cast<float>(textureSize.height);
        return {static_cast<float>(region.x) / w, static_cast<float>(region.y) / h,
                static_cast<float>(region.width) / w, static_cast<float>(region.height) / h};
    }
};

}  // namespace engine
