// Position, rotation and scale of an entity relative to its parent. World
// values are composed up the parent chain on demand and cached until this
// transform or an ancestor changes; the local rotation and scale part is
// cached apart, so a walk (position only) costs no sines. Rotation is Euler
// degrees (z, then x, then y); a 180° turn about y mirrors the entity
// horizontally.
#pragma once

#include "platform/math/affine.h"
#include "platform/math/vec.h"

#include <cstdint>

namespace engine {

class Entity;

class Transform final {
public:
    explicit Transform(Entity& owner) : _owner(&owner) {}

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const { return WorldMatrix().t; }
    void SetPosition(Vec3 worldPosition);
    // World rotation as Euler degrees; exact for the usual z-only and y-flip cases.
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 worldDegrees);
    // Product of the scales up the chain (ignores shear from rotated parents).
    Vec3 LossyScale() const;

    void Translate(Vec3 delta) { SetPosition(Position() + delta); }
    // +x of this transform in world space (mirrored entities face -x).
    Vec3 Right() const;
    Vec3 Up() const;

    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const {
        return WorldMatrix().Inverse().TransformPoint(world);
    }

    const Affine& WorldMatrix() const;
    Entity& GetEntity() const { return *_owner; }
    Transform* Parent() const { return _parent; }

    // Differs from every earlier value once this transform or an ancestor
    // changed (or moved to another parent), so systems that mirror positions
    // (physics bodies) can tell when to re-sync. Each change takes a stamp
    // from one counter for the process and this reads the newest stamp up
    // the parent chain: a move costs no walk over the children.
    std::uint64_t ChangeCount() const {
        std::uint64_t newest = _changeStamp;
        for (const Transform* p = _parent; p != nullptr; p = p->_parent) {
            newest = newest > p->_changeStamp ? newest : p->_changeStamp;
        }
        return newest;
    }

    // Called by Entity when the parent changes.
    void MarkDirty();

private:
    friend class Entity;
    friend class World;

    void MarkWorldDirty();

    // What every move and every physics step reads comes first, so a frame
    // touches as few cache lines of a transform as it can.
    Entity* _owner;
    // The parent entity's transform, kept by Entity and World with the parent.
    Transform* _parent = nullptr;
    std::uint64_t _changeStamp = 0;
    // A dirty transform has only dirty ones below it (a clean one only clean
    // ones above), so marking a move stops at the first dirty one.
    mutable bool _dirty = true;
    mutable bool _linearDirty = true;
    // Every child is known to be dirty: a move marks none of them. Cleared
    // when a child computes its matrix or a child joins.
    mutable bool _childrenDirty = false;
    Vec3 _localPosition{};
    mutable Affine _world{};
    Vec3 _localEuler{};
    Vec3 _localScale{1.0f, 1.0f, 1.0f};
    // Rotation · scale of the local values, translation unused.
    mutable Affine _localLinear{};
};

}  // namespace engine
