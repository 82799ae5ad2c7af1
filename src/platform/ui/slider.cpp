/*
 * Turns a pointer position along a track into a value between two limits, and shows that value
 * through the anchors of a fill and a handle. UpdateDrag finds the fraction along the track and
 * SetNormalizedValue maps it onto the limits. Set clamps a new value, and only a real change is
 * stored, drawn and, on request, announced.
 */
#include "platform/ui/slider.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <cmath>

namespace engine::ui {

void Slider::ReadFields(FieldReader& fields) {
    Selectable::ReadFields(fields);
    fields.Read("minValue", _minValue);
    fields.Read("maxValue", _maxValue);
    fields.Read("wholeNumbers", _wholeNumbers);
    fields.Read("value", _value);
    fields.Read("direction", _direction);
    // Clamped only after the limits and wholeNumbers are read, or the value would be held to the
    // old ones. No event is raised.
    _value = ClampValue(_value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::SetMinValue(float v) {
    _minValue = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    Set(_value, true);
    // Needed even when Set returns early: with a minimum of 0 and a value of 5, raising the
    // maximum from 10 to 20 moves the fraction from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    _fillRect = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    _handleRect = rt;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The limits may be given in reverse, while std::clamp needs them in order.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    float c = std::clamp(v, lo, hi);
    if (_wholeNumbers) {
        c = std::round(c);
        // Rounding can leave fractional limits: between 0 and 2.6, a value of 2.6 rounds to 3 and
        // is brought back to 2.
        c = std::clamp(c, std::ceil(lo), std::floor(hi));
    }
    return c;
}

float Slider::NormalizedValue() const {
    // Equal limits would mean dividing by zero; the slider then shows its start.
    if (math::Approximately(_minValue, _maxValue)) {
        return 0.0f;
    }
    return math::Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(math::Lerp(_minValue, _maxValue, math::Clamp01(t)));
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    // Compared after clamping, so dragging within one whole-number step raises no event.
    if (clamped == _value) {
        return;
    }
    _value = clamped;
    // Drawn before the event, so listeners find the visuals up to date.
    UpdateVisuals();
    if (notify) {
        OnValueChanged.Raise(_value);
    }
}

int Slider::AxisIndex() const {
    return (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
}

bool Slider::Reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

// At 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed; the handle has both
// anchors at 0.3 or 0.7. Either part may be absent.
void Slider::UpdateVisuals() {
    const int axis = AxisIndex();
    const float t = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vec2 lo{0.0f, 0.0f};
        Vec2 hi{1.0f, 1.0f};
        if (Reversed()) {
            ui::Set(lo, axis, 1.0f - t);
        } else {
            ui::Set(hi, axis, t);
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vec2 lo{0.0f, 0.0f};
        Vec2 hi{1.0f, 1.0f};
        const float at = Reversed() ? 1.0f - t : t;
        ui::Set(lo, axis, at);
        ui::Set(hi, axis, at);
        handle->SetAnchors(lo, hi);
    }
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(data);
    // A press on the bare track must not reuse the grip of an earlier drag.
    _offset = {};
    auto* ui = GetWorld().GetService<UiSystem>();
    RectTransform* handle = _handleRect.Get();
    Vec2 local;
    if (ui != nullptr && handle != nullptr && ui->ScreenToLocal(*handle, data.position, local) &&
        handle->GetRect().Contains(local)) {
        // Remembers where the handle was gripped. UpdateDrag subtracts this, so a handle held 4
        // units off its centre does not jump to the pointer.
        _offset = local - handle->GetRect().Center();
        return;  // grabbed the handle: it moves with the drag only
    }
    UpdateDrag(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    // Lets even the smallest movement drag the handle.
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(data.position);
    }
}

void Slider::UpdateDrag(Vec2 screen) {
    // The track the handle or the fill moves in.
    RectTransform* track = nullptr;
    if (RectTransform* h = _handleRect.Get()) {
        track = h->ParentRect();
    } else if (RectTransform* f = _fillRect.Get()) {
        track = f->ParentRect();
    }
    auto* ui = GetWorld().GetService<UiSystem>();
    Vec2 local;
    if (track == nullptr || ui == nullptr || !ui->ScreenToLocal(*track, screen, local)) {
        return;
    }
    const int axis = AxisIndex();
    const Rect r = track->GetRect();
    const float length = Get(r.Size(), axis);
    if (length <= 0.0f) {
        return;
    }
    // On a track from -100 to 100 with an offset of 4, a pointer at 54 gives 150 / 200 = 0.75, or
    // 0.25 when reversed. Positions past the ends are clamped by SetNormalizedValue.
    float t = (Get(local - _offset, axis) - Get(r.Min(), axis)) / length;
    if (Reversed()) {
        t = 1.0f - t;
    }
    SetNormalizedValue(t);
}

}  // namespace engine::ui
