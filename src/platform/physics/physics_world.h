// The 2D physics of one World, kept as a World service: a Box2D world with no
// gravity, stepped once per fixed step (FramePhase::Physics, after the
// FixedUpdate hooks). Before a step, bodies whose entity moved are teleported
// to it; after it, moving bodies write back to their transforms, then trigger
// enters and exits are told to the components of both entities. Disabling or
// destroying a collider tells its exits at once. Cost per step: one pass over
// the bodies comparing transform change counts; no allocation once warm.
#pragma once

#include "platform/math/vec.h"
#include "platform/physics/layer_collision_matrix.h"
#include "platform/physics/raycast_hit_2d.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider2D;
class Entity;
class Rigidbody2D;
class World;

// How rays along x find their target on a layer: through the layer's tree,
// or through the shapes sorted along x, which is quicker where many stand on
// one spot. Both give the same answers; the choice is only about time.
enum class SortedRays : std::uint8_t { WhenCrowded, Never, Always };

struct PhysicsSettings {
    // Rays and overlap queries report trigger colliders too.
    bool queriesHitTriggers = true;
    // A ray that starts inside a collider reports it at distance 0 (Box2D
    // alone would miss it: a unit pressed against an enemy still sees it).
    bool queriesStartInColliders = true;
    SortedRays sortedRays = SortedRays::WhenCrowded;
    int velocityIterations = 8;
    int positionIterations = 3;
};

class PhysicsWorld final {
public:
    static constexpr std::uint32_t kAllLayers = ~0u;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics, added (with its frame hook) on first use.
    static PhysicsWorld& Install(World& world);
    // The physics Install added to world, or null.
    static PhysicsWorld* Find(const World& world);

    PhysicsSettings& Settings() { return _settings; }
    const PhysicsSettings& Settings() const { return _settings; }
    const LayerCollisionMatrix& Layers() const { return _layers; }
    // Applies to existing colliders from the next step.
    void SetLayers(const LayerCollisionMatrix& layers);

    // One simulation step of seconds; the frame hook calls it with the fixed step.
    void Step(float seconds);
    // Moves bodies to transforms changed since the last step, now (queries
    // otherwise see transforms as of the last step).
    void SyncTransforms();
    std::int64_t StepCount() const { return _stepCount; }
    std::size_t BodyCount() const;
    // Pairs of shapes touching now (sensors included), for benchmarks.
    std::size_t TouchingContactCount() const;
    // With no body left, starts over on a new simulation, so what happens
    // next does not depend on bodies that came and went before (a replayed
    // battle plays as its recording did). False, and nothing changes, while
    // any body lives.
    bool StartOverIfEmpty();

    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                         std::uint32_t layerMask = kAllLayers) const;
    // Appends every collider overlapping the box (exact, not by bounds).
    void OverlapBoxAll(Vec2 centre, Vec2 size, float angleDegrees, std::uint32_t layerMask,
                       std::vector<Collider2D*>& out) const;
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers) const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Impl;

    void EnableCollider(Collider2D& collider);
    void DisableCollider(Collider2D& collider);
    // Rebuilds the fixture (trigger flag changed) or reshapes it in place.
    void ColliderChanged(Collider2D& collider, bool rebuild);
    // Drops a collider without telling anyone (it is being freed).
    void ForgetCollider(Collider2D& collider);
    void EnableBody(Rigidbody2D& body);
    void DisableBody(Rigidbody2D& body);
    void BodyTypeChanged(Rigidbody2D& body);
    Rigidbody2D* RigidbodyOf(const Collider2D& collider) const;

    World& _world;
    PhysicsSettings _settings;
    LayerCollisionMatrix _layers;
    std::int64_t _stepCount = 0;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
