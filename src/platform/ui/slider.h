// A value between minValue and maxValue set by dragging a handle along a
// track (volume, zoom). The fill rectangle and the handle are placed by
// anchors from the normalised value, so they follow any track size. With
// wholeNumbers the value snaps to integers. Pressing the track jumps the
// handle there; OnValueChanged fires for every change of value.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/object.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class RectTransform;

class Slider final : public Selectable,
                     public IInitializePotentialDragHandler,
                     public IDragHandler {
public:
    enum class Direction : std::int32_t {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3
    };

    Event<float> OnValueChanged;

    void ReadFields(FieldReader& fields) override;
    void OnEnable() override;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    float Value() const { return _value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 between min and max.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);

    RectTransform* FillRect() const { return _fillRect.Get(); }
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetFillRect(RectTransform* rt);
    void SetHandleRect(RectTransform* rt);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(Vec2 screen);
    int AxisIndex() const;
    bool Reversed() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Vec2 _offset{};  // where on the handle it was grabbed, so it does not jump
};

}  // namespace engine::ui
