// The backdrop behind a popup: a translucent warm dim over what was drawn
// before it (the battle, the menu), which is read back and blurred at a
// quarter resolution. The blur costs tens of milliseconds at 1920 × 1080 on
// the software renderer, so the renderer makes it once when the backdrop
// appears (and when the screen size changes) and reuses it while the popup
// stays. Pointers stop on it, so the screen behind a popup cannot be tapped.
#pragma once

#include "platform/ui/graphic.h"

namespace engine::ui {

class BlurBackdrop final : public Graphic {
public:
    BlurBackdrop() { _color = Color{0.10f, 0.06f, 0.03f, 0.55f}; }

    // Blur radius in screen pixels at 1080 lines (scaled with the screen).
    float BlurRadius() const { return _blurRadius; }
    void SetBlurRadius(float radius) { _blurRadius = radius; }

    void PopulateMesh(UiMeshWriter& out) const override;

private:
    float _blurRadius = 24.0f;
};

}  // namespace engine::ui
