// Base of the 2D collision shapes on an entity. A collider is part of the
// physics world while it is active and enabled: attached to the nearest
// enabled Rigidbody2D on its entity or a parent, else to a static body of its
// own. Its entity's layer is its collision category (see LayerCollisionMatrix).
// A trigger reports overlaps (OnTriggerEnter2D / OnTriggerExit2D on the
// components of both entities) instead of pushing.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <cstdint>
#include <vector>

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// A box in the collider's local space (before its entity's transform).
struct ColliderBox {
    Vec2 center;
    Vec2 size;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // Local offset of the shape from the entity's origin; a 180° turn about y
    // mirrors its x with the entity.
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset);

    // World-space axis-aligned bounds, from the entity's current transform.
    Rect Bounds() const;
    // The enabled rigidbody this collider moves with, or null.
    Rigidbody2D* AttachedRigidbody() const;
    // Whether the collider currently takes part in physics.
    bool IsSimulated() const { return _fixture != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ReadFields(FieldReader& fields) override;

    // The shape in local space, offset included.
    virtual ColliderBox LocalBox() const = 0;

protected:
    // Subclasses call this when their shape changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    Vec2 _offset;

    // Kept by the PhysicsWorld while simulated.
    PhysicsWorld* _physics = nullptr;
    void* _fixture = nullptr;
    std::int32_t _bodyIndex = -1;
    int _layer = 0;
    // Where the collider stands in its layer's ray tree, if it does.
    int _treeLayer = 0;
    std::int32_t _treeProxy = -1;
    // The change count of a collider on a child entity when the physics
    // last agreed with it (a collider on the body's own entity follows the
    // body's record instead).
    std::uint64_t _syncedChange = 0;
    // Colliders this one has been reported overlapping (enter told, exit not yet).
    std::vector<Collider2D*> _touching;
};

}  // namespace engine
