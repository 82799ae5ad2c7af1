/*
 * Keeps pointer, press and selection flags, reduces them to one state and tints the target graphic
 * to match. The event handlers change a flag and call Refresh, which records the state and sets up
 * a fade from the present tint. Update moves the fade along and also compares the state itself,
 * because a canvas group can change it without any event arriving here.
 */
#include "platform/ui/selectable.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace engine::ui {

void Selectable::ReadFields(FieldReader& fields) {
    fields.Read("interactable", _interactable);
    fields.Read("normalColor", _colors.normalColor);
    fields.Read("highlightedColor", _colors.highlightedColor);
    fields.Read("pressedColor", _colors.pressedColor);
    fields.Read("selectedColor", _colors.selectedColor);
    fields.Read("disabledColor", _colors.disabledColor);
    fields.Read("fadeDuration", _colors.fadeDuration);
}

void Selectable::OnEnable() {
    // A graphic assigned beforehand is kept; only an unset one falls back to the entity's own.
    if (!_targetGraphic) {
        _targetGraphic = GetComponent<Graphic>();
    }
    Refresh(true);
}

void Selectable::Update() {
    if (CurrentSelectionState() != _shownState || !_shownValid) {
        Refresh(false);
    }
    if (_fadeTime < _colors.fadeDuration) {
        _fadeTime += GetTime().UnscaledDeltaTime();
        // The clamp makes the last step land exactly on the target: with a duration of 0.1 and
        // frames of 0.04, t runs 0.4, 0.8, 1.
        const float t =
            _colors.fadeDuration > 0 ? math::Clamp01(_fadeTime / _colors.fadeDuration) : 1.0f;
        if (Graphic* g = _targetGraphic.Get();
            g != nullptr && _transition == Transition::ColorTint) {
            g->SetTint(Color::Lerp(_fadeFrom, _fadeTo, t));
        }
    }
}

// Clearing the pointer flags keeps an old press or hover from showing after the next enable.
// _selected is left alone, as it follows OnSelect and OnDeselect.
void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
    if (Graphic* g = _targetGraphic.Get(); g != nullptr && _transition == Transition::ColorTint) {
        g->SetTint(Color::White());
    }
    _shownValid = false;
}

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) {
        return;
    }
    _interactable = value;
    if (!value) {
        // A widget that can no longer be used gives up the selection, but only if it holds it;
        // another widget's selection is untouched.
        if (auto* events = EventSystem::Current(GetWorld());
            events != nullptr && events->CurrentSelectedGameObject() == &GetEntity()) {
            events->SetSelectedGameObject(nullptr);
        }
    }
    Refresh(false);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::Effective(GetEntity()).interactable;
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    Refresh(true);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic would otherwise keep the tint of the last state, as nothing here updates it
    // any more.
    if (Graphic* old = _targetGraphic.Get(); old != nullptr && old != graphic) {
        old->SetTint(Color::White());
    }
    _targetGraphic = graphic;
    Refresh(true);
}

// The order of the checks sets the priority. Disabled beats everything, and a selected widget
// under the pointer shows as highlighted. A press dragged off the widget stops counting as pressed
// until the pointer returns.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (IsPressed()) {
        return SelectionState::Pressed;
    }
    if (_selected && !_pointerInside) {
        return SelectionState::Selected;
    }
    if (_pointerInside) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

Color Selectable::TargetColor(SelectionState state) const {
    Color c = _colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            c = _colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = _colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = _colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = _colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = _colors.disabledColor;
            break;
    }
    // The multiplier also scales alpha, and each channel stops at 1: with 1.5, a channel of 0.78
    // becomes 1 and an alpha of 0.5 becomes 0.75.
    const float m = _colors.colorMultiplier;
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m),
            std::min(1.0f, c.a * m)};
}

void Selectable::Refresh(bool instant) {
    _shownState = CurrentSelectionState();
    _shownValid = true;
    Graphic* g = _targetGraphic.Get();
    if (g == nullptr || _transition != Transition::ColorTint) {
        return;
    }
    // Starting from the tint on screen lets a new state interrupt a running fade without a jump.
    _fadeFrom = g->Tint();
    _fadeTo = TargetColor(_shownState);
    if (instant || _colors.fadeDuration <= 0.0f) {
        // Marks the fade as finished, so Update does not run it again.
        _fadeTime = _colors.fadeDuration;
        g->SetTint(_fadeTo);
    } else {
        _fadeTime = 0.0f;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    Refresh(false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    _pointerDown = true;
    // Set here too, so IsPressed holds even when no enter event came before the press.
    _pointerInside = true;
    if (auto* events = EventSystem::Current(GetWorld())) {
        events->SetSelectedGameObject(&GetEntity());
    }
    Refresh(true);
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not tied to IsInteractable, so a press is released even if the widget was disabled
    // meanwhile.
    _pointerDown = false;
    Refresh(false);
}

void Selectable::OnSelect() {
    _selected = true;
    Refresh(false);
}

void Selectable::OnDeselect() {
    _selected = false;
    Refresh(false);
}

}  // namespace engine::ui
