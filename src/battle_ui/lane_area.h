// One lane's touch area on the battle's lanes overlay: a tinted button as
// wide as the view and one lane high. Tapping it sends the chosen unit or
// places the chosen item there (the HUD binds the click). While a unit is
// chosen a shine sweeps along it. Owned by the lanes overlay.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

class ShineEffectUI;

class LaneArea final : public engine::Component {
public:
    engine::Color _unitSelectedColor{0.887f, 1.0f, 0.0f, 0.25f};
    engine::Color _placeableItemSelectedColor{0.946f, 1.0f, 0.533f, 0.25f};
    engine::Ref<ShineEffectUI> PlaceUnitEffect;

    void Awake() override;

    engine::ui::Button* Button() const { return _button.Get(); }
    engine::ui::RectTransform* RectTransform() const { return _rectTransform.Get(); }

    // Tints the lane's button image for a unit (true) or an item (false).
    void SetColor(bool unitSelected);

private:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::RectTransform> _rectTransform;
};
