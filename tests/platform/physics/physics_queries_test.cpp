// Rays, box and point overlaps: nearest hit, layer masks, triggers per the
// setting, exact box overlap, mirrored colliders and moved transforms.
#include "physics_fixture.h"
#include "platform/physics/physics_2d.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Physics2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using physics_test::PhysicsFixture;

// Runs rays, box overlaps and point overlaps against small hand-placed scenes and checks which
// collider answers and where. A test builds its boxes through the fixture, steps the physics so
// the bodies take up the transforms, then asks Physics2D. Several tests then change a transform,
// layer, size or setting and ask again, some after another step and some without one. The expected
// numbers follow from centre and size: a 1×1 box at x = 3 has its faces at 2.5 and 3.5. Boxes on
// layer 2 pass the "Enemy" mask and those on layer 1 do not.
class PhysicsQueries : public PhysicsFixture {};

TEST_F(PhysicsQueries, RaycastReturnsTheNearerTargetWhateverTheOrderOfCreation) {
    // The far one first, so Box2D's report order is not the answer by luck.
    Box("Far", {6, 0}, {1, 1}, 2);
    Box("Near", {3, 0}, {1, 1}, 2);
    StepPhysics();
    const auto hit = Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f, World().GetMask({"Enemy"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->Name(), "Near");
    // The ray starts at the origin with a direction of length one, so the distance equals the x of
    // the near face: 3 - 0.5 = 2.5. The normal points back at the ray.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
}

TEST_F(PhysicsQueries, RaycastIgnoresLayersOutsideTheMaskAndTargetsOutOfReach) {
    Box("Friend", {2, 0}, {1, 1}, 1);
    Box("Enemy", {5, 0}, {1, 1}, 2);
    StepPhysics();
    const auto enemies = World().GetMask({"Enemy"});
    // The friend's face at 1.5 comes first, so the mask must filter during the search; filtering
    // only the nearest hit would report a miss.
    const auto hit = Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f, enemies);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->Name(), "Enemy");
    // The enemy's near face is at 4.5, half a unit beyond a reach of 4.
    EXPECT_FALSE(Physics2D::Raycast(World(), {0, 0}, {1, 0}, 4.0f, enemies));
    EXPECT_FALSE(Physics2D::Raycast(World(), {0, 0}, {-1, 0}, 10.0f, enemies));
}

TEST_F(PhysicsQueries, RaycastReportsTheRigidbodyEntityForAChildCollider) {
    engine::Entity* unit = World().CreateEntity("Unit");
    unit->GetTransform().SetPosition({4, 0, 0});
    unit->AddComponent<engine::Rigidbody2D>();
    // The hitbox asks for no body of its own, so the parent's rigidbody must answer for it: the
    // hit names the child as collider but the unit as entity and rigidbody.
    Box("Hitbox", {4, 0}, {1, 1}, 0, false, std::nullopt, unit);
    StepPhysics();
    const auto hit = Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetEntity().Name(), "Hitbox");
    EXPECT_EQ(hit.entity, unit);
    EXPECT_EQ(hit.rigidbody, unit->GetComponent<engine::Rigidbody2D>());
}

TEST_F(PhysicsQueries, RayStartingInsideAColliderHitsItAtDistanceZero) {
    // This box spans x from -0.3 to 0.7, so the ray's origin lies inside it.
    Box("Pressed", {0.2f, 0}, {1, 1}, 2);
    Box("Behind", {4, 0}, {1, 1}, 2);
    StepPhysics();
    auto hit = Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->Name(), "Pressed");
    // Compared exactly: a start inside gives a plain zero, not a small computed distance.
    EXPECT_EQ(hit.distance, 0.0f);

    // The setting counts from the next ray on, with no step in between. The pressed box is then
    // passed over entirely, its far face included.
    physics.Settings().queriesStartInColliders = false;
    hit = Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->Name(), "Behind");
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits
// or gtest refuses it.
struct TriggerRayCase {
    const char* name;
    bool queriesHitTriggers;
    const char* expected;
};

class RayAgainstTrigger : public PhysicsQueries,
                          public ::testing::WithParamInterface<TriggerRayCase> {};

TEST_P(RayAgainstTrigger, FollowsTheSetting) {
    physics.Settings().queriesHitTriggers = GetParam().queriesHitTriggers;
    Box("Trigger", {2, 0}, {1, 1}, 0, true);
    // Something solid stands behind the trigger, so both cases hit and the name alone tells
    // whether the trigger was passed through.
    Box("Solid", {5, 0}, {1, 1});
    StepPhysics();
    const auto hit = Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->Name(), std::string(GetParam().expected));
    const auto inside = Physics2D::OverlapPoint(World(), {2, 0});
    // Point overlaps obey the same setting. The solid box starts at 4.5, so only the trigger can
    // answer at x = 2.
    EXPECT_EQ(inside != nullptr, GetParam().queriesHitTriggers);
}

INSTANTIATE_TEST_SUITE_P(Physics, RayAgainstTrigger,
                         ::testing::Values(TriggerRayCase{"HitsTriggersByDefault", true, "Trigger"},
                                           TriggerRayCase{"PassesThroughWhenOff", false, "Solid"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The angle is in degrees: at 45 a square query becomes a diamond.
struct OverlapCase {
    const char* name;
    Vec2 queryCentre;
    Vec2 querySize;
    float angle;
    bool reported;
};

class OverlapBoxExactness : public PhysicsQueries,
                            public ::testing::WithParamInterface<OverlapCase> {};

// The target is a 1×1 box at the origin: edges at ±0.5.
TEST_P(OverlapBoxExactness, ReportsOnlyRealOverlap) {
    Box("Target", {0, 0}, {1, 1});
    StepPhysics();
    const OverlapCase& c = GetParam();
    const auto found = Physics2D::OverlapBoxAll(World(), c.queryCentre, c.querySize, c.angle);
    EXPECT_EQ(found.size(), c.reported ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapBoxExactness,
    ::testing::Values(OverlapCase{"GapOfFiveHundredthsRight", {1.05f, 0}, {1, 1}, 0, false},
                      OverlapCase{"GapOfFiveHundredthsAbove", {0, 1.05f}, {1, 1}, 0, false},
                      OverlapCase{"GapOfOneHundredth", {1.01f, 0}, {1, 1}, 0, false},
                      OverlapCase{"OverlapOfFiveHundredths", {0.95f, 0}, {1, 1}, 0, true},
                      OverlapCase{"Inside", {0, 0}, {0.2f, 0.2f}, 0, true},
                      // A diamond whose bounds cover the target's corner but whose sides miss it.
                      OverlapCase{"TurnedBoxMissingTheCorner", {1.2f, 1.2f}, {1, 1}, 45, false},
                      OverlapCase{"TurnedBoxReachingIn", {0.8f, 0.8f}, {1, 1}, 45, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueries, OverlapBoxAllFindsEveryColliderInTheMask) {
    Box("A", {0, 0}, {1, 1}, 1);
    Box("B", {1, 0}, {1, 1}, 2);
    Box("C", {2, 0}, {1, 1}, 2);
    Box("Far", {8, 0}, {1, 1}, 2);
    StepPhysics();
    // The query spans x from -0.5 to 2.5. A lies in it but on the wrong layer, and Far starts at
    // 7.5.
    auto found = Physics2D::OverlapBoxAll(World(), {1, 0}, {3, 1}, 0, World().GetMask({"Enemy"}));
    std::vector<std::string> names;
    for (auto* c : found) {
        names.push_back(c->GetEntity().Name());
    }
    // The order of the results is no part of the promise, so the names are sorted before
    // comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "C"}));
}

TEST_F(PhysicsQueries, YTurnedEntityMirrorsTheColliderOffset) {
    auto* box = Box("Unit", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic);
    box->SetOffset({1.0f, 0.5f});
    StepPhysics();
    EXPECT_NE(Physics2D::OverlapPoint(World(), {1.0f, 0.5f}), nullptr);

    // A half turn about y takes x to -x, so the offset (1, 0.5) becomes (-1, 0.5). A 2D body
    // cannot turn about y, so the collider itself has to be mirrored.
    box->GetTransform().SetEulerAngles({0, 180, 0});
    StepPhysics();
    EXPECT_NEAR(box->Bounds().Center().x, -1.0f, 1e-5f);
    EXPECT_NEAR(box->Bounds().Center().y, 0.5f, 1e-5f);
    EXPECT_EQ(Physics2D::OverlapPoint(World(), {1.0f, 0.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(World(), {-1.0f, 0.5f}), box);
    // The turn neither rotated the body nor threw it off its place.
    EXPECT_NEAR(box->GetTransform().Position().x, 0.0f, 1e-5f);
    // The same facing can also be written as half turns about x and z, so z is checked along with
    // y.
    EXPECT_NEAR(box->GetTransform().EulerAngles().y, 180.0f, 1e-3f);
    EXPECT_NEAR(box->GetTransform().EulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(PhysicsQueries, TurningBackAndForthPutsTheOffsetColliderWhereTheTurnSays) {
    // A walking unit keeps its turn for many steps and then turns again: the
    // collider must follow every turn, also back to one it had before.
    auto* box = Box("Unit", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic);
    box->SetOffset({1.0f, 0.5f});
    float x = 0.0f;
    // The list holds a repeated turn as well as changes both ways, so keeping a shape and
    // returning to an earlier one are both covered.
    for (const float turn : {0.0f, 180.0f, 180.0f, 0.0f, 180.0f, 0.0f}) {
        box->GetTransform().SetEulerAngles({0, turn, 0});
        // The unit also moves on each pass, so a collider placed rightly for the turn but at an
        // old position fails too.
        x += 0.25f;
        box->GetTransform().SetPosition({x, 0, 0});
        StepPhysics();
        const float front = turn == 0.0f ? 1.0f : -1.0f;
        const float centre = box->GetComponent<engine::Rigidbody2D>()->Position().x + front;
        EXPECT_EQ(Physics2D::OverlapPoint(World(), {centre, 0.5f}), box) << "turn " << turn;
        // This is the mirror image of the centre about the body. On the first pass the body is at
        // 0.25: the collider is centred at 1.25 and -0.75 must be empty.
        EXPECT_EQ(Physics2D::OverlapPoint(World(), {centre - 2.0f * front, 0.5f}), nullptr)
            << "turn " << turn;
    }
}

TEST_F(PhysicsQueries, AChildColliderMovedUnderAStillBodyIsMovedInIt) {
    engine::Entity* unit = World().CreateEntity("Unit");
    unit->AddComponent<engine::Rigidbody2D>();
    auto* hitbox = Box("Hitbox", {0.0f, 0.0f}, {1, 1}, 0, false, std::nullopt, unit);
    StepPhysics();
    for (const float at : {3.0f, -2.0f, 3.0f}) {
        // Only the child's local position changes and the body's transform stays as it was, so
        // looking for moved bodies alone would not notice this.
        hitbox->GetTransform().SetLocalPosition({at, 0.0f, 0.0f});
        StepPhysics();
        EXPECT_EQ(Physics2D::OverlapPoint(World(), {at, 0.0f}), hitbox) << at;
        // The box spans 2.5 to 3.5 or -2.5 to -1.5, so the origin is empty at every stop.
        EXPECT_EQ(Physics2D::OverlapPoint(World(), {0.0f, 0.0f}), nullptr) << at;
    }
}

TEST_F(PhysicsQueries, ALayerSetLongAfterTheStartFiltersRaysFromTheNextStep) {
    auto* box = Box("Deserter", {3, 0}, {1, 1}, 1);
    StepPhysics(5);
    const auto enemies = World().GetMask({"Enemy"});
    EXPECT_FALSE(Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f, enemies));
    box->GetEntity().SetLayer(2);
    StepPhysics();
    EXPECT_TRUE(Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f, enemies));
    StepPhysics(5);
    // The way back matters as well: leaving the mask must take the box out of the enemy rays
    // again.
    box->GetEntity().SetLayer(1);
    StepPhysics();
    EXPECT_FALSE(Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f, enemies));
}

TEST_F(PhysicsQueries, MovedTransformMovesItsBodyBeforeTheNextStep) {
    for (auto type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
        auto* box = Box("Mover", {0, 0}, {1, 1}, 0, false, type);
        auto* staticBox = Box("Wall", {0, 3}, {1, 1});
        StepPhysics();
        box->GetTransform().SetPosition({5, 0, 0});
        staticBox->GetTransform().SetPosition({5, 3, 0});
        StepPhysics();
        EXPECT_EQ(Physics2D::OverlapPoint(World(), {0, 0}), nullptr);
        EXPECT_EQ(Physics2D::OverlapPoint(World(), {5, 0}), box);
        EXPECT_EQ(Physics2D::OverlapPoint(World(), {5, 3}), staticBox);
        // Exact equality holds because the body has no velocity, so the step adds nothing to the
        // position it took from the transform.
        EXPECT_EQ(box->GetComponent<engine::Rigidbody2D>()->Position(), Vec2(5, 0));
        // Both must go before the second pass, or the old mover at (5, 0) could answer in place of
        // the new one.
        World().DestroyImmediate(&box->GetEntity());
        World().DestroyImmediate(&staticBox->GetEntity());
    }
}

TEST_F(PhysicsQueries, SyncTransformsMovesBodiesWithoutAStep) {
    auto* box = Box("Dragged", {0, 0}, {1, 1});
    StepPhysics();
    box->GetTransform().SetPosition({-4, 2, 0});
    // Without this call only a step would carry the new position to the body; here no step
    // follows.
    Physics2D::SyncTransforms(World());
    EXPECT_EQ(Physics2D::OverlapPoint(World(), {-4, 2}), box);
}

TEST_F(PhysicsQueries, ResizedColliderIsQueriedWithItsNewShape) {
    auto* box = Box("Growing", {0, 0}, {1, 1}, 0, false, RigidbodyType2D::Dynamic);
    StepPhysics();
    EXPECT_EQ(Physics2D::OverlapPoint(World(), {1.5f, 0}), nullptr);
    // The half width grows from 0.5 to 2, which takes in x = 1.5. The next query must see it with
    // neither a step nor a sync.
    box->SetSize({4, 1});
    EXPECT_EQ(Physics2D::OverlapPoint(World(), {1.5f, 0}), box);
}

TEST_F(PhysicsQueries, RayThroughAStackOfItsOwnSideFindsTheEnemyBehind) {
    // All fifty friends span 0 to 1 on the ray's path, so the search must get past every one of
    // them, however many shapes overlap there.
    for (int i = 0; i < 50; ++i) {
        Box("Friend", {0.5f, 0}, {1, 1}, 1);
    }
    Box("Enemy", {3, 0}, {1, 1}, 2);
    StepPhysics();
    const auto hit = Physics2D::Raycast(World(), {0, 0}, {1, 0}, 10.0f, World().GetMask({"Enemy"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->Name(), "Enemy");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

// A ray cast after a step, then a change, then a ray: the second sees it.
TEST_F(PhysicsQueries, RaySeesChangesMadeSinceTheLastStep) {
    // The changes are lambdas without captures, stored as plain function pointers, so the world
    // and target are passed in. A null name means the ray should hit nothing.
    struct Case {
        const char* name;
        void (*change)(engine::World&, engine::BoxCollider2D& target);
        const char* seen;  // by a ray along +x at y = 0 on the Enemy layer
    };
    const Case cases[] = {
        {"moved onto the ray",
         [](engine::World& w, engine::BoxCollider2D& t) {
             t.GetTransform().SetPosition({2, 0, 0});
             Physics2D::SyncTransforms(w);
         },
         "Target"},
        {"moved off the ray",
         [](engine::World& w, engine::BoxCollider2D&) {
             // Target is still up at y = 5, so with Blocker gone too only Friend is left on the
             // ray, and its layer is outside the mask.
             w.FindEntity("Blocker")->GetTransform().SetPosition({2, 5, 0});
             Physics2D::SyncTransforms(w);
         },
         nullptr},
        {"joined the enemy layer",
         [](engine::World& w, engine::BoxCollider2D&) {
             w.FindEntity("Blocker")->GetTransform().SetPosition({2, 5, 0});
             engine::Entity* friendly = w.FindEntity("Friend");
             friendly->SetLayer(2);
             Physics2D::SyncTransforms(w);
         },
         "Friend"},
        {"replaced at once",
         [](engine::World& w, engine::BoxCollider2D&) {
             // Blocker goes and Newcomer comes with no step or sync, so the ray must drop the one
             // and find the other by itself.
             w.DestroyImmediate(w.FindEntity("Blocker"));
             engine::Entity* e = w.CreateEntity("Newcomer");
             e->SetLayer(2);
             e->GetTransform().SetPosition({6, 0, 0});
             e->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
         },
         "Newcomer"},
        {"joined in front",
         [](engine::World& w, engine::BoxCollider2D&) {
             // Blocker stays at 8 here, so Newcomer at 6 has to win by being nearer.
             engine::Entity* e = w.CreateEntity("Newcomer");
             e->SetLayer(2);
             e->GetTransform().SetPosition({6, 0, 0});
             e->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
         },
         "Newcomer"},
    };
    for (const Case& c : cases) {
        engine::World& w = World();
        auto* target = Box("Target", {2, 5}, {1, 1}, 2);
        auto* blocker = Box("Blocker", {8, 0}, {1, 1}, 2);
        auto* friendly = Box("Friend", {4, 0}, {1, 1}, 1);
        StepPhysics();
        // The ray before the change is part of the test: whatever the queries keep from one ray to
        // the next is built by now and must not outlive the change.
        const auto before = Physics2D::Raycast(w, {0, 0}, {1, 0}, 20.0f, w.GetMask({"Enemy"}));
        ASSERT_TRUE(before);
        EXPECT_EQ(before.entity, &blocker->GetEntity());
        c.change(w, *target);
        const auto hit = Physics2D::Raycast(w, {0, 0}, {1, 0}, 20.0f, w.GetMask({"Enemy"}));
        if (c.seen == nullptr) {
            EXPECT_FALSE(hit) << c.name;
        } else {
            ASSERT_TRUE(hit) << c.name;
            EXPECT_EQ(hit.entity->Name(), c.seen) << c.name;
        }
        for (engine::Entity* e : {&target->GetEntity(), &friendly->GetEntity()}) {
            w.DestroyImmediate(e);
        }
        // A case may already have destroyed Blocker, which leaves its pointer dangling, and only
        // some cases make a Newcomer, so both are looked up by name. Leftovers would stand in the
        // next case's ray.
        for (const char* name : {"Blocker", "Newcomer"}) {
            if (engine::Entity* e = w.FindEntity(name)) {
                w.DestroyImmediate(e);
            }
        }
    }
}

TEST_F(PhysicsQueries, WorldWithoutPhysicsFindsNothing) {
    // This world is made apart from the fixture and given no physics, so each query must return
    // its empty answer: a false hit, an empty list, a null collider.
    engine::World bare;
    EXPECT_FALSE(Physics2D::Raycast(bare, {0, 0}, {1, 0}, 10.0f));
    EXPECT_TRUE(Physics2D::OverlapBoxAll(bare, {0, 0}, {1, 1}).empty());
    EXPECT_EQ(Physics2D::OverlapPoint(bare, {0, 0}), nullptr);
}

}  // namespace
