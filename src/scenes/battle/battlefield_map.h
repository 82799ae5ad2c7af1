// One battlefield background of the battle scene. The scene keeps one per
// map kind, all hidden; the level controller shows the level's. The art is
// rasterised when the map is first shown, at the screen's height, so a
// battle pays for one background, not ten.
#pragma once

#include "platform/runtime/component.h"

#include <string>

namespace engine {
class SpriteRenderer;
}  // namespace engine

class BattlefieldMap final : public engine::Component {
public:
    // Art files are content/art/battlefield/<Art>.svg, 2040 × 1080.
    std::string Art;

    void OnEnable() override;

    // World units per pixel row of the art: it fills the view's height.
    static constexpr float kViewHeight = 10.0f;
    static constexpr int kArtHeight = 1080;
};
