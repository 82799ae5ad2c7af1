// Base of the widgets a player presses (Button, Toggle, Slider, InputField,
// ScrollRect's handles): an interactable flag, and a colour transition that
// tints a target graphic for the normal, highlighted (pointer over),
// pressed, selected and disabled states, fading over fadeDuration seconds of
// real time. A Selectable is interactable when its flag is on and every
// CanvasGroup above allows it; the state is re-read each frame, so a group
// switched off greys its buttons at once.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event_data.h"

namespace engine::ui {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Hex(0xF5F5F5);
    Color pressedColor = Color::Hex(0xC8C8C8);
    Color selectedColor = Color::Hex(0xF5F5F5);
    Color disabledColor = Color{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition : std::int32_t { None = 0, ColorTint = 1 };
    enum class SelectionState : std::int32_t { Normal, Highlighted, Pressed, Selected, Disabled };

    void ReadFields(FieldReader& fields) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // The flag and every canvas group above.
    bool IsInteractable() const;
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    SelectionState CurrentSelectionState() const;

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    bool IsPressed() const { return _pointerDown && _pointerInside; }
    // Re-evaluates the state and starts the colour fade towards it.
    void Refresh(bool instant);

private:
    Color TargetColor(SelectionState state) const;

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;

    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _selected = false;
    SelectionState _shownState = SelectionState::Normal;
    bool _shownValid = false;
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeTime = 0.0f;
};

}  // namespace engine::ui
