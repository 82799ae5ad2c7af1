/*
 * Forwards each query to the physics world found for the given World. Without one, every call
 * still returns normally with an empty result.
 */
#include "platform/physics/physics_2d.h"

namespace engine {

RaycastHit2D Physics2D::Raycast(const World& world, Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask) {
    const PhysicsWorld* physics = PhysicsWorld::Find(world);
    // Without physics the answer is a default RaycastHit2D, so callers need no separate check.
    return physics != nullptr ? physics->Raycast(origin, direction, distance, layerMask)
                              : RaycastHit2D{};
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(const World& world, Vec2 centre, Vec2 size,
                                                  float angleDegrees, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    if (const PhysicsWorld* physics = PhysicsWorld::Find(world)) {
        // Fills the local vector through the last argument; without physics it stays empty.
        physics->OverlapBoxAll(centre, size, angleDegrees, layerMask, out);
    }
    return out;
}

Collider2D* Physics2D::OverlapPoint(const World& world, Vec2 point, std::uint32_t layerMask) {
    const PhysicsWorld* physics = PhysicsWorld::Find(world);
    return physics != nullptr ? physics->OverlapPoint(point, layerMask) : nullptr;
}

void Physics2D::SyncTransforms(World& world) {
    // Needs a mutable World, unlike the queries, and does nothing without physics.
    if (PhysicsWorld* physics = PhysicsWorld::Find(world)) {
        physics->SyncTransforms();
    }
}

}  // namespace engine
