// One battlefield background of the battle scene. The scene keeps one per
// map kind, all hidden; the level controller shows the level's. The art is
// rasterised when the map is first shown, at the screen's density, so a
// battle pays for one background, not ten. It is placed so its horizon sits
// just above the first lane (a level of few lanes shows more sky), and is
// scaled up when the screen is wider than the art, so no screen shape shows
// past its edges; the lanes do not depend on it.
#pragma once

#include "platform/runtime/component.h"

#include <string>

namespace engine {
class SpriteRenderer;
}  // namespace engine

class BattlefieldMap final : public engine::Component {
public:
    // Art files are content/art/battlefield/<Art>.svg, 2560 × 1400 at 108
    // pixels a world unit, the horizon 864 px above the bottom.
    std::string Art;
    // Lanes the field is laid out for; 0: the selected level's (five when
    // there is none).
    int Lanes = 0;

    void OnEnable() override;

    struct Placement {
        float y = 0.0f;      // world height of the art's bottom edge
        float scale = 1.0f;  // of the art's natural world size
    };
    // Where art of this world size goes so its horizon sits just above the
    // lane stack's top edge and it covers a view of that size centred on 0.
    static Placement Place(float artWidth, float artHeight, float lanesTop, float viewWidth,
                           float viewHeight);

    // World units the view shows top to bottom.
    static constexpr float kViewHeight = 10.0f;
    // The art's size and horizon in its own pixels, 108 to a world unit.
    static constexpr float kArtPixelsPerUnit = 108.0f;
    static constexpr int kArtPixelHeight = 1400;
    static constexpr float kHorizonPixels = 864.0f;
    // How far above the first lane's top edge the horizon sits.
    static constexpr float kHorizonMargin = 0.1f;
    // Tallest raster: taller screens scale it up a little.
    static constexpr int kMaxRasterHeight = 1866;
};
