/*
 * Turns pinches and wheel turns into a target zoom and eases the content's scale towards it.
 * Update runs the frame in a fixed order: pending layout, pinch, wheel, easing, then the scroll
 * rect's own update. Both gestures go through ZoomAround, which moves the content's pivot under
 * the fingers or pointer, so later scale changes leave that point in place. _currentZoom is the
 * shared target, while the scale actually shown lives in the content's transform.
 */
#include "menus/pinchable_scroll_view.h"

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

// The scale stops easing once it is this close to the target.
constexpr float kZoomTolerance = 0.001f;

float ScaleOf(const RectTransform& rect) {
    return rect.GetEntity().GetTransform().LocalScale().x;
}

}  // namespace

void PinchableScrollView::ReadFields(engine::FieldReader& fields) {
    ScrollRect::ReadFields(fields);
    fields.Read("minZoom", _minZoom);
    fields.Read("maxZoom", _maxZoom);
    fields.Read("zoomLerpSpeed", _zoomLerpSpeed);
    fields.Read("mouseWheelSensitivity", _mouseWheelSensitivity);
    // Sets the target only; the content starts from its own scale and moves to this one in
    // EaseScale.
    fields.Read("currentZoom", _currentZoom);
    fields.Read("coverViewport", _coverViewport);
}

void PinchableScrollView::Awake() {
    // The view's own conversions go through the content's canvas, which
    // knows the camera a world-space canvas is seen by.
    _camera = engine::Camera::Main(GetWorld());
    if (auto* input = GetWorld().GetService<engine::Input>()) {
        input->SetMultiTouchEnabled(true);
    }
}

void PinchableScrollView::Update() {
    // The conversions and corner positions used below depend on the rectangles, so a pending
    // layout is applied before they are read.
    if (auto* ui = GetWorld().GetService<engine::ui::UiSystem>();
        ui != nullptr && ui->LayoutDirty()) {
        ui->UpdateLayout();
    }
    engine::Input* input = GetWorld().GetService<engine::Input>();
    const int touches = input != nullptr ? input->TouchCount() : 0;
    if (touches == 2) {
        // A third finger ends the pinch, as only a count of two keeps it going. Going back to two
        // fingers starts a new one with a fresh distance and zoom, so the map does not jump.
        if (!_isPinching) {
            _isPinching = true;
            OnPinchStart();
        }
        OnPinch();
    } else {
        _isPinching = false;
        // Panning stays blocked after a pinch until every finger is lifted,
        // so the last finger does not drag the map away.
        if (touches == 0 && blockPan) {
            blockPan = false;
            StopMovement();
        }
    }

    const float wheel = input != nullptr ? input->GetAxis("Mouse ScrollWheel") : 0.0f;
    if (std::fabs(wheel) > std::numeric_limits<float>::denorm_min()) {
        // The wheel multiplies the target, so a turn has the same relative effect at each zoom
        // level. With target 0.4, wheel 0.1 and sensitivity 1 the new target is 0.4 * 1.1 = 0.44,
        // before clamping.
        _currentZoom = std::clamp(_currentZoom * (1.0f + wheel * _mouseWheelSensitivity),
                                  EffectiveMinZoom(), EffectiveMaxZoom());
        ZoomAround(input->MousePosition());
    }

    // Unscaled time keeps the easing running while the game's time scale is 0.
    EaseScale(GetTime().UnscaledDeltaTime());
    ScrollRect::Update();
}

void PinchableScrollView::OnDisable() {
    ScrollRect::OnDisable();
    // blockPan is left as it is; the next Update that sees no touches clears it.
    _isPinching = false;
}

float PinchableScrollView::EffectiveMinZoom() const {
    return _coverViewport ? std::max(_minZoom, CoverZoom()) : _minZoom;
}

float PinchableScrollView::EffectiveMaxZoom() const {
    // Covering the viewport may need more than _maxZoom. Raising the maximum to the minimum keeps
    // the range valid for std::clamp, whose behaviour is undefined when low exceeds high.
    return std::max(_maxZoom, EffectiveMinZoom());
}

void PinchableScrollView::OnPinchStart() {
    engine::Input* input = GetWorld().GetService<engine::Input>();
    RectTransform* content = Content();
    if (input == nullptr || input->TouchCount() < 2 || content == nullptr) {
        return;
    }
    const Vec2 p0 = input->GetTouch(0).position;
    const Vec2 p1 = input->GetTouch(1).position;
    // The local distance between two fixed screen points shrinks as the content grows. Multiplying
    // by the scale cancels that, so easing during the pinch does not feed back into the measured
    // distance.
    _startPinchDist = Distance(p0, p1) * ScaleOf(*content);
    _startPinchZoom = _currentZoom;
    ZoomAround((p0 + p1) * 0.5f);
    blockPan = true;
    // A pinch ends any glide: the fingers hold the map now.
    StopMovement();
}

void PinchableScrollView::OnPinch() {
    engine::Input* input = GetWorld().GetService<engine::Input>();
    RectTransform* content = Content();
    if (input == nullptr || input->TouchCount() < 2 || content == nullptr) {
        return;
    }
    const float d =
        Distance(input->GetTouch(0).position, input->GetTouch(1).position) * ScaleOf(*content);
    // Fingers that went down on the same spot: measure from where they part.
    if (_startPinchDist <= std::numeric_limits<float>::epsilon()) {
        _startPinchDist = d;
        _startPinchZoom = _currentZoom;
        return;
    }
    // The zoom follows the ratio to the start of the pinch, not to the last frame, so errors do
    // not add up. Fingers going from 200 to 300 apart with a start zoom of 0.4 give 1.5 * 0.4 =
    // 0.6, then the clamp.
    _currentZoom =
        std::clamp(d / _startPinchDist * _startPinchZoom, EffectiveMinZoom(), EffectiveMaxZoom());
}

float PinchableScrollView::Distance(Vec2 pos1, Vec2 pos2) const {
    auto* ui = GetWorld().GetService<engine::ui::UiSystem>();
    RectTransform* content = Content();
    Vec2 a;
    Vec2 b;
    if (ui == nullptr || content == nullptr || !ui->ScreenToLocal(*content, pos1, a) ||
        !ui->ScreenToLocal(*content, pos2, b)) {
        // A failed conversion reads as zero distance, which OnPinch takes as a start distance
        // still to be measured.
        return 0.0f;
    }
    return Vec2::Distance(a, b);
}

void PinchableScrollView::SetPivot(RectTransform* rect, Vec2 pivot) {
    if (rect == nullptr) {
        return;
    }
    const Vec2 size = rect->Size();
    const Vec2 delta = rect->Pivot() - pivot;
    engine::Transform& transform = rect->GetEntity().GetTransform();
    const Vec3 before = transform.LocalPosition();
    // Moving the pivot by a fraction of the size must move the position by the same stretch, at
    // the current scale. For width 1000, scale 0.5 and pivot x from 0.5 to 0.7, delta is -0.2 and
    // the position goes up by 0.2 * 1000 * 0.5 = 100. Only the x scale is used, so the scale has
    // to be uniform.
    const Vec2 wanted = before.XY() - Vec2::Scale(delta, size) * transform.LocalScale().x;
    rect->SetPivot(pivot);
    if (rect->ParentRect() == nullptr) {
        transform.SetLocalPosition({wanted.x, wanted.y, before.z});
        return;
    }
    // Under a parent rectangle the local position follows the anchors, so the
    // correction goes into the anchored position (stretched anchors move
    // their reference point with the pivot too).
    const Vec2 placed = transform.LocalPosition().XY();
    rect->SetAnchoredPosition(rect->AnchoredPosition() + (wanted - placed));
}

void PinchableScrollView::OnScroll(engine::ui::PointerEventData&) {}

void PinchableScrollView::SetContentAnchoredPosition(Vec2 position) {
    // Stops the scroll rect's requests during and after a pinch. The pivot correction in SetPivot
    // writes to the rectangle directly and so is not held back.
    if (_isPinching || blockPan) {
        return;
    }
    ScrollRect::SetContentAnchoredPosition(position);
}

void PinchableScrollView::ZoomAround(Vec2 screenPoint) {
    _startPinchScreenPosition = screenPoint;
    auto* ui = GetWorld().GetService<engine::ui::UiSystem>();
    RectTransform* content = Content();
    Vec2 local;
    if (ui == nullptr || content == nullptr || !ui->ScreenToLocal(*content, screenPoint, local)) {
        return;
    }
    _startPinchCenterPosition = local;
    const Vec2 size = content->Size();
    // The size is a divisor below, so an empty rectangle keeps its pivot.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const Vec2 pivot = content->Pivot();
    // The local point is measured from the current pivot. With width 1000, pivot x 0.5 and the
    // point 200 to the right, the new pivot x is (500 + 200) / 1000 = 0.7.
    const Vec2 newPivot{(pivot.x * size.x + local.x) / size.x,
                        (pivot.y * size.y + local.y) / size.y};
    const Vec2 before = content->AnchoredPosition();
    SetPivot(content, newPivot);
    // The scroll rect is told how far the anchored position moved, since this shift comes from the
    // pivot change and not from a drag.
    ContentShifted(content->AnchoredPosition() - before);
}

float PinchableScrollView::CoverZoom() const {
    RectTransform* content = Content();
    RectTransform* view = Viewport();
    if (content == nullptr || view == nullptr) {
        return 0.0f;
    }
    const float scale = ScaleOf(*content);
    if (scale <= std::numeric_limits<float>::epsilon()) {
        return 0.0f;
    }
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi = -lo;
    // The corners are taken into the viewport's space and boxed there, so both sizes compared
    // below are in the same units.
    for (const Vec3& corner : content->WorldCorners()) {
        const Vec2 p = view->WorldToLocal(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vec2 shown = hi - lo;
    const engine::Rect viewRect = view->GetRect();
    if (shown.x <= 0.0f || shown.y <= 0.0f) {
        return 0.0f;
    }
    // The content's extent scales with its own scale; the view's does not.
    return scale * std::max(viewRect.width / shown.x, viewRect.height / shown.y);
}

void PinchableScrollView::EaseScale(float dt) {
    RectTransform* content = Content();
    if (content == nullptr) {
        return;
    }
    engine::Transform& transform = content->GetEntity().GetTransform();
    const Vec3 scale = transform.LocalScale();
    if (_coverViewport) {
        // A wider screen than last frame must not show the map's edge even
        // for the frames an ease would take.
        const float cover = CoverZoom();
        // Raises the target as well, or the easing would pull the scale back below the covering
        // size.
        _currentZoom = std::max(_currentZoom, cover);
        if (scale.x < cover) {
            transform.SetLocalScale({cover, cover, cover});
            return;
        }
    }
    if (std::fabs(scale.x - _currentZoom) > kZoomTolerance) {
        // The clamp keeps a long frame from overshooting: at speed 10, a frame of 0.016 s covers
        // 0.16 of the remaining gap, while one of 0.2 s gives 2, cut to 1, and lands on the
        // target.
        const float t = std::clamp(_zoomLerpSpeed * dt, 0.0f, 1.0f);
        transform.SetLocalScale(Vec3::Lerp(scale, {_currentZoom, _currentZoom, _currentZoom}, t));
    }
}
