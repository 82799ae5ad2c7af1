// The rectangle of a UI entity, placed inside its parent's rectangle by
// anchors (fractions of the parent, min and max corner), a pivot (fraction of
// its own size; the point it turns and scales about and that
// anchoredPosition places), anchoredPosition (pivot offset from the anchor
// reference point) and sizeDelta (size beyond the anchors' span). Units are
// the canvas's, y up. It drives its entity's local position (x, y) whenever
// its parent is a RectTransform; scale and z rotation stay on the transform.
// Cost: Size() is cached until any rectangle changes or the entity moves to
// another parent; hidden children are placed when they are shown again.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/ui/ui_types.h"

#include <array>
#include <cstdint>

namespace engine::ui {

class RectTransform final : public Component {
public:
    enum class Edge : std::int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    void ReadFields(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    // Both anchors at once (a point when min == max).
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Offsets of the corners from their anchors.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretches to the parent with the given insets (left, bottom) and (right, top).
    void Stretch(Vec2 insetMin = {}, Vec2 insetMax = {});

    // Local rectangle: the pivot is the origin, so x = -pivot.x * width.
    Rect GetRect() const;
    Vec2 Size() const;
    // Size along an axis keeping the anchors, as layouts set it.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors this axis to one parent edge and places the rectangle inset
    // from it; insets from Top count downwards.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in world space (canvas units for screen canvases): bottom
    // left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    // World point to this rectangle's local plane (z dropped).
    Vec2 WorldToLocal(Vec3 world) const;

    // Recomputes the entity's local position from the anchors; called by
    // every setter and by the canvas pass whenever the layout is dirty.
    void Apply();
    // Apply() on this and every RectTransform below.
    void ApplyTree();

    RectTransform* ParentRect() const;

private:
    void Changed(bool sizeChanged);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100.0f, 100.0f};
    mutable Vec2 _size{};
    mutable std::uint64_t _sizeStamp = 0;
    mutable const Entity* _sizeParent = nullptr;
};

}  // namespace engine::ui
