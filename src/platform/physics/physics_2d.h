// Physics queries for game code, by World: rays, box and point overlaps.
// Layer masks come from World::GetMask({"Enemy"}); triggers are reported
// unless PhysicsSettings::queriesHitTriggers is off. Queries see bodies as of
// the last step (or SyncTransforms). A world without physics finds nothing.
#pragma once

#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit_2d.h"

#include <vector>

namespace engine {

class Physics2D final {
public:
    Physics2D() = delete;

    // Nearest collider along direction within distance world units.
    static RaycastHit2D Raycast(const World& world, Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask = PhysicsWorld::kAllLayers);
    // Every collider overlapping the box (centre, size in world units, turned
    // by angleDegrees), touching edges included, 0.01 apart not.
    static std::vector<Collider2D*> OverlapBoxAll(
        const World& world, Vec2 centre, Vec2 size, float angleDegrees = 0.0f,
        std::uint32_t layerMask = PhysicsWorld::kAllLayers);
    // A collider containing point, or null.
    static Collider2D* OverlapPoint(const World& world, Vec2 point,
                                    std::uint32_t layerMask = PhysicsWorld::kAllLayers);
    static void SyncTransforms(World& world);
};

}  // namespace engine
