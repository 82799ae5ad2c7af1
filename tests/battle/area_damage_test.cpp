// Area damage strikes everything on its target layers inside its box, once
// on start and again on each re-activation when asked to.
#include "battle/area_damage.h"
#include "battle/health.h"
#include "battle_fixture.h"
#include "platform/physics/box_collider_2d.h"

namespace battle_test {
namespace {

class AreaDamageTest : public BattleFixture {
protected:
    // Each shape is another box of the same size on the same entity, all sharing one Health of
    // 100.
    Health* Target(const char* layer, engine::Vec2 at, int shapes = 1) {
        engine::Entity* e = World().CreateEntity("Target");
        e->SetLayer(World().NameToLayer(layer));
        e->GetTransform().SetPosition({at.x, at.y, 0});
        for (int i = 0; i < shapes; ++i) {
            auto* box = e->AddComponent<engine::BoxCollider2D>();
            box->SetSize({0.4f, 0.4f});
        }
        auto* h = e->AddComponent<Health>();
        h->SetCurrentHealth(100);
        return h;
    }
    // The entity stays at the origin, so its 2 x 2 box reaches from -1 to 1 on both axes. The
    // collider is disabled and serves only as the source of the size.
    AreaDamage* Blast(bool onStart) {
        engine::Entity* e = World().CreateEntity("Blast");
        auto* box = e->AddComponent<engine::BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetOffset({5, 5});  // ignored: the box is centred on the entity
        box->SetEnabled(false);
        auto* area = e->AddComponent<AreaDamage>();
        area->SetCurrentDamage(10);
        area->SetTargetLayerMask(World().GetMask({"Enemy"}));
        area->SetApplyDamageOnStart(onStart);
        return area;
    }
};

TEST_F(AreaDamageTest, CannonShotStrikesOnceAtStartAndAgainOnReactivation) {
    Health* inside = Target("Enemy", {0.5f, 0.5f});
    Health* friendInside = Target("Player", {0, 0});
    Health* outside = Target("Enemy", {3, 0});
    // The raised health lets the target survive two blows of 60: 200 - 60 = 140, then 140 - 60 =
    // 80.
    inside->SetCurrentHealth(200);
    StepPhysics();
    engine::Entity* shot = engine::Instantiate(World(), *Template("cannon_shot"), {0, 0, 0});
    // Ten frames pass before the check, so a shot that struck on every frame would show up as more
    // than one blow.
    Step(10);
    EXPECT_FLOAT_EQ(inside->CurrentHealth(), 140);
    shot->SetActive(false);
    Step();
    shot->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(inside->CurrentHealth(), 80);
    EXPECT_FLOAT_EQ(friendInside->CurrentHealth(), 100);
    EXPECT_FLOAT_EQ(outside->CurrentHealth(), 100);
}

// Reactivation alone must leave the health at 100; the explicit call then takes the blast's 10.
TEST_F(AreaDamageTest, WithoutStartFlagOnlyApplyDamageStrikes) {
    Health* inside = Target("Enemy", {0, 0});
    AreaDamage* area = Blast(false);
    StepPhysics();
    area->GetEntity().SetActive(false);
    area->GetEntity().SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(inside->CurrentHealth(), 100);
    area->ApplyDamage();
    EXPECT_FLOAT_EQ(inside->CurrentHealth(), 90);
}

// Damage is dealt per shape found, not per Health: 100 - 2 * 10 = 80. Giving a unit a second
// collider on a target layer therefore doubles what it takes.
TEST_F(AreaDamageTest, TargetWithTwoShapesIsHitTwice) {
    Health* twoShapes = Target("Enemy", {0, 0}, 2);
    AreaDamage* area = Blast(false);
    StepPhysics();
    area->ApplyDamage();
    EXPECT_FLOAT_EQ(twoShapes->CurrentHealth(), 80);
}

}  // namespace
}  // namespace battle_test
