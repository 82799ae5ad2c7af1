// Shots in flight: armed by the shooter's facing, striking only the other
// side and only once, and removed once well off the screen when they miss.
#include "battle/arrow.h"
#include "battle/health.h"
#include "battle/movement.h"
#include "battle/trigger_overlap_layer.h"
#include "battle_fixture.h"

namespace battle_test {
namespace {

// Flies arrows through the stepped battle world, one loosed by an archer in its own attack and two
// instantiated from the template and armed through SetData. Each arrow is held in an engine::Ref,
// which turns false once its entity is destroyed, so waiting on that handle is how a test learns
// that a shot has struck or been taken away.
class ProjectileTest : public BattleFixture {
protected:
    std::vector<Arrow*> Arrows() { return World().FindAll<Arrow>(); }
};

TEST_F(ProjectileTest, EnemyArcherShotFliesLeftAtPlayersAndStrikes) {
    UnitBaseManager* archer = Spawn("human_archer", false, {3, 0});
    UnitBaseManager* target = Spawn("human_swordsman", true, {0.5f, 0});
    target->ChangeState(UnitBaseManager::FreezeState());  // stands still to be shot
    const float before = target->Health()->CurrentHealth();
    ASSERT_TRUE(RunUntil([&] { return !Arrows().empty(); }, 3));
    Arrow* arrow = Arrows().front();
    engine::Entity& e = arrow->GetEntity();
    // The half turn about y flips the arrow's own x axis, so its Direction stays positive while
    // the world position falls.
    EXPECT_FLOAT_EQ(e.GetTransform().EulerAngles().y, 180.0f);
    EXPECT_GT(e.GetComponent<Movement>()->Direction().x, 0.0f);
    EXPECT_EQ(e.GetComponent<TriggerOverlapLayer>()->TargetLayerMask(),
              World().GetMask({"Player"}));
    const float startX = e.GetTransform().Position().x;
    Step(2);
    EXPECT_LT(e.GetTransform().Position().x, startX);

    // The raw pointer and reference must not be used after the hit destroys the arrow, so the wait
    // goes through the Ref.
    engine::Ref<engine::Entity> shot = &e;
    ASSERT_TRUE(RunUntil([&] { return !shot; }, 2));
    EXPECT_FLOAT_EQ(target->Health()->CurrentHealth(), before - archer->unitData->DamageDB()[0]);
}

TEST_F(ProjectileTest, AShotMeetingTwoOverlappingEnemiesInOneStepStrikesOne) {
    UnitBaseManager* front = Spawn("orc_grunt", false, {2.0f, 0});
    UnitBaseManager* behind = Spawn("orc_grunt", false, {2.05f, 0});
    front->ChangeState(UnitBaseManager::FreezeState());
    behind->ChangeState(UnitBaseManager::FreezeState());
    const float full = front->Health()->CurrentHealth();
    engine::Entity* e = engine::Instantiate(World(), *Template("arrow"), {0.5f, 0, 0});
    e->GetComponent<Arrow>()->SetData({1, 0}, 10, 0, 1);
    engine::Ref<engine::Entity> shot = e;
    ASSERT_TRUE(RunUntil([&] { return !shot; }, 1));
    // Either grunt may be the one struck, so the losses are summed: one strike gives 10, two would
    // give 20.
    const float lost =
        (full - front->Health()->CurrentHealth()) + (full - behind->Health()->CurrentHealth());
    EXPECT_FLOAT_EQ(lost, 10.0f);
}

TEST_F(ProjectileTest, MissedShotIsRemovedOnceWellOffScreen) {
    engine::Entity* e = engine::Instantiate(World(), *Template("arrow"), {7.5f, 0, 0});
    e->GetComponent<Arrow>()->SetData({1, 0}, 10, 0, 1);
    engine::Ref<engine::Entity> shot = e;
    // Still flying just past the edge of the view (8.9 units from the middle).
    RunSeconds(0.25);
    // Checked before the position is read, since a removed shot has no transform to ask.
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->GetTransform().Position().x, camera->ViewRect().XMax());
    RunSeconds(0.5);
    EXPECT_FALSE(shot);
}

}  // namespace
}  // namespace battle_test
