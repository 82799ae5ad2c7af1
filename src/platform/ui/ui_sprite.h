// What an Image or an inline text icon draws: a region of a texture, its
// size in pixels and, for nine-slice panels, the borders that keep their
// size when the panel stretches. The texture is a UI bitmap or a render
// backend texture id (sprites from the game's atlases). Owned by the
// UiSpriteSet; widgets keep `const UiSprite*` while the set lives.
#pragma once

#include "platform/math/vec.h"
#include "platform/ui/ui_types.h"

#include <cstdint>
#include <string>

namespace engine::ui {

class UiBitmap;

// A texture to sample, or neither for flat colour.
struct UiTexture {
    const UiBitmap* bitmap = nullptr;
    std::uint32_t external = 0;
    constexpr bool operator==(const UiTexture&) const = default;
    constexpr bool Empty() const { return bitmap == nullptr && external == 0; }
};

struct UiSprite {
    std::string name;
    UiTexture texture;
    // Texture coordinates of the region, 0..1, min = top-left corner.
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Native size in pixels.
    Vec2 size{};
    // Nine-slice borders in pixels of the sprite (zero: not sliceable).
    RectOffset border{};
    // Pixels of the sprite per canvas unit when sliced; 2 draws the corners
    // at half their pixel size, for sprites rasterised at double density.
    float pixelsPerUnit = 1.0f;

    bool HasBorder() const {
        return border.left > 0 || border.right > 0 || border.top > 0 || border.bottom > 0;
    }
};

}  // namespace engine::ui
