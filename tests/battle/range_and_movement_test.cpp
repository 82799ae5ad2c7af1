// Looking ahead, travelling and pushing: the pieces that make the enemy side
// walk, look and knock back towards -x with the same designer values.
#include "battle/movement.h"
#include "battle/range.h"
#include "battle/rigidbody_force.h"
#include "battle/trigger_overlap_layer.h"
#include "battle_fixture.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

namespace battle_test {
namespace {

// Builds scenes from bare entities rather than unit templates, so that each component meets
// numbers chosen by the test. Box supplies things to see, push or let into a trigger, and Looker
// supplies the ray that searches for them. Tests that query or push run StepPhysics after placing
// their entities and only then act, whereas the walking test calls Move itself after each step.
class RangeTest : public BattleFixture {
protected:
    // The layer name is also used as the entity's name, which is what the trigger test records.
    // Without a body the box is a collider alone.
    engine::Entity* Box(const char* layer, engine::Vec2 at, bool body = false) {
        engine::Entity* e = World().CreateEntity(layer);
        e->SetLayer(World().NameToLayer(layer));
        e->GetTransform().SetPosition({at.x, at.y, 0});
        if (body) {
            e->AddComponent<engine::Rigidbody2D>();
        }
        e->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 1});
        return e;
    }
    Range* Looker(engine::Vec2 direction, float distance, std::uint32_t mask) {
        auto* range = World().CreateEntity("Looker")->AddComponent<Range>();
        range->SetDirection(direction);
        range->SetDistance(distance);
        range->SetTargetLayerMask(mask);
        return range;
    }
};

TEST_F(RangeTest, GetTargetReturnsTheNearestOfTwo) {
    // The far box is created first, so an answer by order of creation would be wrong. The two also
    // differ in having a body, which must not affect which one is found.
    engine::Entity* far = Box("Enemy", {3, 0});
    engine::Entity* near = Box("Enemy", {1.5f, 0}, /*body=*/true);
    (void)far;
    Range* range = Looker({1, 0}, 5, World().GetMask({"Enemy"}));
    StepPhysics();
    EXPECT_TRUE(range->TargetVisible());
    EXPECT_EQ(range->GetTarget(), near);
}

TEST_F(RangeTest, SeesOnlyItsTargetLayersAndOnlyAsFarAsItsDistance) {
    Box("Player", {1, 0});
    Box("Enemy", {4, 0});
    Range* range = Looker({1, 0}, 3, World().GetMask({"Enemy"}));
    StepPhysics();
    EXPECT_FALSE(range->TargetVisible());
    // The enemy box is 0.5 wide and centred on x = 4, so its near edge is at 3.75: a ray of 3
    // stops short and one of 4 reaches it. The new distance counts at once, without another
    // physics step.
    range->SetDistance(4);
    EXPECT_TRUE(range->TargetVisible());
}

TEST_F(RangeTest, TurnedEntityMovesTowardsMinusXWithPositiveDirection) {
    engine::Entity* e = World().CreateEntity("Walker");
    e->GetTransform().SetEulerAngles({0, 180, 0});
    auto* movement = e->AddComponent<Movement>();
    movement->SetDirection({1, 0});
    movement->SetMoveSpeed(2);
    // Sixty frames make one second, so a speed of 2 covers 2 units. The half turn about y sends
    // them towards -x although the direction is (1, 0).
    for (int i = 0; i < 60; ++i) {
        Step();
        movement->Move();
    }
    EXPECT_NEAR(e->GetTransform().Position().x, -2.0f, 1e-3f);
    EXPECT_NEAR(e->GetTransform().Position().y, 0.0f, 1e-5f);
}

TEST_F(RangeTest, PushGoesTowardsDirectionXWithItsForce) {
    engine::Entity* target = Box("Enemy", {0, 0}, true);
    auto* body = target->GetComponent<engine::Rigidbody2D>();
    auto* push = World().CreateEntity("Pusher")->AddComponent<RigidbodyForce>();
    push->DirectionX = -1;
    push->Force = 5;
    StepPhysics();
    // No physics step follows before the checks, so the velocity read back is that of the push
    // alone.
    push->AddForceToBody(*body);
    // An impulse of (-5, 0) on a body of 1 kg.
    EXPECT_NEAR(body->Velocity().x, -5.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-6f);
}

TEST_F(RangeTest, PushHappensAsOftenAsItsProbability) {
    engine::Entity* target = Box("Enemy", {0, 0}, true);
    auto* body = target->GetComponent<engine::Rigidbody2D>();
    auto* push = World().CreateEntity("Pusher")->AddComponent<RigidbodyForce>();
    push->Force = 1;
    StepPhysics();
    auto pushes = [&](float probability) {
        push->ForceProbability = probability;
        int count = 0;
        for (int i = 0; i < 2000; ++i) {
            // Cleared before each try, or one push would leave a velocity that counts for every
            // later try. Counting values above 0 also relies on DirectionX being positive by
            // default.
            body->SetVelocity({0, 0});
            push->AddForceToBody(*body);
            count += body->Velocity().x > 0.0f ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(pushes(1.0f), 2000);
    // With 2000 tries at 0.3 the expected count is 600 and the standard deviation about 20.5, so a
    // margin of 80 is nearly four deviations and chance failures are rare.
    EXPECT_NEAR(pushes(0.3f), 600, 80);
    EXPECT_EQ(pushes(0.0f), 0);
}

TEST_F(RangeTest, TriggerForEnemiesIgnoresPlayersOnEntryAndExit) {
    engine::Entity* area = World().CreateEntity("Border");
    auto* box = area->AddComponent<engine::BoxCollider2D>();
    box->SetSize({1, 1});
    box->SetIsTrigger(true);
    auto* trigger = area->AddComponent<TriggerOverlapLayer>();
    trigger->SetTargetLayerMask(World().GetMask({"Enemy"}));
    std::vector<std::string> seen;
    auto in = trigger->OnTriggerEntered.Subscribe(
        [&](engine::Entity& e) { seen.push_back("in " + e.Name()); });
    auto out = trigger->OnTriggerExited.Subscribe(
        [&](engine::Entity& e) { seen.push_back("out " + e.Name()); });
    engine::Entity* player = Box("Player", {3, 0}, true);
    engine::Entity* enemy = Box("Enemy", {-3, 0}, true);
    // Both boxes start outside the area and are stepped there once, so that the later move is a
    // real entry.
    StepPhysics();
    player->GetTransform().SetPosition({0, 0, 0});
    enemy->GetTransform().SetPosition({0, 0, 0});
    StepPhysics(2);
    // The exit is brought about by switching the colliders off inside the area, not by moving them
    // out.
    player->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    enemy->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    StepPhysics();
    // Comparing the whole list also shows that two steps inside the area report the entry only
    // once.
    EXPECT_EQ(seen, (std::vector<std::string>{"in Enemy", "out Enemy"}));
}

}  // namespace
}  // namespace battle_test
