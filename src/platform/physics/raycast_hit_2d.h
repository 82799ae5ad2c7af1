// The nearest collider a ray met. The pointers are valid for the frame of the
// query only: keep a Ref to anything needed later.
#pragma once

#include "platform/math/vec.h"

namespace engine {

class Collider2D;
class Entity;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    // The body the collider is attached to (null for a collider without one).
    Rigidbody2D* rigidbody = nullptr;
    // The entity that owns the collider's body: the rigidbody's entity, or the
    // collider's own entity when it has no rigidbody.
    Entity* entity = nullptr;
    // World units from the ray's origin; 0 when the ray starts inside.
    float distance = 0.0f;
    // distance / the query's length, 0..1.
    float fraction = 0.0f;
    Vec2 point;
    // Unit normal of the surface hit; the reverse of the ray when it starts inside.
    Vec2 normal;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
