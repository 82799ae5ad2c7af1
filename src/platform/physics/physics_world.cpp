#include "platform/physics/physics_world.h"

#include "platform/core/assert.h"
#include "platform/physics/axis_ray_index.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/tree_leaf.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// Box2D needs area to compute mass; thinner boxes are simulated this thick.
constexpr float kMinHalfExtent = 0.005f;
// Rays longer than this (world units) are cut: the battlefield is ~18 wide.
constexpr float kMaxRayDistance = 1.0e5f;

// mirrored records that the x axis was flipped, which a Box2D angle cannot express.
struct Pose {
    b2Vec2 position;
    float angle;
    bool mirrored;
};

// Body pose from an entity's world matrix: position and z rotation. A turn
// about y mirrors x; Box2D cannot mirror a body, so the mirror goes into the
// shapes (see ShapeFor) and the body keeps the rotation that remains.
Pose PoseOf(const Affine& m) {
    // The first column (a, c) is where the x axis lands, and a negative determinant means a flip.
    // For an entity turned half round about y, a = -1, c = 0 and d = 1: the determinant is -1, so
    // the x axis is negated first and the angle comes out as 0 instead of half a turn.
    const float a = m.m[0][0];
    const float b = m.m[0][1];
    const float c = m.m[1][0];
    const float d = m.m[1][1];
    const bool mirrored = a * d - b * c < 0.0f;
    const float angle = mirrored ? std::atan2(-c, -a) : std::atan2(c, a);
    return {{m.t.x, m.t.y}, angle, mirrored};
}

b2BodyType TypeOf(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            // Dynamic shares the final return, so a value outside the enum also ends up as a
            // dynamic body.
            break;
    }
    return b2_dynamicBody;
}

// Reverses the cast in AttachTo, which stores the collider's address in each fixture it makes.
Collider2D* ColliderOf(const b2Fixture* f) {
    // Box2D 2.4 offers user data only through a non-const accessor.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Colliders keep their fixture untyped so that no Box2D name reaches a header.
b2Fixture* FixtureOf(void* fixture) {
    return static_cast<b2Fixture*>(fixture);
}

// Asks the entity and then its ancestors in turn; one inactive link is enough for false.
bool ActiveUpwards(const Entity& e) {
    for (const Entity* p = &e; p != nullptr; p = p->Parent()) {
        if (!p->ActiveInHierarchy()) {
            return false;
        }
    }
    return true;
}

// The layer must lie in 0 to 31, since a wider shift of a 32-bit value is undefined; AttachTo and
// SyncIn clamp for this. Mask 6 holds layers 1 and 2: 6 >> 2 is 1, so layer 2 is in, while 6 >> 3
// is 0.
bool InMask(std::uint32_t mask, int layer) {
    return ((mask >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// Separating-axis test of two convex polygons, exact (Box2D's own overlap
// test counts its 0.01 polygon skin as contact). Touching counts as overlap.
bool PolygonsOverlap(const b2Vec2* a, int countA, const b2Vec2* b, int countB) {
    // Looks for an edge normal of p along which the two projections leave a gap. The normals need
    // no unit length, because both projections are stretched alike.
    auto separatedOnEdgesOf = [](const b2Vec2* p, int np, const b2Vec2* q, int nq) {
        for (int i = 0; i < np; ++i) {
            const b2Vec2 edge = p[(i + 1) % np] - p[i];
            const b2Vec2 axis{-edge.y, edge.x};
            float minP = b2Dot(axis, p[0]);
            float maxP = minP;
            for (int k = 1; k < np; ++k) {
                const float d = b2Dot(axis, p[k]);
                minP = std::min(minP, d);
                maxP = std::max(maxP, d);
            }
            float minQ = b2Dot(axis, q[0]);
            float maxQ = minQ;
            for (int k = 1; k < nq; ++k) {
                const float d = b2Dot(axis, q[k]);
                minQ = std::min(minQ, d);
                maxQ = std::max(maxQ, d);
            }
            // Strict comparison makes touching count as overlap. For unit squares side by side,
            // axis (-1, 0) gives -1..0 and -2..-1; -1 < -1 is false, so no gap is seen.
            if (maxP < minQ || maxQ < minP) {
                return true;
            }
        }
        return false;
    };
    // The normals of both polygons must be tried, as the separating one may belong to either.
    return !separatedOnEdgesOf(a, countA, b, countB) && !separatedOnEdgesOf(b, countB, a, countA);
}

// Live physics worlds by World, so that a query finds its physics with a
// scan of (usually) one entry instead of a service look-up by type.
std::vector<std::pair<const World*, PhysicsWorld*>>& LiveWorlds() {
    // Install adds an entry and the destructor removes it, so a PhysicsWorld constructed without
    // Install is not found here.
    static std::vector<std::pair<const World*, PhysicsWorld*>> live;
    return live;
}

}  // namespace

struct PhysicsWorld::Impl final : public b2ContactListener, public b2ContactFilter {
    struct PoseMemo {
        float linear[4] = {};
        float angle = 0.0f;
        bool mirrored = false;
        b2Rot q;
        float qAngle = 0.0f;
        bool valid = false;
    };
    // A collider box's half extents and its turn in its body's frame.
    struct BoxExtents {
        float hx = 0.0f;
        float hy = 0.0f;
        float angle = 0.0f;
    };
    struct ShapeMemo {
        float key[8] = {};  // collider's rotation and scale, box size, body rotation
        BoxExtents extents;
        bool extentsValid = false;
        float centre[2] = {};  // box centre in the body's frame
        b2PolygonShape box;
        bool boxValid = false;
    };
    // What the sync-in and the write-back read of every body each step
    // comes first, on one cache line of its own.
    struct alignas(64) BodyRecord {
        b2Body* body = nullptr;
        // Whose transform the body mirrors; alive while the record is.
        Entity* entity = nullptr;
        // Transform change count and pose the body last agreed with.
        std::uint64_t syncedChange = 0;
        b2Vec2 syncedPosition{0.0f, 0.0f};
        float syncedAngle = 0.0f;
        // Colliders on child entities: they move on their own transforms.
        std::uint32_t childColliders = 0;
        bool mirrored = false;
        // Null for the static body of a collider without a rigidbody.
        Rigidbody2D* rigidbody = nullptr;
        std::vector<Collider2D*> colliders;
        // SyncIn's memos (see PoseFor, ReshapeIfChanged): pure functions of
        // the values they keep, so they can never answer wrongly.
        PoseMemo pose;
        std::vector<ShapeMemo> shapes;
    };

    enum class EventKind : std::uint8_t { Enter, Exit };
    // Holds Refs because a hook that runs earlier in the queue may destroy what a later event
    // names. The body entities are noted when the event is queued, as the collider may have left
    // its body by the time it is told.
    struct TriggerEvent {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        Ref<Entity> aBody;
        Ref<Entity> bBody;
        EventKind kind;
        // The collider whose disabling caused this exit: its own entity hears
        // it even while going inactive.
        Ref<Collider2D> disabled;
    };

    // With zero gravity a body at rest stays there until something gives it velocity or force. The
    // world keeps raw pointers to this object as listener and filter, so an Impl must stay at its
    // address while in use.
    explicit Impl(PhysicsWorld& o) : owner(o), world(b2Vec2(0.0f, 0.0f)) {
        world.SetAllowSleeping(false);
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    PhysicsWorld& owner;
    b2World world;
    std::vector<BodyRecord> bodies;
    // Free slots of bodies, reused last in, first out. Indices of live records therefore never
    // shift.
    std::vector<std::int32_t> freeBodies;
    std::size_t liveBodies = 0;
    // Filled by Queue and Detach, emptied by Deliver.
    std::vector<TriggerEvent> events;
    bool delivering = false;

    // Rays look only at the layers they want: each layer's shapes are kept
    // in a tree of their own, brought up to date before a ray after any
    // step, move or change of shapes (in body order, so the trees are the
    // same every run), so a unit's look-ahead never walks the units of its
    // own side stacked where it stands.
    std::array<std::unique_ptr<b2DynamicTree>, LayerCollisionMatrix::kLayerCount> layerTrees;
    std::uint64_t edits = 1;
    std::uint64_t mirroredEdits = 0;
    // Entity::LayerEdits() at the last SyncIn.
    std::uint64_t seenLayerEdits = 0;
    bool layerOutOfRange = false;

    // Where a layer's shapes pile up, its tree makes every ray walk the pile;
    // rays along x then go through a sorted index of the layer (same answers,
    // see AxisRayIndex). Building the index costs about what a few rays
    // through the tree cost per shape, so a layer takes it while its rays
    // meet many times more tree leaves than it has shapes, and goes back to
    // the tree now and then to see whether that still holds.
    struct LayerRays {
        AxisRayIndex index;
        std::uint64_t builtAt = 0;
        std::size_t shapes = 0;
        // Tree leaves the rays met since the layer last chose.
        std::uint64_t visits = 0;
        bool sorted = false;
        int sortedFor = 0;
    };
    static constexpr std::uint64_t kVisitsPerShape = 8;
    static constexpr std::size_t kFewestShapes = 32;
    static constexpr int kRecheckEvery = 16;
    std::array<LayerRays, LayerCollisionMatrix::kLayerCount> layerRays;

    void ChooseRayPaths() {
        for (LayerRays& rays : layerRays) {
            if (rays.sorted) {
                rays.sorted = ++rays.sortedFor % kRecheckEvery != 0;
            } else {
                rays.sorted =
                    rays.shapes >= kFewestShapes && rays.visits > kVisitsPerShape * rays.shapes;
                rays.sortedFor = 0;
            }
            rays.visits = 0;
            rays.shapes = 0;
        }
    }

    // The trees' leaves in the order a refresh visits them, with the box
    // each has in its tree. A move that leaves a tree as it is (most steps
    // stay inside a leaf's margin) is skipped, so a refresh moves only the
    // leaves the tree would really move, in the same order, and the trees
    // come out the same. A fixture or body that comes or goes, or a layer
    // change, makes the list stale: the next refresh then walks Box2D's
    // bodies and builds it again.
    struct MirroredLeaf {
        // The fixture's broad-phase box, which Box2D keeps in place and
        // updates for the fixture's whole life.
        const b2AABB* box;
        // The leaf's box in its tree (the box last given, fattened).
        b2AABB fat;
        std::int32_t proxy;
        std::uint8_t layer;
    };
    static_assert(LayerCollisionMatrix::kLayerCount <= 256);

    std::vector<MirroredLeaf> leaves;
    std::array<std::size_t, LayerCollisionMatrix::kLayerCount> leafShapes{};
    bool leavesStale = true;

    void RefreshLayerTrees() {
        if (mirroredEdits == edits) {
            return;
        }
        mirroredEdits = edits;
        ChooseRayPaths();
        if (leavesStale) {
            WalkLayerTrees();
            return;
        }
        for (std::size_t layer = 0; layer < leafShapes.size(); ++layer) {
            layerRays[layer].shapes += leafShapes[layer];
        }
        for (MirroredLeaf& leaf : leaves) {
            const b2AABB& box = *leaf.box;
            if (TreeKeepsLeaf(leaf.fat, box)) {  // spares a call and a read of the tree
                continue;
            }
            b2DynamicTree& tree = *layerTrees[leaf.layer];
            tree.MoveProxy(leaf.proxy, box, b2Vec2(0.0f, 0.0f));
            leaf.fat = tree.GetFatAABB(leaf.proxy);
        }
    }

    // Every fixture in body order: each takes or keeps a leaf in its
    // layer's tree, moved to its box.
    void WalkLayerTrees() {
        leaves.clear();
        leafShapes.fill(0);
        for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
            for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                Collider2D* c = ColliderOf(f);
                const int layer = c->_layer;
                ++layerRays[static_cast<std::size_t>(layer)].shapes;
                ++leafShapes[static_cast<std::size_t>(layer)];
                const b2AABB& box = f->GetAABB(0);
                if (c->_treeProxy >= 0 && c->_treeLayer != layer) {
                    layerTrees[static_cast<std::size_t>(c->_treeLayer)]->DestroyProxy(
                        c->_treeProxy);
                    c->_treeProxy = -1;
                }
                c->_treeLayer = layer;
                auto& tree = layerTrees[static_cast<std::size_t>(layer)];
                if (tree == nullptr) {
                    tree = std::make_unique<b2DynamicTree>();
                }
                if (c->_treeProxy < 0) {
                    c->_treeProxy = tree->CreateProxy(box, f);
                } else {
                    tree->MoveProxy(c->_treeProxy, box, b2Vec2(0.0f, 0.0f));
                }
                leaves.push_back({&box, tree->GetFatAABB(c->_treeProxy), c->_treeProxy,
                                  static_cast<std::uint8_t>(layer)});
            }
        }
        leavesStale = false;
    }

    // Before a fixture goes.
    void ForgetMirrored(b2Fixture* f) {
        leavesStale = true;
        Collider2D* c = ColliderOf(f);
        if (c->_treeProxy >= 0) {
            layerTrees[static_cast<std::size_t>(c->_treeLayer)]->DestroyProxy(c->_treeProxy);
            c->_treeProxy = -1;
        }
    }

    // --- Box2D callbacks: only record, never call Box2D or game code ----

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Replaces Box2D's category and mask filtering. It reads the layer cached on the collider,
        // so a change of the entity's layer counts from the next SyncIn. A refused pair makes no
        // contact and hence no trigger event either.
        return owner._layers.Collides(ColliderOf(a)->_layer, ColliderOf(b)->_layer);
    }
    void BeginContact(b2Contact* contact) override { Queue(contact, EventKind::Enter); }
    void EndContact(b2Contact* contact) override { Queue(contact, EventKind::Exit); }

    // Keeps pairs with at least one sensor; contacts between two solid colliders are resolved by
    // Box2D and not reported. Box2D also ends contacts outside a step, when a fixture is destroyed
    // or a body changes type, so exits can arrive here from Detach and BodyTypeChanged.
    void Queue(b2Contact* contact, EventKind kind) {
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) {
            return;
        }
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        events.push_back({a, b, BodyEntity(*a), BodyEntity(*b), kind, nullptr});
    }

    Entity* BodyEntity(const Collider2D& c) const {
        return c._bodyIndex >= 0 ? bodies[static_cast<std::size_t>(c._bodyIndex)].entity
                                 : &c.GetEntity();
    }
    BodyRecord& Record(std::int32_t index) { return bodies[static_cast<std::size_t>(index)]; }
    // A collider on the body's own entity, not on a child: it moves with the body.
    static bool OnBodyEntity(const BodyRecord& r, const Collider2D& c) {
        return &c.GetEntity() == r.entity;
    }

    // --- bodies and fixtures -------------------------------------------

    std::int32_t NewRecord() {
        // Reuses a freed slot if there is one, otherwise grows the list, which can move the
        // existing records.
        ++liveBodies;
        if (!freeBodies.empty()) {
            const std::int32_t i = freeBodies.back();
            freeBodies.pop_back();
            return i;
        }
        bodies.emplace_back();
        return static_cast<std::int32_t>(bodies.size() - 1);
    }

    void FreeRecord(std::int32_t index) {
        // Resetting the slot nulls its body, the mark by which SyncIn and WriteBack pass over it.
        // The caller must already have destroyed the b2Body.
        Record(index) = BodyRecord{};
        freeBodies.push_back(index);
        --liveBodies;
    }

    // Without a rigidbody the definition keeps Box2D's default type, static. With one, the stored
    // velocity is handed over, so a body that was released and made again carries on moving.
    std::int32_t CreateBody(Entity& entity, Rigidbody2D* rb) {
        const Pose pose = PoseOf(entity.GetTransform().WorldMatrix());
        b2BodyDef def;
        def.position = pose.position;
        def.angle = pose.angle;
        def.allowSleep = false;
        if (rb != nullptr) {
            def.type = TypeOf(rb->_bodyType);
            def.fixedRotation = rb->_fixedRotation;
            def.linearDamping = rb->_linearDamping;
            def.linearVelocity = {rb->_velocity.x, rb->_velocity.y};
        }
        const std::int32_t index = NewRecord();
        BodyRecord& r = Record(index);
        r.body = world.CreateBody(&def);
        r.entity = &entity;
        r.rigidbody = rb;
        // Noting the count now keeps the next SyncIn from treating the new body as moved.
        r.syncedChange = entity.GetTransform().ChangeCount();
        r.syncedPosition = pose.position;
        r.syncedAngle = pose.angle;
        r.mirrored = pose.mirrored;
        return index;
    }

    // Creates the body on first need, from either an enabled rigidbody or a collider that was
    // enabled before it; later calls return the same index.
    std::int32_t EnsureBody(Rigidbody2D& rb) {
        if (rb._bodyIndex < 0) {
            rb._physics = &owner;
            rb._bodyIndex = CreateBody(rb.GetEntity(), &rb);
            rb._body = Record(rb._bodyIndex).body;
            rb.ApplyMass();
        }
        return rb._bodyIndex;
    }

    // Finds the nearest usable rigidbody, starting at the collider's own entity. One that is being
    // released is passed over, which lets ReleaseBody reattach its colliders to the next body up.
    Rigidbody2D* FindRigidbody(const Collider2D& c) const {
        for (Entity* e = &c.GetEntity(); e != nullptr; e = e->Parent()) {
            Rigidbody2D* rb = e->GetComponent<Rigidbody2D>();
            if (rb != nullptr && !rb->_releasing && rb->IsActiveAndEnabled() &&
                !rb->IsBeingDestroyed()) {
                return rb;
            }
        }
        return nullptr;
    }

    static bool ShouldSimulate(const Collider2D& c) {
        return c.IsActiveAndEnabled() && !c.IsBeingDestroyed() && ActiveUpwards(c.GetEntity());
    }

    // A collider box's half extents and its turn in the frame of a body
    // turned by `body`, from the collider entity's world matrix m (scale,
    // mirror, rotation) and the box's size.
    static BoxExtents ExtentsFor(const Affine& m, Vec2 size, const b2Rot& body) {
        const float scaleX = std::hypot(m.m[0][0], m.m[1][0]);
        const float scaleY = std::hypot(m.m[0][1], m.m[1][1]);
        return {std::max(kMinHalfExtent, std::fabs(size.x) * 0.5f * scaleX),
                std::max(kMinHalfExtent, std::fabs(size.y) * 0.5f * scaleY),
                std::atan2(m.m[1][0], m.m[0][0]) - body.GetAngle()};
    }

    // The collider's box in the frame of a body at xf: the collider entity's
    // whole world matrix (offset, scale, mirror, rotation) goes in here.
    static void ShapeFor(const Collider2D& c, const b2Transform& xf, b2PolygonShape& shape) {
        const ColliderBox box = c.LocalBox();
        const Affine& m = c.GetTransform().WorldMatrix();
        const Vec3 centre = m.TransformPoint({box.center.x, box.center.y, 0.0f});
        const BoxExtents e = ExtentsFor(m, box.size, xf.q);
        shape.SetAsBox(e.hx, e.hy, b2MulT(xf, b2Vec2(centre.x, centre.y)), e.angle);
    }

    // Rewrites the fixture's polygon in place, keeping its contacts. Box2D's broad-phase box stays
    // out of date until the caller calls SetTransform, as SyncIn and ColliderChanged do. The frame
    // is passed in because SyncIn reshapes before it moves the body.
    void Reshape(Collider2D& c, const b2Transform& xf) {
        auto* shape = static_cast<b2PolygonShape*>(FixtureOf(c._fixture)->GetShape());
        ShapeFor(c, xf, *shape);
    }

    // Does nothing for a collider that already has a fixture or should not be simulated. Colliders
    // under one rigidbody share its body; one without gets a static body to itself.
    void Attach(Collider2D& c) {
        if (c._fixture != nullptr || !ShouldSimulate(c)) {
            return;
        }
        Rigidbody2D* rb = FindRigidbody(c);
        const std::int32_t index =
            rb != nullptr ? EnsureBody(*rb) : CreateBody(c.GetEntity(), nullptr);
        AttachTo(c, index);
    }

    void AttachTo(Collider2D& c, std::int32_t index) {
        BodyRecord& r = Record(index);
        c._layer = std::clamp(c.GetEntity().Layer(), 0, LayerCollisionMatrix::kLayerCount - 1);
        b2PolygonShape shape;
        ShapeFor(c, r.body->GetTransform(), shape);
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = c._isTrigger;
        def.density = 1.0f;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        c._fixture = r.body->CreateFixture(&def);
        ++edits;
        leavesStale = true;
        c._bodyIndex = index;
        c._syncedChange = c.GetTransform().ChangeCount();
        r.colliders.push_back(&c);
        r.childColliders += OnBodyEntity(r, c) ? 0 : 1;
        if (r.rigidbody != nullptr) {
            r.rigidbody->ApplyMass();
        }
    }

    // Takes the collider out of the simulation. With tell, its reported
    // overlaps are queued as exits; without, they are dropped silently.
    void Detach(Collider2D& c, bool tell) {
        if (tell) {
            for (Collider2D* other : c._touching) {
                events.push_back(
                    {&c, other, BodyEntity(c), BodyEntity(*other), EventKind::Exit, &c});
            }
        } else {
            for (Collider2D* other : c._touching) {
                std::erase(other->_touching, &c);
            }
            c._touching.clear();
        }
        if (c._fixture == nullptr) {
            return;
        }
        const std::int32_t index = c._bodyIndex;
        BodyRecord& r = Record(index);
        // Box2D ends the fixture's contacts right here; the exits it queues
        // find their pairs already told (or dropped) and are skipped.
        ForgetMirrored(FixtureOf(c._fixture));
        r.body->DestroyFixture(FixtureOf(c._fixture));
        ++edits;
        if (std::erase(r.colliders, &c) != 0 && !OnBodyEntity(r, c)) {
            --r.childColliders;
        }
        c._fixture = nullptr;
        c._bodyIndex = -1;
        if (r.rigidbody == nullptr) {
            world.DestroyBody(r.body);
            FreeRecord(index);
        } else {
            r.rigidbody->ApplyMass();
        }
    }

    // Removes the body but keeps its colliders simulated where possible. It queues the exits and
    // leaves delivery to the caller.
    void ReleaseBody(Rigidbody2D& rb) {
        if (rb._bodyIndex < 0) {
            return;
        }
        rb._releasing = true;
        const std::int32_t index = rb._bodyIndex;
        // A copy, because Detach erases from the record's own list while this loop runs.
        const std::vector<Collider2D*> colliders = Record(index).colliders;
        for (Collider2D* c : colliders) {
            Detach(*c, true);
        }
        BodyRecord& r = Record(index);
        const b2Vec2 v = r.body->GetLinearVelocity();
        // Kept on the component for CreateBody to use if the body is enabled again.
        rb._velocity = {v.x, v.y};
        world.DestroyBody(r.body);
        FreeRecord(index);
        rb._body = nullptr;
        rb._bodyIndex = -1;
        // The colliders fall back to a body further up, or one of their own.
        for (Collider2D* c : colliders) {
            // With body A below body B, a collider under A now lands on B, since A is hidden by
            // _releasing; with no B it gets its own static body.
            Attach(*c);
        }
        rb._releasing = false;
    }

    // --- trigger delivery ----------------------------------------------

    static bool Touching(const Collider2D& a, const Collider2D& b) {
        // Looking at one side is enough, as both lists are changed together.
        return std::find(a._touching.begin(), a._touching.end(), &b) != a._touching.end();
    }

    // Works through the queue in order, including events that hooks add while it runs. A nested
    // call returns at once, so hooks are not entered from within another event's bookkeeping.
    void Deliver() {
        if (delivering) {
            return;  // the running delivery picks up what was queued
        }
        delivering = true;
        for (std::size_t i = 0; i < events.size(); ++i) {
            // Copied, because a hook can queue more events and make the vector reallocate.
            const TriggerEvent ev = events[i];
            Collider2D* a = ev.a.Get();
            Collider2D* b = ev.b.Get();
            if (a == nullptr || b == nullptr) {
                continue;
            }
            const bool enter = ev.kind == EventKind::Enter;
            if (enter) {
                // An enter is stale if either collider lost its fixture since it was queued, and
                // redundant if the pair is already marked.
                if (a->_fixture == nullptr || b->_fixture == nullptr || Touching(*a, *b)) {
                    continue;
                }
                // Marked before the hooks run: if one of them disables a collider, Detach finds
                // the pair here and queues the matching exit.
                a->_touching.push_back(b);
                b->_touching.push_back(a);
            } else {
                // Disabling a collider can queue the same exit twice, once from Detach and once
                // from Box2D; the second finds the pair unmarked and ends here.
                if (!Touching(*a, *b)) {
                    continue;
                }
                std::erase(a->_touching, b);
                std::erase(b->_touching, a);
            }
            // An enter is finished for both sides even if a callback ends
            // it; its exit comes next, so every listener hears a pair.
            TellSide(ev.a, ev.aBody, ev.b, enter, ev.disabled);
            TellSide(ev.b, ev.bBody, ev.a, enter, ev.disabled);
        }
        events.clear();
        delivering = false;
    }

    // Calls the hook on the components of self's entity and of its body's
    // entity, as long as both colliders live.
    void TellSide(const Ref<Collider2D>& self, const Ref<Entity>& bodyEntity,
                  const Ref<Collider2D>& other, bool enter, const Ref<Collider2D>& disabled) {
        const Collider2D* selfNow = self.Get();
        if (selfNow == nullptr) {
            return;
        }
        // When the collider sits on the body's own entity the two are equal, and the loop stops
        // after the first so that no component hears the event twice.
        const Ref<Entity> entities[2] = {&selfNow->GetEntity(), bodyEntity};
        // An entity going inactive makes its components fail IsActiveAndEnabled, so for its own
        // collider's exit the test below falls back to the component's own enabled flag.
        const bool ownDisable = !enter && disabled == self;
        for (int n = 0; n < 2; ++n) {
            if (n == 1 && entities[1] == entities[0]) {
                break;
            }
            // Everything is fetched again on each turn, since the previous hook may have destroyed
            // a collider or the entity, or changed the number of components.
            for (std::size_t k = 0;; ++k) {
                Entity* e = entities[n].Get();
                Collider2D* s = self.Get();
                Collider2D* o = other.Get();
                if (e == nullptr || s == nullptr || o == nullptr) {
                    return;
                }
                if (k >= e->ComponentCount()) {
                    break;
                }
                Component* comp = e->GetComponentAt(k);
                const bool listens = comp->IsActiveAndEnabled() ||
                                     (ownDisable && comp->Enabled() && !comp->IsBeingDestroyed());
                if (!listens) {
                    continue;
                }
                if (enter) {
                    comp->OnTriggerEnter2D(*o);
                } else {
                    comp->OnTriggerExit2D(*o);
                }
            }
        }
    }

    // --- transforms ----------------------------------------------------

    // Same bits: a memo may only answer for exactly the values it was made
    // from (atan2 tells signed zeros apart).
    static bool SameBits(const float* a, const float* b, std::size_t n) {
        return std::memcmp(a, b, n * sizeof(float)) == 0;
    }

    // The pose of a body at m, and the rotation Box2D derives from it,
    // remembered while the transform's rotation and scale stay the same
    // (a walk changes only the position): same bits in, same bits out.
    static void PoseFor(const Affine& m, BodyRecord& r, b2Transform& xf, float& angle) {
        const float linear[4] = {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1]};
        PoseMemo& memo = r.pose;
        if (!memo.valid || !SameBits(linear, memo.linear, 4)) {
            const Pose pose = PoseOf(m);
            std::memcpy(memo.linear, linear, sizeof linear);
            memo.angle = pose.angle;
            memo.mirrored = pose.mirrored;
            memo.q.Set(pose.angle);
            memo.qAngle = memo.q.GetAngle();
            memo.valid = true;
        }
        xf.p = {m.t.x, m.t.y};
        xf.q = memo.q;
        angle = memo.angle;
        r.mirrored = memo.mirrored;
    }

    // ShapeFor, with its trigonometry and box remembered per collider slot
    // by the exact values they come from. Returns whether the fixture's
    // shape changed; when it did not, its mass need not be worked out again.
    static bool ReshapeIfChanged(const Collider2D& c, const b2Transform& xf, ShapeMemo& memo) {
        const ColliderBox box = c.LocalBox();
        const Affine& m = c.GetTransform().WorldMatrix();
        const Vec3 centre = m.TransformPoint({box.center.x, box.center.y, 0.0f});
        const float key[8] = {m.m[0][0],  m.m[0][1],  m.m[1][0], m.m[1][1],
                              box.size.x, box.size.y, xf.q.s,    xf.q.c};
        if (!memo.extentsValid || !SameBits(key, memo.key, 8)) {
            memo.extents = ExtentsFor(m, box.size, xf.q);
            std::memcpy(memo.key, key, sizeof key);
            memo.extentsValid = true;
            memo.boxValid = false;
        }
        const b2Vec2 local = b2MulT(xf, b2Vec2(centre.x, centre.y));
        const float at[2] = {local.x, local.y};
        if (!memo.boxValid || !SameBits(at, memo.centre, 2)) {
            memo.box.SetAsBox(memo.extents.hx, memo.extents.hy, local, memo.extents.angle);
            std::memcpy(memo.centre, at, sizeof at);
            memo.boxValid = true;
        }
        auto* shape = static_cast<b2PolygonShape*>(FixtureOf(c._fixture)->GetShape());
        const b2PolygonShape& want = memo.box;
        if (shape->m_count == want.m_count && shape->m_radius == want.m_radius &&
            std::memcmp(&shape->m_centroid, &want.m_centroid, sizeof want.m_centroid) == 0 &&
            std::memcmp(shape->m_vertices, want.m_vertices,
                        sizeof(b2Vec2) * static_cast<std::size_t>(want.m_count)) == 0 &&
            std::memcmp(shape->m_normals, want.m_normals,
                        sizeof(b2Vec2) * static_cast<std::size_t>(want.m_count)) == 0) {
            return false;
        }
        shape->m_count = want.m_count;
        shape->m_centroid = want.m_centroid;
        std::copy_n(want.m_vertices, want.m_count, shape->m_vertices);
        std::copy_n(want.m_normals, want.m_count, shape->m_normals);
        return true;
    }

    void SyncIn() {
        ++edits;
        // Layers are looked at only after some entity's layer was set, or
        // while one stands outside the range the filters can hold.
        const std::uint64_t layerEdits = Entity::LayerEdits();
        const bool checkLayers = layerEdits != seenLayerEdits || layerOutOfRange;
        seenLayerEdits = layerEdits;
        if (checkLayers) {
            layerOutOfRange = false;
        }
        for (BodyRecord& r : bodies) {
            if (r.body == nullptr) {
                continue;
            }
            const Transform& t = r.entity->GetTransform();
            const std::uint64_t bodyChange = t.ChangeCount();
            const bool moved = bodyChange != r.syncedChange;
            // A still body's pose is read from Box2D only if a collider needs it.
            b2Transform xf;
            bool havePose = moved;
            if (moved) {
                float angle = 0.0f;
                PoseFor(t.WorldMatrix(), r, xf, angle);
                r.syncedChange = bodyChange;
                r.syncedPosition = xf.p;
                r.syncedAngle = angle;
            }
            // A still body's own colliders agree with it already (their
            // shapes are refitted when they change, see ColliderChanged).
            if (!moved && !checkLayers && r.childColliders == 0) {
                continue;
            }
            if (r.shapes.size() < r.colliders.size()) {
                r.shapes.resize(r.colliders.size());
            }
            // Every collider looked at again refreshes the body in Box2D, as
            // before; only a shape that really changed costs a new mass.
            bool reshaped = false;
            bool shapeChanged = false;
            for (std::size_t i = 0; i < r.colliders.size(); ++i) {
                Collider2D* c = r.colliders[i];
                const bool own = OnBodyEntity(r, *c);
                if (checkLayers) {
                    const int layer = c->GetEntity().Layer();
                    const int clamped = std::clamp(layer, 0, LayerCollisionMatrix::kLayerCount - 1);
                    layerOutOfRange = layerOutOfRange || layer != clamped;
                    if (layer != c->_layer) {
                        c->_layer = clamped;
                        leavesStale = true;
                        FixtureOf(c->_fixture)->Refilter();
                    }
                }
                // A collider on the body's own entity moves exactly when the
                // body does; one on a child also when the child moves.
                const std::uint64_t change = own ? bodyChange : c->GetTransform().ChangeCount();
                if (moved || (!own && change != c->_syncedChange)) {
                    if (!havePose) {
                        xf = r.body->GetTransform();
                        havePose = true;
                    }
                    shapeChanged = ReshapeIfChanged(*c, xf, r.shapes[i]) || shapeChanged;
                    c->_syncedChange = change;
                    reshaped = true;
                }
            }
            if (moved || reshaped) {
                // Also refreshes the broad-phase boxes of reshaped fixtures.
                r.body->SetTransform(xf.p, moved ? r.pose.qAngle : xf.q.GetAngle());
                if (shapeChanged && r.rigidbody != nullptr) {
                    r.rigidbody->ApplyMass();
                }
            }
        }
    }

    // Moving bodies hand their pose to their transforms; the change counts
    // are taken after, so this write is not seen as a game move.
    void WriteBack() {
        for (BodyRecord& r : bodies) {
            if (r.body == nullptr || r.body->GetType() == b2_staticBody) {
                continue;
            }
            const b2Vec2 p = r.body->GetPosition();
            const float angle = r.body->GetAngle();
            if (p == r.syncedPosition && angle == r.syncedAngle) {
                continue;
            }
            Transform& t = r.entity->GetTransform();
            const float z = r.entity->Parent() != nullptr ? t.Position().z : t.LocalPosition().z;
            t.SetPosition({p.x, p.y, z});
            if (angle != r.syncedAngle) {
                const Vec3 euler = t.EulerAngles();
                const float degrees = angle * math::kRad2Deg;
                t.SetEulerAngles({euler.x, euler.y, r.mirrored ? -degrees : degrees});
            }
            r.syncedPosition = p;
            r.syncedAngle = angle;
            r.syncedChange = t.ChangeCount();
            if (r.childColliders != 0) {
                for (Collider2D* c : r.colliders) {
                    if (!OnBodyEntity(r, *c)) {
                        c->_syncedChange = c->GetTransform().ChangeCount();
                    }
                }
            }
        }
    }

    // --- queries -------------------------------------------------------

    struct RayQuery {
        const b2DynamicTree* tree;  // of one layer; user data are fixtures
        std::uint32_t mask;
        bool hitTriggers;
        bool startInside;
        b2Fixture* best = nullptr;
        float fraction = 1.0f;
        b2Vec2 normal{0.0f, 0.0f};
        b2Vec2 reverse{0.0f, 0.0f};
        std::uint64_t visits = 0;

        // Called by the broad phase for each fixture box the ray crosses, in
        // no useful order; returning a fraction clips the ray to it.
        float RayCastCallback(const b2RayCastInput& input, std::int32_t proxyId) {
            b2Fixture* f = static_cast<b2Fixture*>(tree->GetUserData(proxyId));
            ++visits;
            // The tree holds one layer of the mask, and a collider's layer
            // changes only where its tree is brought up to date before the
            // next ray: the collider need not be read to know it.
#ifndef NDEBUG
            GAME_ASSERT(InMask(mask, ColliderOf(f)->_layer), "a layer tree holds another layer");
#endif
            if (f->IsSensor() && !hitTriggers) {
                return -1.0f;
            }
            b2RayCastOutput out;
            if (f->RayCast(&out, input, 0)) {
                if (best == nullptr || out.fraction < fraction) {
                    best = f;
                    fraction = out.fraction;
                    normal = out.normal;
                }
                return out.fraction;
            }
            if (startInside && f->TestPoint(input.p1)) {
                best = f;
                fraction = 0.0f;
                normal = reverse;
                return 0.0f;  // nothing is nearer
            }
            return -1.0f;
        }
    };

    // The broad phase proposes fixtures whose boxes meet the query's bounds; the exact polygon
    // test decides. Returning true asks for the next candidate.
    struct BoxQuery final : public b2QueryCallback {
        std::uint32_t mask;
        bool hitTriggers;
        b2Vec2 corners[4];
        std::vector<Collider2D*>* out;

        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if ((f->IsSensor() && !hitTriggers) || !InMask(mask, c->_layer)) {
                return true;
            }
            const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
            const b2Transform& xf = f->GetBody()->GetTransform();
            b2Vec2 vertices[b2_maxPolygonVertices];
            for (int i = 0; i < shape->m_count; ++i) {
                // Fixture vertices are stored in the body's frame, while the query's corners are
                // in world space.
                vertices[i] = b2Mul(xf, shape->m_vertices[i]);
            }
            if (PolygonsOverlap(corners, 4, vertices, shape->m_count)) {
                out->push_back(c);
            }
            return true;
        }
    };

    // Stops at the first fixture that contains the point. With several, the one found depends on
    // the broad phase's order, not on depth or layer.
    struct PointQuery final : public b2QueryCallback {
        std::uint32_t mask;
        bool hitTriggers;
        b2Vec2 point;
        Collider2D* found = nullptr;

        bool ReportFixture(b2Fixture* f) override {
            if ((f->IsSensor() && !hitTriggers) || !InMask(mask, ColliderOf(f)->_layer) ||
                !f->TestPoint(point)) {
                return true;
            }
            found = ColliderOf(f);
            return false;
        }
    };
};

// --- PhysicsWorld -----------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    std::erase(LiveWorlds(), std::pair<const World*, PhysicsWorld*>(&_world, this));
    // Normally every collider left with its entity; anything still here must
    // not reach back into a freed world.
    for (Impl::BodyRecord& r : _impl->bodies) {
        for (Collider2D* c : r.colliders) {
            c->_physics = nullptr;
            c->_fixture = nullptr;
            c->_bodyIndex = -1;
            c->_treeProxy = -1;
            c->_touching.clear();
        }
        if (r.rigidbody != nullptr) {
            r.rigidbody->_physics = nullptr;
            r.rigidbody->_body = nullptr;
            r.rigidbody->_bodyIndex = -1;
        }
    }
}

// Repeated calls return the same instance. The World owns it, and the phase hook keeps a raw
// pointer, so the service must last as long as the hook can run.
PhysicsWorld& PhysicsWorld::Install(World& world) {
    if (PhysicsWorld* existing = world.GetService<PhysicsWorld>()) {
        return *existing;
    }
    PhysicsWorld* physics = world.AddService(std::make_unique<PhysicsWorld>(world));
    LiveWorlds().emplace_back(&world, physics);
    world.AddPhaseHook(FramePhase::Physics,
                       [physics] { physics->Step(physics->_world.GetTime().FixedDeltaTime()); });
    return *physics;
}

// Returns null for a World on which Install was not called.
PhysicsWorld* PhysicsWorld::Find(const World& world) {
    for (const auto& [owner, physics] : LiveWorlds()) {
        if (owner == &world) {
            return physics;
        }
    }
    return nullptr;
}

// Takes effect on existing contacts too: each fixture is refiltered, so Box2D asks ShouldCollide
// again for pairs that were allowed before.
void PhysicsWorld::SetLayers(const LayerCollisionMatrix& layers) {
    _layers = layers;
    ++_impl->edits;
    for (Impl::BodyRecord& r : _impl->bodies) {
        for (Collider2D* c : r.colliders) {
            FixtureOf(c->_fixture)->Refilter();
        }
    }
}

// The order matters: game moves go in before the simulation, results come out after it, and hooks
// run last, when the Box2D world is unlocked and they may add or remove colliders.
void PhysicsWorld::Step(float seconds) {
    GAME_ASSERT(!_impl->world.IsLocked(), "the physics world is stepped from inside a step");
    _impl->SyncIn();
    _impl->world.Step(seconds, _settings.velocityIterations, _settings.positionIterations);
    ++_impl->edits;
    ++_stepCount;
    _impl->WriteBack();
    _impl->Deliver();
}

// Lets a query see transforms changed since the last step, without advancing time.
void PhysicsWorld::SyncTransforms() {
    _impl->SyncIn();
}

// Counts static bodies made for lone colliders as well as rigidbodies.
std::size_t PhysicsWorld::BodyCount() const {
    return _impl->liveBodies;
}

std::size_t PhysicsWorld::TouchingContactCount() const {
    std::size_t touching = 0;
    for (const b2Contact* c = _impl->world.GetContactList(); c != nullptr; c = c->GetNext()) {
        // The contact list also holds pairs whose bounding boxes overlap while their shapes do
        // not, hence the test.
        touching += c->IsTouching() ? 1 : 0;
    }
    return touching;
}

// Swaps in a fresh Box2D world when no body is left and no step is running. Layers, settings and
// the step count belong to PhysicsWorld and survive.
bool PhysicsWorld::StartOverIfEmpty() {
    if (_impl->liveBodies != 0 || _impl->world.IsLocked()) {
        return false;
    }
    _impl = std::make_unique<Impl>(*this);
    return true;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                   std::uint32_t layerMask) const {
    const float length = direction.Length();
    if (!(length > 1e-9f) || !(distance > 0.0f)) {
        return {};
    }
    distance = std::min(distance, kMaxRayDistance);
    const Vec2 dir = direction / length;
    b2RayCastInput input;
    input.p1 = {origin.x, origin.y};
    input.p2 = {origin.x + dir.x * distance, origin.y + dir.y * distance};
    input.maxFraction = 1.0f;
    _impl->RefreshLayerTrees();
    Impl::RayQuery query{nullptr, layerMask, _settings.queriesHitTriggers,
                         _settings.queriesStartInColliders};
    query.reverse = {-dir.x, -dir.y};
    // The mask's layers in ascending order: a nearer hit on a later layer
    // beats one on an earlier layer, an equally near one does not.
    static_assert(LayerCollisionMatrix::kLayerCount == 32);
    for (std::uint32_t layers = layerMask; layers != 0; layers &= layers - 1) {
        const int layer = std::countr_zero(layers);
        const b2DynamicTree* tree = _impl->layerTrees[static_cast<std::size_t>(layer)].get();
        if (tree == nullptr) {
            continue;
        }
        Impl::LayerRays& rays = _impl->layerRays[static_cast<std::size_t>(layer)];
        const SortedRays use = _settings.sortedRays;
        if ((use == SortedRays::Always || (use == SortedRays::WhenCrowded && rays.sorted)) &&
            AxisRayIndex::Serves(input)) {
            if (rays.builtAt != _impl->mirroredEdits) {
                rays.index.Rebuild(*tree);
                rays.builtAt = _impl->mirroredEdits;
            }
            AxisRayIndex::Hit hit{query.best, query.fraction, query.normal, 0};
            if (rays.index.Cast(input, query.hitTriggers, query.startInside, query.reverse, hit)) {
                query.best = hit.fixture;
                query.fraction = hit.fraction;
                query.normal = hit.normal;
            }
        } else {
            query.tree = tree;
            query.visits = 0;
            tree->RayCast(&query, input);
            rays.visits += query.visits;
        }
        if (query.best != nullptr) {
            if (query.fraction == 0.0f) {
                break;  // starts inside: nothing is nearer
            }
            input.maxFraction = query.fraction;
        }
    }
    if (query.best == nullptr) {
        return {};
    }
    Collider2D* collider = ColliderOf(query.best);
    RaycastHit2D hit;
    hit.collider = collider;
    hit.rigidbody = RigidbodyOf(*collider);
    hit.entity = _impl->BodyEntity(*collider);
    hit.fraction = query.fraction;
    hit.distance = query.fraction * distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = {query.normal.x, query.normal.y};
    return hit;
}

// Appends to out without clearing it. A negative size counts as its absolute value.
void PhysicsWorld::OverlapBoxAll(Vec2 centre, Vec2 size, float angleDegrees,
                                 std::uint32_t layerMask, std::vector<Collider2D*>& out) const {
    Impl::BoxQuery query;
    query.mask = layerMask;
    query.hitTriggers = _settings.queriesHitTriggers;
    query.out = &out;
    const b2Rot rot(angleDegrees * math::kDeg2Rad);
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    const b2Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    // The bounds grow to enclose the rotated corners: a 2 by 2 box at 45 degrees reaches about
    // 1.41 from its centre on each axis.
    b2AABB box;
    box.lowerBound = box.upperBound = {centre.x, centre.y};
    for (int i = 0; i < 4; ++i) {
        query.corners[i] = b2Vec2(centre.x, centre.y) + b2Mul(rot, local[i]);
        box.lowerBound = b2Min(box.lowerBound, query.corners[i]);
        box.upperBound = b2Max(box.upperBound, query.corners[i]);
    }
    _impl->world.QueryAABB(&query, box);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) const {
    Impl::PointQuery query;
    query.mask = layerMask;
    query.hitTriggers = _settings.queriesHitTriggers;
    query.point = {point.x, point.y};
    b2AABB box;
    // A box of zero size is enough, since the broad phase only has to find candidates around the
    // point.
    box.lowerBound = query.point;
    box.upperBound = query.point;
    _impl->world.QueryAABB(&query, box);
    return query.found;
}

// --- component hooks -------------------------------------------------------

void PhysicsWorld::EnableCollider(Collider2D& collider) {
    // Set even if Attach declines, so the collider knows its world before it has a fixture.
    collider._physics = this;
    _impl->Attach(collider);
    _impl->Deliver();
}

void PhysicsWorld::DisableCollider(Collider2D& collider) {
    _impl->Detach(collider, true);
    // Exits are told before this returns, unless a delivery is already running; then that one
    // tells them.
    _impl->Deliver();
}

// Without a fixture there is nothing to update, as Attach reads the current values later. A
// rebuild replaces the fixture and ends its overlaps; otherwise the shape is changed in place and
// contacts stay.
void PhysicsWorld::ColliderChanged(Collider2D& collider, bool rebuild) {
    if (collider._fixture == nullptr) {
        return;
    }
    if (rebuild) {
        _impl->Detach(collider, true);
        _impl->Attach(collider);
        _impl->Deliver();
        return;
    }
    Impl::BodyRecord& r = _impl->Record(collider._bodyIndex);
    _impl->Reshape(collider, r.body->GetTransform());
    // The pose is the same, but setting it makes Box2D recompute the broad-phase box from the new
    // shape.
    r.body->SetTransform(r.body->GetPosition(), r.body->GetAngle());
    ++_impl->edits;
    if (r.rigidbody != nullptr) {
        r.rigidbody->ApplyMass();
    }
}

// The other colliders get no exit; the pairs are just removed from both lists.
void PhysicsWorld::ForgetCollider(Collider2D& collider) {
    _impl->Detach(collider, false);
    collider._physics = nullptr;
}

void PhysicsWorld::EnableBody(Rigidbody2D& body) {
    body._physics = this;
    if (body._bodyIndex >= 0 || !body.IsActiveAndEnabled()) {
        return;  // already made for a collider that was enabled first
    }
    const std::int32_t index = _impl->EnsureBody(body);
    // Colliders below that were enabled before this body now move with it.
    std::vector<Collider2D*> below;
    body.GetEntity().GetComponentsInChildren(below);
    for (Collider2D* c : below) {
        // Takes over colliders whose nearest rigidbody is now this one; those under a nearer
        // rigidbody stay with it.
        if (c->_fixture != nullptr && c->_bodyIndex != index && _impl->FindRigidbody(*c) == &body) {
            // Usually this frees the collider's own static body. The index stays valid through it,
            // because records do not move when one is freed.
            _impl->Detach(*c, true);
            _impl->AttachTo(*c, index);
        }
    }
    _impl->Deliver();
}

void PhysicsWorld::DisableBody(Rigidbody2D& body) {
    // The colliders are already on their new bodies when the exits are told.
    _impl->ReleaseBody(body);
    _impl->Deliver();
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D& body) {
    if (body._bodyIndex < 0) {
        return;
    }
    // Box2D ends the body's contacts here; the exits are queued and told below.
    _impl->Record(body._bodyIndex).body->SetType(TypeOf(body._bodyType));
    ++_impl->edits;
    // SetType makes Box2D recompute the mass, so ApplyMass follows it.
    body.ApplyMass();
    _impl->Deliver();
}

// Null both for a collider on its own static body and for one that is not simulated.
Rigidbody2D* PhysicsWorld::RigidbodyOf(const Collider2D& collider) const {
    return collider._bodyIndex >= 0 ? _impl->Record(collider._bodyIndex).rigidbody : nullptr;
}

}  // namespace engine
