// The scroll view that holds a faction map: the scroll rect's drag, inertia
// and bounds, plus zoom. Two fingers pinch, or the mouse wheel turns, to set a
// target zoom; the content's scale eases towards it every frame, around the
// point under the fingers or the pointer. While a pinch is on, and until every
// finger has lifted after it, the map does not pan. The hub disables the
// component while a popup is open; disabled, it neither zooms, eases nor pans.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/object.h"
#include "platform/ui/scroll_rect.h"

namespace engine {
class Camera;
}  // namespace engine

class PinchableScrollView final : public engine::ui::ScrollRect {
public:
    float _minZoom = 0.3f;
    float _maxZoom = 1.0f;
    // Per second.
    float _zoomLerpSpeed = 10.0f;
    float _mouseWheelSensitivity = 1.0f;
    // While true the view ignores requests to move the content.
    bool blockPan = false;
    // When true the zoom never goes below what the content needs to cover
    // the whole viewport (it may then exceed _maxZoom), so a map shows no
    // edge on very wide or tall screens.
    bool _coverViewport = false;

    // Keys: the scroll rect's, plus minZoom, maxZoom, zoomLerpSpeed,
    // mouseWheelSensitivity, currentZoom, coverViewport.
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The target zoom (uniform scale of the content).
    float CurrentZoom() const { return _currentZoom; }
    void SetCurrentZoom(float zoom) { _currentZoom = zoom; }
    bool IsPinching() const { return _isPinching; }
    // The lowest and highest target zoom right now: _minZoom and _maxZoom,
    // raised to cover the viewport when _coverViewport is on.
    float EffectiveMinZoom() const;
    float EffectiveMaxZoom() const;

    void OnPinchStart();
    void OnPinch();
    // Distance between two screen points measured in the content's local space.
    float Distance(engine::Vec2 pos1, engine::Vec2 pos2) const;
    // Moves a rectangle's pivot without moving it on screen.
    static void SetPivot(engine::ui::RectTransform* rect, engine::Vec2 pivot);

    // The wheel zooms this view; it never scrolls it.
    void OnScroll(engine::ui::PointerEventData& data) override;

protected:
    void SetContentAnchoredPosition(engine::Vec2 position) override;

private:
    // Records the screen point and the content point under it, and moves
    // the content's pivot there so the zoom happens around it.
    void ZoomAround(engine::Vec2 screenPoint);
    // The zoom at which the content just covers the viewport; 0 when unknown.
    float CoverZoom() const;
    void EaseScale(float dt);

    engine::Ref<engine::Camera> _camera;
    float _currentZoom = 0.4f;
    bool _isPinching = false;
    float _startPinchDist = 0.0f;
    float _startPinchZoom = 0.0f;
    engine::Vec2 _startPinchCenterPosition;
    engine::Vec2 _startPinchScreenPosition;
};
