// The backdrop behind a popup: what was drawn before it (the battle, the
// menu) blurred and tinted, filling its rectangle. The drawing adapter
// reads the frame back, blurs it at a quarter of the resolution and draws
// it under the tint; a backend that cannot read back (the null one) gets
// the tint alone, a translucent dim. Pointers stop on it, so the screen
// behind a popup cannot be tapped.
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
