// The placeable items as the content builds them: the mounted crossbow's
// frame timing and its target leaving mid-sequence, its shape while it
// falls, the bomb's one blast over what is in its box at that moment, and
// the barricade's break-up.
#include "battle/bomb.h"
#include "battle/drop_placeable_item_effect.h"
#include "battle/health.h"
#include "battle/mounted_crossbow.h"
#include "battle_fixture.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_2d.h"

#include <algorithm>
#include <optional>

namespace battle_test {
namespace {

class PlaceableItems : public BattleFixture {
protected:
    // Builds the item from its content template, so shapes, timings and health are the game's own
    // rather than values made up by the test.
    engine::Entity* Place(const char* templateName, engine::Vec2 at = {0.0f, 0.0f}) {
        const engine::Template* t = Template(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        return t != nullptr ? engine::Instantiate(World(), *t, {at.x, at.y, 0.0f}) : nullptr;
    }
    // A still enemy target with health, its shape centred at at.
    engine::Entity* Target(engine::Vec2 at, float health = 1000.0f) {
        engine::Entity* e = World().CreateEntity("Target");
        e->SetLayer(World().NameToLayer("Enemy"));
        e->GetTransform().SetPosition({at.x, at.y, 0.0f});
        e->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.8f});
        e->AddComponent<Health>()->SetCurrentHealth(health);
        return e;
    }
    // Fixed steps run so far.
    std::int64_t Steps() const { return physics->StepCount(); }
    // Runs fixed steps until a sound is played, at most maxSteps; returns
    // the step at which it was.
    std::optional<std::int64_t> StepUntilSound(BattleSound sound, int maxSteps) {
        // Counts from the plays already recorded, so an earlier sound of the same kind is not
        // mistaken for a new one. The step returned is the one during which the sound was played.
        const int before = audio.Count(sound);
        for (int i = 0; i < maxSteps; ++i) {
            StepPhysics();
            if (audio.Count(sound) > before) {
                return Steps();
            }
        }
        return std::nullopt;
    }
    // Probes with a small box on the Player layer, so an enemy Target at the same spot is not
    // found.
    bool Hittable(engine::Vec2 at) const {
        const auto found = engine::Physics2D::OverlapBoxAll(
            const_cast<PlaceableItems*>(this)->World(), at, {0.2f, 0.2f}, 0.0f,
            const_cast<PlaceableItems*>(this)->World().GetMask({"Player"}));
        return !found.empty();
    }
};

// 0.8 s over 8 frames: a frame step every 0.1 s, five fixed steps.
constexpr int kFrameStep = 5;

TEST_F(PlaceableItems, CrossbowShootsAtTheSixthFrameStepEndsAfterNineAndRestsBeforeTheNext) {
    engine::Entity* crossbow = Place("mounted_crossbow");
    auto* turret = crossbow->GetComponent<MountedCrossbow>();
    ASSERT_EQ(turret->FrameCount(), 8);
    ASSERT_FLOAT_EQ(turret->AttackAnimationLength(), 0.8f);
    const float rest = turret->TimeBetweenShooting();
    // The target is added only after the landing, so the fall takes no part in the timing measured
    // below.
    RunSeconds(0.3);  // landed
    Target({3.0f, 0.0f});

    const auto draw = StepUntilSound(BattleSound::CrossbowDrawback, 10);
    ASSERT_TRUE(draw.has_value());
    EXPECT_EQ(turret->CurrentState(), MountedCrossbow::State::Shooting);
    const auto shot = StepUntilSound(BattleSound::CrossbowShooting, 100);
    ASSERT_TRUE(shot.has_value());
    // Thirty fixed steps, 0.6 s after the draw.
    EXPECT_EQ(*shot - *draw, 6 * kFrameStep);

    // Ends on the very step that changes the state, so the step count read next is exact.
    while (turret->CurrentState() == MountedCrossbow::State::Shooting) {
        StepPhysics();
    }
    // Nine frame steps are 45 fixed steps or 0.9 s, one frame step longer than the 0.8 s
    // animation.
    EXPECT_EQ(Steps() - *draw, 9 * kFrameStep) << "the sequence is over after nine frame steps";
    EXPECT_EQ(turret->CurrentState(), MountedCrossbow::State::ShootCooldown);
    EXPECT_EQ(turret->ShownFrame(), 0);

    const auto next = StepUntilSound(BattleSound::CrossbowDrawback, 200);
    ASSERT_TRUE(next.has_value());
    // The rest begins when the sequence ends, so draw to draw is 45 steps plus the rest. Rounding
    // matters because a float division by 0.02 can land just under a whole number, and a plain
    // cast would then lose a step.
    EXPECT_EQ(*next - *draw, 9 * kFrameStep + static_cast<int>(std::lround(rest / 0.02f)));
    // The second sequence has only been drawn at this point, so there is still one shot.
    EXPECT_EQ(audio.Count(BattleSound::CrossbowShooting), 1);
}

TEST_F(PlaceableItems, CrossbowWhoseTargetLeavesFinishesIdlesAndWaitsOutItsRest) {
    engine::Entity* crossbow = Place("mounted_crossbow");
    auto* turret = crossbow->GetComponent<MountedCrossbow>();
    const int restSteps = static_cast<int>(std::lround(turret->TimeBetweenShooting() / 0.02f));
    RunSeconds(0.3);
    engine::Entity* target = Target({3.0f, 0.0f});
    const auto draw = StepUntilSound(BattleSound::CrossbowDrawback, 10);
    ASSERT_TRUE(draw.has_value());
    // Ten fixed steps into the sequence, well before the bolt leaves at thirty, so the target is
    // gone by the time of the shot.
    StepPhysics(2 * kFrameStep);
    World().Destroy(target);

    while (turret->CurrentState() == MountedCrossbow::State::Shooting) {
        StepPhysics();
    }
    EXPECT_EQ(Steps() - *draw, 9 * kFrameStep) << "the sequence runs to its end";
    // With no target left it goes to Idle instead of ShootCooldown, but the rest still has to run,
    // as the new target below shows.
    EXPECT_EQ(turret->CurrentState(), MountedCrossbow::State::Idle);
    EXPECT_EQ(audio.Count(BattleSound::CrossbowShooting), 1) << "the drawn bolt still leaves";

    // An enemy back on the ray at once waits for the rest to run out.
    const std::int64_t idleFrom = Steps();
    Target({3.0f, 0.0f});
    const auto next = StepUntilSound(BattleSound::CrossbowDrawback, 200);
    ASSERT_TRUE(next.has_value());
    // Counted from the end of the sequence, the wait is the same as for a crossbow whose target
    // stayed: losing the target does not shorten the rest.
    EXPECT_EQ(*next - idleFrom, restSteps);
}

TEST_F(PlaceableItems, CrossbowCannotBeHitUntilItHasLanded) {
    engine::Entity* crossbow = Place("mounted_crossbow");
    auto* drop = crossbow->GetComponent<DropPlaceableItemEffect>();
    ASSERT_NE(drop, nullptr);
    bool wasHittableWhileFalling = false;
    while (!drop->Placed()) {
        StepPhysics();
        const engine::Vec3 p = crossbow->GetTransform().Position();
        // Probes where the crossbow is now, since it moves as it falls. Placed is asked again
        // after the step, because that step may have been the landing, and a hit in any one step
        // is remembered.
        wasHittableWhileFalling |= !drop->Placed() && Hittable({p.x, p.y});
        // Keeps the loop from running forever if the item never lands.
        ASSERT_LT(World().GetTime().TimeSinceLevelLoad(), 1.0) << "it never landed";
    }
    EXPECT_FALSE(wasHittableWhileFalling);
    // One more step after the landing before its resting position and shape are checked.
    StepPhysics();
    EXPECT_NEAR(crossbow->GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(Hittable({0.0f, 0.0f}));
}

TEST_F(PlaceableItems, BombDamagesOnlyWhatIsInItsBoxWhenItExplodesAndOnlyOnce) {
    engine::Entity* bomb = Place("bomb");
    // Turns false once the entity is destroyed, which the raw pointer cannot show.
    const engine::Ref<engine::Entity> gone(bomb);
    const float fuse = bomb->GetComponent<Bomb>()->DurationBeforeExplosion();
    engine::Entity* leaves = Target({0.3f, 0.0f});
    engine::Entity* arrives = Target({4.0f, 0.0f});
    engine::Entity* stays = Target({-0.4f, 0.0f});
    engine::Entity* farAway = Target({5.0f, 0.0f});
    // Halfway through the fuse two targets trade places: one steps out of the blast and one steps
    // in. Damage fixed at placement would hit the wrong one.
    RunSeconds(fuse * 0.5);
    leaves->GetTransform().SetPosition({4.5f, 0.0f, 0.0f});
    arrives->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return bomb->GetComponent<Bomb>()->Exploded(); }, fuse));
    // The allowance is one fixed step.
    EXPECT_NEAR(World().GetTime().TimeSinceLevelLoad(), fuse, 0.02);
    EXPECT_EQ(audio.Count(BattleSound::Explosion), 1);
    // Long enough for the explosion to play out and the bomb to be removed, and for a second blast
    // to show up in the health and sound counts.
    RunSeconds(2.0);

    EXPECT_FALSE(gone) << "removed once the explosion has played";
    // The blast's strength is measured on the target that stayed, and the one that arrived must
    // have lost the same amount.
    const float damage = 1000.0f - stays->GetComponent<Health>()->CurrentHealth();
    EXPECT_GT(damage, 0.0f);
    EXPECT_FLOAT_EQ(arrives->GetComponent<Health>()->CurrentHealth(), 1000.0f - damage);
    EXPECT_FLOAT_EQ(leaves->GetComponent<Health>()->CurrentHealth(), 1000.0f);
    EXPECT_FLOAT_EQ(farAway->GetComponent<Health>()->CurrentHealth(), 1000.0f);
    EXPECT_EQ(audio.Count(BattleSound::Explosion), 1);
}

TEST_F(PlaceableItems, BarricadeAtZeroStopsBlockingAtOnceAndIsGoneABreakUpLater) {
    engine::Entity* barricade = Place("barricade");
    RunSeconds(0.3);
    ASSERT_TRUE(Hittable({0.0f, 0.0f}));
    // Cast from the right towards the left, the way an enemy faces, over 6 units, so it passes
    // right through the barricade's place at 0.
    const engine::RaycastHit2D before = engine::Physics2D::Raycast(
        World(), {3.0f, 0.0f}, {-1.0f, 0.0f}, 6.0f, World().GetMask({"Player"}));
    EXPECT_EQ(before.entity, barricade) << "an enemy's ray stops at it";

    auto* health = barricade->GetComponent<Health>();
    // Takes exactly the health left, so it ends at zero. No step runs before the next checks:
    // blocking has to stop within this call, although the entity itself stays until its break-up
    // is over.
    health->TakeDamage(health->CurrentHealth());
    EXPECT_FALSE(Hittable({0.0f, 0.0f})) << "no longer in the way, at once";
    EXPECT_EQ(audio.Count(BattleSound::PlaceableItemDestroy), 1);
    const engine::RaycastHit2D after = engine::Physics2D::Raycast(
        World(), {3.0f, 0.0f}, {-1.0f, 0.0f}, 6.0f, World().GetMask({"Player"}));
    EXPECT_EQ(after.entity, nullptr);

    // 0.35 s is 17.5 fixed steps: there after 17, gone with the 18th.
    const engine::Ref<engine::Entity> item(barricade);
    StepPhysics(17);
    EXPECT_TRUE(item);
    StepPhysics(1);
    EXPECT_FALSE(item);
}

}  // namespace
}  // namespace battle_test
