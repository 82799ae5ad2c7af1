// One battlefield background of the battle scene. The scene keeps one per
// map kind, all hidden; the level controller shows the level's. The art is
// rasterised when the map is first shown, at the screen's height, so a
// battle pays for one background, not ten. It fills the view's height and
// is scaled up when the screen is wider than the art, so no screen shape
// shows past its edges; the lanes do not depend on it.
#pragma once

#include "platform/runtime/component.h"

#include <string>

namespace engine {
class SpriteRenderer;
}  // namespace engine

class BattlefieldMap final : public engine::Component {
public:
    // Art files are content/art/battlefield/<Art>.svg, 2560 × 1080: wide
    // enough for 21:9 at the view's full height.
    std::string Art;

    void OnEnable() override;

    // The scale that makes art of this world size cover a view of that size,
    // never below 1 (the art is drawn at the view's height).
    static float CoverScale(float artWidth, float artHeight, float viewWidth, float viewHeight);

    // World units per pixel row of the art: it fills the view's height.
    static constexpr float kViewHeight = 10.0f;
    // Tallest raster: taller screens scale it up a little.
    static constexpr int kArtHeight = 1440;
};
