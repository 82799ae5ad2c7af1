/*
 * Moves a content rectangle inside a viewport by writing its anchored position, in answer to
 * drags, wheel steps, glide and spring-back. UpdateBounds measures both rectangles in the
 * viewport's local units, and CalculateOffset then tells how far a planned move would leave the
 * content out of bounds, so the measuring has to come first. While a drag lasts, OnDrag places the
 * content and Update only derives a velocity from its movement. Once the drag ends, Update spends
 * that velocity as a glide or a spring. Update also raises the change event, by comparing the
 * position with the one it stored last time.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// The critically damped spring the elastic bounds use to come back.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the elasticity is 0; the content then returns practically at once.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x without a call to exp: x = 1 gives 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step went past the target. The output is put on the target first, so the
    // velocity below works out as 0 and the motion ends there.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0.0f;
    }
    return output;
}

// Resistance when pulled past the edge: the further, the less it follows.
float RubberDelta(float overStretching, float viewSize) {
    // Avoids a division by zero. Handing the stretch back whole makes OnDrag cancel its own
    // correction, so the content follows the pointer freely.
    if (viewSize <= 0.0f) {
        return overStretching;
    }
    // The result approaches viewSize but never reaches it. In a view of 100, a pull of 100 gives
    // about 35.5 and a pull of 200 about 52.4.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::ReadFields(FieldReader& fields) {
    fields.Read("horizontal", _horizontal);
    fields.Read("vertical", _vertical);
    fields.Read("movementType", _movementType);
    fields.Read("elasticity", _elasticity);
    fields.Read("inertia", _inertia);
    fields.Read("decelerationRate", _decelerationRate);
    fields.Read("scrollSensitivity", _scrollSensitivity);
}

// Forgets the last position, so the first Update only records where the content is and raises no
// event.
void ScrollRect::OnEnable() {
    _hasPrevious = false;
}

// A drag cut off here does not resume: OnDrag ignores the pointer until OnBeginDrag sets _dragging
// again.
void ScrollRect::OnDisable() {
    _dragging = false;
    _scrolling = false;
    _velocity = {};
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) {
        return v;
    }
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = Viewport();
    RectTransform* content = _content.Get();
    if (view == nullptr) {
        return;
    }
    _viewBounds = view->GetRect();
    if (content == nullptr) {
        _contentBounds = {};
        return;
    }
    const auto corners = content->WorldCorners();
    // Starts inside out, so the first corner replaces both limits.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (const Vec3& c : corners) {
        const Vec2 p = view->WorldToLocal(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, grown about
    // the content's pivot, so a short list rests where its pivot puts it.
    Vec2 size = hi - lo;
    Vec2 centre = (lo + hi) * 0.5f;
    const Vec2 pivot = content->Pivot();
    const Vec2 excess = _viewBounds.Size() - size;
    if (excess.x > 0) {
        // With 40 wide content, a 100 wide view and pivot.x 0, the excess is 60 and the centre
        // moves right by 30: the box grows to 100 while its left edge stays put.
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = _viewBounds.width;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = _viewBounds.height;
    }
    _contentBounds = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// Works on the rectangles stored by the last UpdateBounds. With a view from 0 to 100 and content
// from 0 to 300, a delta of +20 leaves a gap of 20 on the left and gives -20. As UpdateBounds
// makes the content at least as large as the view, only one side of an axis can show a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vec2 lo = _contentBounds.Min();
    Vec2 hi = _contentBounds.Max();
    if (_horizontal) {
        lo.x += delta.x;
        hi.x += delta.x;
        const float maxOffset = _viewBounds.XMax() - hi.x;
        const float minOffset = _viewBounds.x - lo.x;
        // The small tolerance keeps rounding noise from counting as out of bounds and starting the
        // spring.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (_vertical) {
        lo.y += delta.y;
        hi.y += delta.y;
        const float maxOffset = _viewBounds.YMax() - hi.y;
        const float minOffset = _viewBounds.y - lo.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Moving _previousPosition as well keeps Update from taking the shift for movement, which would
// add velocity and raise OnValueChanged.
void ScrollRect::ContentShifted(Vec2 delta) {
    _contentStartPosition += delta;
    _previousPosition += delta;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    const Vec2 current = content->AnchoredPosition();
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
        // CalculateOffset reads the stored rectangles, so they must follow the move at once.
        UpdateBounds();
    }
}

void ScrollRect::Update() {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    // Pending layout can still change the rectangles, so it is settled before they are measured.
    if (auto* ui = GetWorld().GetService<UiSystem>(); ui != nullptr && ui->LayoutDirty()) {
        ui->UpdateLayout();
    }
    UpdateBounds();
    const float dt = GetTime().UnscaledDeltaTime();
    // Without elapsed time there is no motion to run, and the drag velocity below divides by dt.
    if (dt <= 0.0f) {
        return;
    }
    const Vec2 offset = CalculateOffset({});
    if (!_dragging && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 position = content->AnchoredPosition();
        // The axes are independent: one can spring back while the other still glides.
        for (int axis = 0; axis < 2; ++axis) {
            const float o = ui::Get(offset, axis);
            float v = ui::Get(_velocity, axis);
            if (_movementType == MovementType::Elastic && o != 0.0f) {
                // A wheel step since the last Update makes the spring three times slower for this
                // frame, 0.3 instead of 0.1 seconds at the default elasticity.
                const float smoothTime = _scrolling ? _elasticity * 3.0f : _elasticity;
                const float from = ui::Get(position, axis);
                ui::Set(position, axis, SmoothDamp(from, from + o, v, smoothTime, dt));
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
            } else if (_inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after one second, however many frames that takes.
                v *= std::pow(_decelerationRate, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
                ui::Set(position, axis, ui::Get(position, axis) + v * dt);
            } else {
                v = 0.0f;
            }
            ui::Set(_velocity, axis, v);
        }
        if (_movementType == MovementType::Clamped) {
            // Takes the overshoot off the planned position before it is written, so the content is
            // not placed past the edge.
            position += CalculateOffset(position - content->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia) {
        const Vec2 newVelocity = (content->AnchoredPosition() - _previousPosition) / dt;
        // Blends towards the measured speed to even out jerky pointer input. With dt 0.02 the
        // share is 0.2, so from rest a move of 10 units (500 a second) gives 100. The cap stops
        // long frames from overshooting.
        _velocity = Vec2::Lerp(_velocity, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    const Vec2 now = content->AnchoredPosition();
    // Compares with the previous Update, so several moves within one frame raise a single event.
    if (_hasPrevious && now != _previousPosition) {
        OnValueChanged.Raise(NormalizedPosition());
    }
    _previousPosition = now;
    _hasPrevious = true;
    _scrolling = false;
}

bool ScrollRect::ScreenToView(Vec2 screen, Vec2& local) const {
    auto* ui = GetWorld().GetService<UiSystem>();
    RectTransform* view = Viewport();
    return ui != nullptr && view != nullptr && ui->ScreenToLocal(*view, screen, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || _content.Get() == nullptr) {
        return;
    }
    UpdateBounds();
    // When the point cannot be converted, _dragging stays false and the following OnDrag calls do
    // nothing.
    if (!ScreenToView(data.position, _pointerStartLocal)) {
        return;
    }
    _contentStartPosition = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || !IsActiveAndEnabled() || _content.Get() == nullptr) {
        return;
    }
    Vec2 local;
    if (!ScreenToView(data.position, local)) {
        return;
    }
    UpdateBounds();
    // Counts from the start of the drag instead of adding up steps, so edge corrections do not
    // pile up and the content meets the pointer again on the way back.
    Vec2 position = _contentStartPosition + (local - _pointerStartLocal);
    const Vec2 offset = CalculateOffset(position - _content->AnchoredPosition());
    // Brings the content back to the edge; the elastic case then lets part of the pull through
    // again. Pulled 100 past the edge of a 100 wide view, it ends about 35.5 past it.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) {
            position.x -= RubberDelta(offset.x, _viewBounds.width);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, _viewBounds.height);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so the next Update carries on with the glide.
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActiveAndEnabled() || _content.Get() == nullptr) {
        return;
    }
    UpdateBounds();
    // Wheel up (positive) shows what is above: the content moves down.
    Vec2 delta{data.scrollDelta.x, -data.scrollDelta.y};
    // With a single scrolling axis the larger wheel component drives it, so a sideways wheel also
    // moves a vertical list: (3, -1) becomes (0, 3).
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    _scrolling = true;
    Vec2 position = _content->AnchoredPosition() + delta * _scrollSensitivity;
    // Elastic content may step past the edge here; Update springs it back.
    if (_movementType == MovementType::Clamped) {
        position += CalculateOffset(position - _content->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

float ScrollRect::NormalizedAxis(int axis) const {
    // Refreshes the stored rectangles from a const getter, so the answer is current even between
    // Updates.
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float contentSize = ui::Get(_contentBounds.Size(), axis);
    const float viewSize = ui::Get(_viewBounds.Size(), axis);
    const float contentMin = ui::Get(_contentBounds.Min(), axis);
    const float viewMin = ui::Get(_viewBounds.Min(), axis);
    // Content that fits has nothing to scroll, and the division below would be by about zero; the
    // answer is then just 0 or 1.
    if (contentSize <= viewSize + 1e-4f) {
        return viewMin > contentMin ? 1.0f : 0.0f;
    }
    // With a view from 0 to 100 and content from -50 to 250, this is 50 / 200 = 0.25.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::HorizontalNormalizedPosition() const {
    return NormalizedAxis(0);
}

float ScrollRect::VerticalNormalizedPosition() const {
    return NormalizedAxis(1);
}

Vec2 ScrollRect::NormalizedPosition() const {
    return {NormalizedAxis(0), NormalizedAxis(1)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    if (content == nullptr) {
        return;
    }
    if (auto* ui = GetWorld().GetService<UiSystem>(); ui != nullptr && ui->LayoutDirty()) {
        ui->UpdateLayout();
    }
    UpdateBounds();
    const float hidden = ui::Get(_contentBounds.Size(), axis) - ui::Get(_viewBounds.Size(), axis);
    // The inverse of NormalizedAxis: with 200 units hidden, a value of 0.25 puts the content's
    // minimum 50 below the view's. The value is not clamped, so one outside 0 to 1 places the
    // content past an edge.
    const float wantedMin = ui::Get(_viewBounds.Min(), axis) - value * hidden;
    Vec2 position = content->AnchoredPosition();
    const float moved = wantedMin - ui::Get(_contentBounds.Min(), axis);
    if (std::fabs(moved) > 0.01f) {
        ui::Set(position, axis, ui::Get(position, axis) + moved);
        // Setting the position is allowed on an axis that does not drag.
        content->SetAnchoredPosition(position);
        // Otherwise a running glide would carry the content away from the position just set.
        ui::Set(_velocity, axis, 0.0f);
        UpdateBounds();
    }
}

}  // namespace engine::ui
