/*
 * Turns anchors, pivot, offset and size delta into a rectangle size and the entity's local
 * position. Setters store their value and end in Changed, which either re-places the whole subtree
 * and marks layout dirty, or moves just this entity. Size is worked out on demand up the parent
 * chain and cached against a global change count, so that count has to rise before a size is read
 * again. ReadFields only stores values; they take effect in OnEnable.
 */
#include "platform/ui/rect_transform.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace engine::ui {

namespace {
// Bumped by every change of any rectangle's size or anchors: a cached size is good while the
// count it was taken at is current and the entity kept its parent.
std::uint64_t gRectChanges = 1;
}  // namespace

void RectTransform::ReadFields(FieldReader& fields) {
    fields.Read("anchorMin", _anchorMin);
    fields.Read("anchorMax", _anchorMax);
    fields.Read("pivot", _pivot);
    fields.Read("anchoredPosition", _anchoredPosition);
    fields.Read("sizeDelta", _sizeDelta);
}

void RectTransform::OnEnable() {
    Changed(true);
}

// Only drops cached sizes and asks for a new layout; no position is recomputed here.
void RectTransform::OnDisable() {
    ++gRectChanges;
    if (auto* ui = GetWorld().GetService<UiSystem>()) {
        ui->MarkLayoutDirty();
    }
}

void RectTransform::SetAnchorMin(Vec2 v) {
    if (v != _anchorMin) {
        _anchorMin = v;
        Changed(true);
    }
}

void RectTransform::SetAnchorMax(Vec2 v) {
    if (v != _anchorMax) {
        _anchorMax = v;
        Changed(true);
    }
}

// Setting both together re-places the subtree once instead of once per anchor.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min != _anchorMin || max != _anchorMax) {
        _anchorMin = min;
        _anchorMax = max;
        Changed(true);
    }
}

void RectTransform::SetPivot(Vec2 v) {
    if (v != _pivot) {
        _pivot = v;
        // The pivot leaves the size alone, but it moves the origin of the local rectangle from
        // which children's anchors are measured, so the subtree must be placed again.
        Changed(true);
    }
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (v != _anchoredPosition) {
        _anchoredPosition = v;
        Changed(false);
    }
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v != _sizeDelta) {
        _sizeDelta = v;
        Changed(true);
    }
}

// With position 10, size delta 100 and pivot 0.5, the offsets are 10 - 50 = -40 and 10 + 50 = 60.
Vec2 RectTransform::OffsetMin() const {
    return _anchoredPosition - Vec2::Scale(_sizeDelta, _pivot);
}

Vec2 RectTransform::OffsetMax() const {
    return _anchoredPosition + Vec2::Scale(_sizeDelta, Vec2{1.0f, 1.0f} - _pivot);
}

// Moves the lower left corner and keeps the upper right one. From position 10, delta 100, pivot
// 0.5, setting -20 gives an offset of 20, delta 80 and position 20, so OffsetMax stays at 60.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - OffsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vec2::Scale(offset, Vec2{1.0f, 1.0f} - _pivot);
    Changed(true);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    _sizeDelta += offset;
    // The position takes the pivot's share of the growth, which holds OffsetMin still.
    _anchoredPosition += Vec2::Scale(offset, _pivot);
    Changed(true);
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    // Insets of 10 and 30 with pivot 0.5 give a delta of -40 and a position of 5 - 15 = -10. In a
    // parent 200 wide that is a width of 160, running from 10 to 170.
    _sizeDelta = -(insetMin + insetMax);
    _anchoredPosition =
        Vec2::Scale(insetMin, Vec2{1.0f, 1.0f} - _pivot) - Vec2::Scale(insetMax, _pivot);
    Changed(true);
}

RectTransform* RectTransform::ParentRect() const {
    Entity* parent = GetEntity().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::Size() const {
    const Entity* parentEntity = GetEntity().Parent();
    // The stamp starts at 0 and the count at 1, so the first call computes. The parent is compared
    // as well, because a move to another parent need not raise the count.
    if (_sizeStamp == gRectChanges && _sizeParent == parentEntity) {
        return _size;
    }
    const RectTransform* parent = ParentRect();
    // A parent 200 wide, anchors 0.25 and 0.75 and a delta of 20 give 100 + 20 = 120. Without a
    // parent rectangle the delta is the whole size.
    _size = parent == nullptr ? _sizeDelta
                              : Vec2::Scale(parent->Size(), _anchorMax - _anchorMin) + _sizeDelta;
    _sizeStamp = gRectChanges;
    _sizeParent = parentEntity;
    return _size;
}

Rect RectTransform::GetRect() const {
    const Vec2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    const RectTransform* parent = ParentRect();
    const float parentSize = parent != nullptr ? Get(parent->Size(), a) : 0.0f;
    Vec2 delta = _sizeDelta;
    // Solves Size() for the delta: for a size of 150 in a parent of 200 with anchors 0 and 1, the
    // delta is -50.
    Set(delta, a, size - parentSize * (Get(_anchorMax, a) - Get(_anchorMin, a)));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    // With y up, Top and Right are the edges at anchor 1, and an inset from them counts in the
    // negative direction.
    const bool fromFar = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromFar ? 1.0f : 0.0f;
    Vec2 anchorMin = _anchorMin;
    Vec2 anchorMax = _anchorMax;
    Vec2 sizeDelta = _sizeDelta;
    Vec2 position = _anchoredPosition;
    Set(anchorMin, axis, anchor);
    Set(anchorMax, axis, anchor);
    Set(sizeDelta, axis, size);
    const float pivot = Get(_pivot, axis);
    // For Top with inset 10, size 40 and pivot 0.5 the position is -10 - 20 = -30, so the
    // rectangle covers 10 to 50 below the edge.
    Set(position, axis, fromFar ? -inset - size * (1.0f - pivot) : inset + size * pivot);
    // Placing a rectangle where it already is must not mark layout dirty again.
    if (anchorMin == _anchorMin && anchorMax == _anchorMax && sizeDelta == _sizeDelta &&
        position == _anchoredPosition) {
        return;
    }
    const bool sizeChanged =
        sizeDelta != _sizeDelta || anchorMin != _anchorMin || anchorMax != _anchorMax;
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _sizeDelta = sizeDelta;
    _anchoredPosition = position;
    Changed(sizeChanged);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = GetRect();
    const Affine& m = GetEntity().GetTransform().WorldMatrix();
    return {m.TransformPoint({r.x, r.y, 0.0f}), m.TransformPoint({r.x, r.YMax(), 0.0f}),
            m.TransformPoint({r.XMax(), r.YMax(), 0.0f}), m.TransformPoint({r.XMax(), r.y, 0.0f})};
}

Rect RectTransform::WorldRect() const {
    const auto c = WorldCorners();
    // Rotation or a negative scale can make any corner the lowest or highest, so all four are
    // compared.
    Vec2 lo{c[0].x, c[0].y};
    Vec2 hi = lo;
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Vec2 RectTransform::WorldToLocal(Vec3 world) const {
    return GetEntity().GetTransform().InverseTransformPoint(world).XY();
}

// Without a parent rectangle the entity keeps the local position it has.
void RectTransform::Apply() {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return;
    }
    const Rect pr = parent->GetRect();
    const Vec2 anchorLo = pr.Min() + Vec2::Scale(pr.Size(), _anchorMin);
    const Vec2 anchorHi = pr.Min() + Vec2::Scale(pr.Size(), _anchorMax);
    // The parent's rectangle has its pivot at 0, so the result is already a local position. Parent
    // width 200 with pivot 0.5 starts at -100; anchors 0.25 and 0.75 lie at -50 and 50; pivot 0.5
    // puts the reference at 0.
    const Vec2 reference = anchorLo + Vec2::Scale(anchorHi - anchorLo, _pivot);
    const Vec2 position = reference + _anchoredPosition;
    Transform& t = GetEntity().GetTransform();
    const Vec3 current = t.LocalPosition();
    if (current.x != position.x || current.y != position.y) {
        t.SetLocalPosition({position.x, position.y, current.z});
    }
}

void RectTransform::ApplyTree() {
    Apply();
    Entity& e = GetEntity();
    for (std::size_t i = 0; i < e.ChildCount(); ++i) {
        // A hidden child is placed when it is shown again (OnEnable).
        Entity* child = e.GetChild(i);
        if (!child->ActiveSelf()) {
            continue;
        }
        // The walk ends at a child without a RectTransform; nothing below that child is visited.
        if (auto* rt = child->GetComponent<RectTransform>()) {
            rt->ApplyTree();
        }
    }
}

void RectTransform::Changed(bool sizeChanged) {
    if (sizeChanged) {
        // Must come before ApplyTree, which reads sizes and would otherwise get the cached old
        // ones.
        ++gRectChanges;
        // Children's anchors refer to this size.
        ApplyTree();
        if (auto* ui = GetWorld().GetService<UiSystem>()) {
            ui->MarkLayoutDirty();
        }
    } else {
        // A pure move leaves children's local positions valid, so they follow through their
        // parent's transform.
        Apply();
    }
}

}  // namespace engine::ui
