// Clipping for scroll views and panels. RectMask2D clips everything below it
// to its rectangle. Mask does the same and also owns the look of the area
// (the graphic on its entity), drawn or hidden by showMaskGraphic. Both clip
// to the screen-aligned bounds of the rectangle; rounded corners are not
// cut, so scroll views put the rounded frame above the clipped content.
#pragma once

#include "platform/runtime/component.h"

namespace engine::ui {

class RectMask2D final : public Component {};

class Mask final : public Component {
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool show) { _showMaskGraphic = show; }

private:
    bool _showMaskGraphic = true;
};

}  // namespace engine::ui
