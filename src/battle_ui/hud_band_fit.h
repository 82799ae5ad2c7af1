// Keeps the battle HUD's lower-row pieces (the item hint, the special-attack
// drawer) off the lanes. Most layouts leave the band's lower row clear; a
// level whose top lane reaches up into it (four lanes, centred, on a wide
// phone) gets those pieces moved into the free strip under the lanes. Sits
// on the HUD canvas; decides once, on start, from the level's lane count,
// the camera and the canvas scale.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

class HudBandFit final : public engine::Component {
public:
    // Reference pixels from the top of the screen to the bottom of the band.
    float _bandHeight = 256.0f;
    // Pieces of the lower row, hung from the top edge; moved when needed.
    engine::Ref<engine::ui::RectTransform> _hint;
    engine::Ref<engine::ui::RectTransform> _drawer;

    void Start() override;

    // True once the pieces were moved under the lanes.
    bool MovedUnderLanes() const { return _moved; }

private:
    bool _moved = false;
};
