/*
 * Keeps local position, angles and scale, and builds the world matrix lazily from them and the
 * parent's. Setters mark this transform and its descendants dirty; WorldMatrix clears the flag on
 * the way back from the root. The angle and scale getters don't use the matrix but combine local
 * values up the parent chain.
 */
#include "platform/runtime/transform.h"

#include "platform/runtime/entity.h"

#include <cmath>

namespace engine {

namespace {

// Change stamps for every transform of the process: newer is larger.
std::uint64_t gLastChangeStamp = 0;

}  // namespace

void Transform::MarkDirty() {
    // Only the transform that was set gets a new stamp; descendants are just marked dirty.
    _changeStamp = ++gLastChangeStamp;
    MarkWorldDirty();
}

void Transform::MarkWorldDirty() {
    if (_dirty) {
        return;  // everything below is dirty already
    }
    _dirty = true;
    // The children have stayed dirty since the last walk. If a parent is moved, read and moved
    // again while no child was read, the second move skips them.
    if (_childrenDirty) {
        return;
    }
    for (std::size_t i = 0; i < _owner->ChildCount(); ++i) {
        _owner->GetChild(i)->GetTransform().MarkWorldDirty();
    }
    _childrenDirty = true;
}

void Transform::SetLocalPosition(Vec3 p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
    _localEuler = degrees;
    _linearDirty = true;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    _linearDirty = true;
    MarkDirty();
}

const Affine& Transform::WorldMatrix() const {
    if (_dirty) {
        // Rotation and scale are cached apart from position, so a transform that only moves
        // doesn't rebuild them.
        if (_linearDirty) {
            _localLinear = Affine::TRS({}, _localEuler, _localScale);
            _linearDirty = false;
        }
        Affine local = _localLinear;
        local.t = _localPosition;
        const Transform* parent = Parent();
        _world = parent != nullptr ? parent->WorldMatrix() * local : local;
        _dirty = false;
        // With this child clean, the parent's next change must walk its children again.
        if (_parent != nullptr) {
            _parent->_childrenDirty = false;
        }
    }
    return _world;
}

void Transform::SetPosition(Vec3 worldPosition) {
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(worldPosition)
                                       : worldPosition);
}

Vec3 Transform::EulerAngles() const {
    Vec3 sum = _localEuler;
    for (const Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        sum += p->_localEuler;
    }
    // fmod keeps the sign, so -30 becomes 330, while 350 + 20 becomes 10.
    auto wrap = [](float a) {
        float r = std::fmod(a, 360.0f);
        return r < 0.0f ? r + 360.0f : r;
    };
    return {wrap(sum.x), wrap(sum.y), wrap(sum.z)};
}

// The difference is stored unwrapped: 10 under a parent at 350 stores -340, which EulerAngles
// reads back as 10.
void Transform::SetEulerAngles(Vec3 worldDegrees) {
    Vec3 parentSum{};
    for (const Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        parentSum += p->_localEuler;
    }
    SetLocalEulerAngles(worldDegrees - parentSum);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* p = Parent(); p != nullptr; p = p->Parent()) {
        s = {s.x * p->_localScale.x, s.y * p->_localScale.y, s.z * p->_localScale.z};
    }
    return s;
}

Vec3 Transform::Right() const {
    const Affine& m = WorldMatrix();
    Vec3 v{m.m[0][0], m.m[1][0], m.m[2][0]};
    const float l = v.Length();
    // A zero scale can leave no direction to normalize, so the plain axis is returned instead of
    // dividing by zero.
    return l > 0.0f ? v / l : Vec3{1, 0, 0};
}

Vec3 Transform::Up() const {
    const Affine& m = WorldMatrix();
    Vec3 v{m.m[0][1], m.m[1][1], m.m[2][1]};
    const float l = v.Length();
    return l > 0.0f ? v / l : Vec3{0, 1, 0};
}

}  // namespace engine
