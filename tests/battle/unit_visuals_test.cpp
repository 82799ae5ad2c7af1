// What the player sees of a unit: its health bar against the health it
// fights with, the frame animation of effects, and knock-back on the field.
#include "battle/health.h"
#include "battle/health_bar_ui.h"
#include "battle/melee_attack.h"
#include "battle/rigidbody_force.h"
#include "battle/sprite_animation.h"
#include "battle_fixture.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"

namespace battle_test {
namespace {

// Spawns units and effects into the fixture's world, acts on them through their own components and
// then checks what is drawn or where they stand. Step, RunSeconds and StepPhysics move the world
// on, and the checks between them read the state reached so far. The health tests look the bar up
// anew for each check, while the effect test follows one entity until it is gone.
class UnitVisualsTest : public BattleFixture {
protected:
    // The true makes the search take in inactive children. Death switches the bar's entity off, so
    // without it the check after death would find no bar.
    HealthBarUI* BarOf(UnitBaseManager* unit) {
        return unit->GetEntity().GetComponentInChildren<HealthBarUI>(true);
    }
};

TEST_F(UnitVisualsTest, HealthBarShowsThePartLeftAndGoesOnDeath) {
    UnitBaseManager* unit = Spawn("human_swordsman", true, {0, 0});
    // Set before the first Step, so 200 becomes the bar's full value: 150 damage leaves 50, and 50
    // / 200 = 0.25. The next 100 is more than the 50 left and kills the unit.
    unit->Health()->SetCurrentHealth(200);
    Step();
    unit->Health()->TakeDamage(150);
    EXPECT_FLOAT_EQ(BarOf(unit)->FillAmount(), 0.25f);
    unit->Health()->TakeDamage(100);
    EXPECT_FALSE(BarOf(unit)->GetEntity().ActiveSelf());
}

TEST_F(UnitVisualsTest, HealthBarMeasuresAgainstTheSpawnedLevelsHealth) {
    UnitBaseManager* unit = Spawn("human_swordsman", true, {0, 0}, 5);
    Step();
    // The table starts at level 1, so level 5 is entry 4.
    const float full = unit->unitData->HealthDB()[4];
    EXPECT_FLOAT_EQ(BarOf(unit)->StartHealth(), full);
    unit->Health()->TakeDamage(full / 2);
    EXPECT_FLOAT_EQ(BarOf(unit)->FillAmount(), 0.5f);
}

TEST_F(UnitVisualsTest, IceShatterShowsFourFramesOverItsSecondThenGoes) {
    engine::Entity* e = engine::Instantiate(World(), *Template("ice_explosion"), {0, 0, 0});
    // The Ref turns false once the entity is destroyed, which the raw pointer e cannot show.
    engine::Ref<engine::Entity> effect = e;
    auto* renderer = e->GetComponent<engine::SpriteRenderer>();
    int finished = 0;
    auto s = e->GetComponent<SpriteAnimation>()->OnAnimationFinished.Subscribe([&] { ++finished; });
    std::vector<std::string> shown;
    for (double t : {0.1, 0.35, 0.6, 0.85}) {
        // The list holds points in world time, so each pass runs just the time still missing. The
        // points lie 0.25 s apart and well inside each quarter second, away from the frame
        // changes.
        RunSeconds(t - World().GetTime().ScaledTime());
        shown.push_back(renderer->GetSprite()->name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"effects/ice_shatter_0", "effects/ice_shatter_1",
                                               "effects/ice_shatter_2", "effects/ice_shatter_3"}));
    EXPECT_EQ(finished, 0);
    // Goes from 0.85 s to 1.05 s, just past the end of the animation.
    RunSeconds(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(effect);
}

TEST_F(UnitVisualsTest, OpposingUnitsDoNotOverlapAndAPushKnocksBack) {
    UnitBaseManager* player = Spawn("human_knight", true, {-0.3f, 0});
    UnitBaseManager* enemy = Spawn("orc_grunt", false, {0.3f, 0});
    StepPhysics(20);
    const engine::Rect a = player->GetEntity().GetComponent<engine::BoxCollider2D>()->Bounds();
    const engine::Rect b = enemy->GetEntity().GetComponent<engine::BoxCollider2D>()->Bounds();
    EXPECT_LE(a.XMax(), b.x + 0.02f) << "opposing units are pushed apart";

    // Taken after the two have been pushed apart, so that movement does not count as knock-back.
    const float x = enemy->GetTransform().Position().x;
    auto* push = player->GetEntity().GetComponent<RigidbodyForce>();
    // A probability of 1 keeps chance out of the test.
    push->ForceProbability = 1;
    push->AddForceToBody(*enemy->GetEntity().GetComponent<engine::Rigidbody2D>());
    StepPhysics(15);
    EXPECT_GT(enemy->GetTransform().Position().x, x + 0.2f) << "knocked back towards +x";
}

TEST_F(UnitVisualsTest, UnitsOfOneSidePassThroughEachOther) {
    UnitBaseManager* front = Spawn("human_swordsman", true, {0, 0});
    UnitBaseManager* behind = Spawn("human_swordsman", true, {0.1f, 0});
    StepPhysics(20);
    // Both units walk, so the gap between them is compared and not their places. It may end
    // anywhere from -0.1 to 0.3.
    EXPECT_NEAR(behind->GetTransform().Position().x - front->GetTransform().Position().x, 0.1f,
                0.2f);
    EXPECT_EQ(behind->currentState, UnitBaseManager::MoveState());
}

}  // namespace
}  // namespace battle_test
