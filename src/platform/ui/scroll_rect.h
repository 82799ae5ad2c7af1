// A viewport that shows part of a larger content rectangle, dragged by a
// finger with inertia (velocity decays by decelerationRate per second) and
// bounds that are elastic (pull past the edge with resistance, spring back
// over about `elasticity` seconds) or clamped. The mouse wheel scrolls by
// scrollSensitivity canvas units a notch. normalizedPosition is (0, 0) at
// the bottom-left of the content and (1, 1) at its top-right. Every change
// drag, glide and wheel step of the content goes through the virtual
// SetContentAnchoredPosition, so a zooming map view can take it over.
// Runs its motion in Update on real time, so menus scroll while paused.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType : std::int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    // The normalised position, whenever the content moved.
    Event<Vec2> OnValueChanged;

    void ReadFields(FieldReader& fields) override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The clipping window; the scroll rect's own rectangle when unset.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    bool Vertical() const { return _vertical; }
    void SetHorizontal(bool h) { _horizontal = h; }
    void SetVertical(bool v) { _vertical = v; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType m) { _movementType = m; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float e) { _elasticity = e; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float s) { _scrollSensitivity = s; }
    // Canvas units per second.
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool Dragging() const { return _dragging; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    // Moves the content; axes that do not scroll keep their position.
    virtual void SetContentAnchoredPosition(Vec2 position);

    // View and content rectangles in the viewport's local units.
    void UpdateBounds();
    Rect ViewBounds() const { return _viewBounds; }
    Rect ContentBounds() const { return _contentBounds; }
    // How far the content must move to be back inside the bounds when
    // moved by delta; zero when it already is.
    Vec2 CalculateOffset(Vec2 delta) const;
    // The content's anchored position changed by delta without the content
    // moving on screen (its pivot moved): a drag in progress and the glide
    // carry on from where the content really is instead of jumping back.
    void ContentShifted(Vec2 delta);

private:
    void SetNormalizedAxis(float value, int axis);
    float NormalizedAxis(int axis) const;
    bool ScreenToView(Vec2 screen, Vec2& local) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 60.0f;

    Rect _viewBounds{};
    Rect _contentBounds{};
    Vec2 _velocity{};
    bool _dragging = false;
    bool _scrolling = false;
    Vec2 _pointerStartLocal{};
    Vec2 _contentStartPosition{};
    Vec2 _previousPosition{};
    bool _hasPrevious = false;
};

}  // namespace engine::ui
