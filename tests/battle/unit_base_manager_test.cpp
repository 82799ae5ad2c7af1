// The unit controller in a real battle world: set-up by side and level, the
// walk-attack loop, attack pacing, freeze and death, with the shipped
// templates and catalogue.
#include "battle/damage.h"
#include "battle/health.h"
#include "battle/ice_explosion.h"
#include "battle/melee_attack.h"
#include "battle/movement.h"
#include "battle/range.h"
#include "battle/rigidbody_force.h"
#include "battle_fixture.h"
#include "core/unit_data.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "support/case_name.h"

#include <cmath>

namespace battle_test {
namespace {

// Cases are listed by their name (support/case_name.h).
using testing_support::PrintTo;

// Runs swordsmen from the shipped templates through real frames and checks what the unit
// controller leaves behind: its state, position, animator, push force and the sounds it asked for.
// The tests act on a unit from outside, through ChangeState, TakeDamage or a direct Attack, and
// then step the world until the controller has reacted. Duel supplies two opponents already in
// contact, while the freeze cases share one body that runs once per Thaw value. Expected numbers
// come mostly from the unit's data and clips, so rebalancing the catalogue seldom touches these
// tests.
constexpr const char* kSwordsman = "human_swordsman";

class UnitTest : public BattleFixture {
protected:
    // Keeps only the position inside the current pass of the clip: a normalized time of 2.3 gives
    // 0.3, so a looping swing can be compared with fixed fractions.
    static float Fraction(const engine::Animator& a) {
        const float t = a.NormalizedTime();
        return t - std::floor(t);
    }
    static engine::Animator& AnimatorOf(UnitBaseManager* u) {
        return *u->GetEntity().GetComponent<engine::Animator>();
    }
    std::size_t IceEffects() { return World().FindAll<IceExplosion>().size(); }
    // Two swordsmen walking into each other until both fight.
    std::pair<UnitBaseManager*, UnitBaseManager*> Duel() {
        // Both stand on y = 0, two units apart, and their sides make them face each other, so
        // walking alone brings them together.
        UnitBaseManager* player = Spawn(kSwordsman, true, {-1.0f, 0});
        UnitBaseManager* enemy = Spawn(kSwordsman, false, {1.0f, 0});
        // Only the player's state is watched, for up to 5 simulated seconds. A timeout records a
        // failure but still returns the pair, so the calling test carries on.
        EXPECT_TRUE(RunUntil(
            [&] { return player->currentState == UnitBaseManager::DefaultAttackState(); }, 5));
        return {player, enemy};
    }
};

TEST_F(UnitTest, LevelThreeUnitTakesIndexTwoOfEveryStatistic) {
    UnitBaseManager* unit = Spawn(kSwordsman, true, {0, 0}, 3);
    const UnitData& data = *unit->unitData;
    engine::Entity& e = unit->GetEntity();
    // If both levels had the same health, reading the wrong index would go unnoticed; this keeps
    // the check below meaningful.
    ASSERT_NE(data.HealthDB()[1], data.HealthDB()[2]);
    EXPECT_FLOAT_EQ(e.GetComponent<Health>()->CurrentHealth(), data.HealthDB()[2]);
    EXPECT_FLOAT_EQ(e.GetComponent<Damage>()->CurrentDamage(), data.DamageDB()[2]);
    EXPECT_FLOAT_EQ(e.GetComponent<Movement>()->MoveSpeed(), data.SpeedDB()[2]);
    EXPECT_FLOAT_EQ(e.GetComponent<Range>()->Distance(), data.AttackDistanceDB()[2]);
}

// Side decides everything directional at once: rotation, layer, ray direction, ray offset, target
// mask and push. One of them left at the player's value would make the unit walk one way and look
// the other.
TEST_F(UnitTest, EnemyUnitFacesLooksAndPushesTowardsMinusXAtPlayersOnly) {
    UnitBaseManager* unit = Spawn(kSwordsman, false, {2, 0});
    engine::Entity& e = unit->GetEntity();
    EXPECT_FLOAT_EQ(e.GetTransform().EulerAngles().y, 180.0f);
    EXPECT_EQ(e.Layer(), World().NameToLayer("Enemy"));
    auto* range = e.GetComponent<Range>();
    EXPECT_EQ(range->Direction(), (engine::Vec2{-1, 0}));
    EXPECT_EQ(range->TargetLayerMask(), World().GetMask({"Player"}));
    EXPECT_LT(range->Offset().x, 0.0f);
    EXPECT_FLOAT_EQ(e.GetComponent<RigidbodyForce>()->DirectionX, -1.0f);

    // A friend in the way is walked through; a player unit stops it.
    Spawn(kSwordsman, false, {1.2f, 0});
    // The friend starts 0.8 ahead. After a second the unit must still be walking and have covered
    // more than 0.5, which rules out a unit that keeps its move state while being blocked.
    RunSeconds(1);
    EXPECT_EQ(unit->currentState, UnitBaseManager::MoveState());
    EXPECT_LT(e.GetTransform().Position().x, 2.0f - 0.5f);
    // Placed relative to where the unit is now, because the distance walked so far depends on the
    // catalogue's speed.
    Spawn(kSwordsman, true, {e.GetTransform().Position().x - 1.0f, 0});
    EXPECT_TRUE(
        RunUntil([&] { return unit->currentState == UnitBaseManager::DefaultAttackState(); }, 2));
}

TEST_F(UnitTest, TargetDyingMidSwingLetsTheSwingFinishBeforeWalkingOn) {
    auto [player, enemy] = Duel();
    engine::Animator& a = AnimatorOf(player);
    // A positive speed excludes the pause between swings, and the 0.1 to 0.4 window puts the kill
    // well inside a swing that still has most of its way to go.
    ASSERT_TRUE(
        RunUntil([&] { return a.Speed() > 0 && Fraction(a) > 0.1f && Fraction(a) < 0.4f; }, 3));
    enemy->Health()->TakeDamage(1e6f);
    // Holds the fraction read before each step, so after the loop it is the last one seen while
    // still attacking. The 300 frame limit ends the loop if the unit never leaves the attack.
    float last = Fraction(a);
    int framesAttacking = 0;
    while (player->currentState == UnitBaseManager::DefaultAttackState() && framesAttacking < 300) {
        last = Fraction(a);
        Step();
        ++framesAttacking;
    }
    EXPECT_EQ(player->currentState, UnitBaseManager::MoveState());
    // The unit turned to walking in the frame its swing passed 90%.
    const float perFrame = TestWorld::kFrame / a.FindClip("Attack")->Length();
    // Together the two bounds pin the change to a single frame. If a frame advances the swing by
    // 0.02 and the limit is 0.90, last must lie above 0.88 and no higher than 0.90.
    EXPECT_LE(last, UnitBaseManager::kAttackFinishedFraction);
    EXPECT_GT(last + perFrame, UnitBaseManager::kAttackFinishedFraction);
    EXPECT_TRUE(a.IsPlaying("Move"));
}

TEST_F(UnitTest, BlowsComeOneClipAndOneCooldownApart) {
    auto [player, enemy] = Duel();
    Health* target = enemy->Health();
    // Enough health to outlive every blow of the test. It is set before subscribing, so this
    // change is not recorded as a hit.
    target->SetCurrentHealth(1e6f);
    std::vector<double> hits;
    auto s = target->OnHealthChanged.Subscribe(
        [&](float) { hits.push_back(World().GetTime().ScaledTime()); });
    RunSeconds(4);
    ASSERT_GE(hits.size(), 3u);
    const float clip = AnimatorOf(player).FindClip("Attack")->Length();
    // The gap runs between the second and third recorded blows, hence the three required above.
    // Blows fall on whole frames, so the gap may miss the exact sum by a frame or two.
    EXPECT_NEAR(hits[2] - hits[1], clip + player->CooldownTime(), 2.5 * TestWorld::kFrame);
}

// One thaw case: whether a player unit stands ahead, and the state the unit must enter when the
// ice is gone.
struct Thaw {
    const char* name;
    bool targetAhead;
    int stateAfter;
};

class FreezeTest : public UnitTest, public ::testing::WithParamInterface<Thaw> {};

TEST_P(FreezeTest, IceShattersHalfTheEffectBeforeTheThawThenTheRayDecides) {
    UnitBaseManager* unit = Spawn(kSwordsman, false, {3, 0});
    Step(2);
    if (GetParam().targetAhead) {
        // Frozen at once, the target stays where it was put and cannot strike during the wait.
        Spawn(kSwordsman, true, {2.3f, 0})->ChangeState(UnitBaseManager::FreezeState());
    }
    engine::Entity& e = unit->GetEntity();
    auto* force = e.GetComponent<RigidbodyForce>();
    // Read before the freeze, which sets the force to zero; it is the value the thaw has to
    // restore.
    const float push = force->Force;
    const double frozenAt = World().GetTime().ScaledTime();
    unit->ChangeState(UnitBaseManager::FreezeState());
    EXPECT_FALSE(AnimatorOf(unit).Enabled());
    EXPECT_EQ(e.GetComponent<engine::SpriteRenderer>()->GetSprite(),
              sprites->FindSprite(unit->unitData->FreezeEffect().UnitFrozenSprite()));
    EXPECT_FLOAT_EQ(force->Force, 0.0f);
    const float x = e.GetTransform().Position().x;

    // Must stop the test on failure, because front() below needs at least one effect in the list.
    ASSERT_TRUE(RunUntil([&] { return IceEffects() > 0; }, 6));
    // The shatter effect lasts 1 s: it starts 0.5 s before the 5 s are up.
    EXPECT_NEAR(World().GetTime().ScaledTime() - frozenAt, 4.5, 2 * TestWorld::kFrame);
    const engine::Vec2 offset = unit->unitData->FreezeEffect().ExplosionOffset();
    const engine::Vec3 at = World().FindAll<IceExplosion>().front()->GetTransform().Position();
    // The unit faces minus x, so the offset is mirrored on x only: at x = 2.9 an offset of 0.2
    // puts the effect at 2.7, while y is added unchanged.
    EXPECT_NEAR(at.x, x - offset.x, 1e-4f);
    EXPECT_NEAR(at.y, e.GetTransform().Position().y + offset.y, 1e-4f);
    EXPECT_EQ(unit->currentState, UnitBaseManager::FreezeState());
    EXPECT_FLOAT_EQ(e.GetTransform().Position().x, x);

    // The shatter does not release the unit. About half a second of freeze remains, which the one
    // second limit covers.
    ASSERT_TRUE(RunUntil([&] { return unit->currentState != UnitBaseManager::FreezeState(); }, 1));
    EXPECT_NEAR(World().GetTime().ScaledTime() - frozenAt, 5.0, 2 * TestWorld::kFrame);
    EXPECT_EQ(unit->currentState, GetParam().stateAfter);
    EXPECT_TRUE(AnimatorOf(unit).Enabled());
    EXPECT_FLOAT_EQ(force->Force, push);
    // The frozen target thaws too and adds its own sound, hence two when one stands ahead.
    EXPECT_EQ(audio.Count(BattleSound::Defrost), GetParam().targetAhead ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Thaws, FreezeTest,
    ::testing::Values(Thaw{"NothingAheadWalksOn", false, UnitBaseManager::MoveState()},
                      Thaw{"ATargetAheadIsAttacked", true, UnitBaseManager::DefaultAttackState()}),
    testing_support::CaseName());

TEST_F(UnitTest, RefreezeAfterTheShatterShattersAgainAndGivesThePushBack) {
    UnitBaseManager* unit = Spawn(kSwordsman, true, {-3, 0});
    Step();
    auto* force = unit->GetEntity().GetComponent<RigidbodyForce>();
    const float push = force->Force;
    unit->ChangeState(UnitBaseManager::FreezeState());
    ASSERT_TRUE(RunUntil([&] { return IceEffects() > 0; }, 6));
    // Freezes again between the shatter and the thaw, while the force is still zero. The new
    // freeze has to run its full length with a second shatter.
    unit->ChangeState(UnitBaseManager::FreezeState());
    EXPECT_FLOAT_EQ(force->Force, 0.0f);
    RunSeconds(6);
    EXPECT_EQ(audio.Count(BattleSound::Defrost), 2);
    EXPECT_EQ(unit->currentState, UnitBaseManager::MoveState());
    // A refreeze that remembered the force it found would restore zero here and leave the unit
    // walking on the spot.
    EXPECT_FLOAT_EQ(force->Force, push);
}

TEST_F(UnitTest, DeathWhileFrozenShattersTheIceAndRemovesTheUnitAfterItsFade) {
    UnitBaseManager* unit = Spawn(kSwordsman, false, {3, 0});
    Step();
    unit->ChangeState(UnitBaseManager::FreezeState());
    RunSeconds(1);
    // A Ref instead of a plain pointer, because the entity is destroyed during the test and the
    // last line asks whether it still exists.
    engine::Ref<engine::Entity> e = &unit->GetEntity();
    unit->Health()->TakeDamage(1e6f);
    EXPECT_EQ(IceEffects(), 1u);
    EXPECT_EQ(unit->currentState, UnitBaseManager::DeathState());
    // Freezing had switched the animator off; unless death switches it on again, the death clip
    // could not play.
    EXPECT_TRUE(AnimatorOf(unit).Enabled());
    EXPECT_TRUE(AnimatorOf(unit).IsPlaying("Death"));
    EXPECT_FALSE(e->GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_FALSE(e->GetComponent<Movement>()->Enabled());
    EXPECT_EQ(audio.Count(BattleSound::RegularDeath), 1);
    // A dead unit stays dead, whatever strikes it next.
    unit->ChangeState(UnitBaseManager::FreezeState());
    unit->Health()->TakeDamage(5);
    EXPECT_EQ(unit->currentState, UnitBaseManager::DeathState());
    EXPECT_EQ(audio.Count(BattleSound::RegularDeath), 1);
    // The 1.6 s run from the killing blow, and by their end the entity must be gone.
    RunSeconds(0.8 + 0.7 + 0.1);
    EXPECT_FALSE(e);
}

TEST_F(UnitTest, DeathDuringTheAttackPausePlaysTheDeathAtNormalSpeed) {
    auto [player, enemy] = Duel();
    engine::Animator& a = AnimatorOf(player);
    // Speed zero marks the pause between two swings. Death has to undo it, or its clip would stand
    // still on the first frame.
    ASSERT_TRUE(RunUntil([&] { return a.Speed() == 0.0f; }, 3));
    player->Health()->TakeDamage(1e6f);
    EXPECT_EQ(a.Speed(), 1.0f);
    EXPECT_TRUE(a.IsPlaying("Death"));
    RunSeconds(0.25);
    // Shows that the clip really advances, beyond the speed having been set.
    EXPECT_GT(a.CurrentFrame(), 0);
    EXPECT_EQ(IceEffects(), 0u);
}

TEST_F(UnitTest, MeleeBlowWithoutTargetOnlyPlaysItsSound) {
    UnitBaseManager* unit = Spawn(kSwordsman, true, {0, 0});
    Step();
    unit->GetEntity().GetComponent<MeleeAttack>()->Attack();
    // Compares the whole recording, so an additional hit sound would fail as well as a missing
    // one.
    EXPECT_EQ(audio.played, (std::vector<BattleSound>{BattleSound::LightMeeleSlash}));
}

// A blow lands on whoever stands in front when it falls, also after the
// last blow's target stepped away for another.
TEST_F(UnitTest, EachBlowDamagesTheOpponentInFrontAtThatMoment) {
    auto [player, first] = Duel();
    MeleeAttack& attack = *player->GetEntity().GetComponent<MeleeAttack>();
    Health& firstHealth = *first->GetEntity().GetComponent<Health>();
    const float full = firstHealth.CurrentHealth();
    // Called directly, so the blow falls exactly here without waiting for the swing's event.
    attack.Attack();
    const float afterOne = firstHealth.CurrentHealth();
    EXPECT_LT(afterOne, full);

    // The first opponent leaves the lane; a second one takes its place.
    first->GetEntity().GetTransform().SetPosition({0.5f, 8.0f, 0.0f});
    const engine::Vec3 p = player->GetEntity().GetTransform().Position();
    UnitBaseManager* second = Spawn(kSwordsman, false, {p.x + 0.9f, p.y});
    // Gives the world a frame to take in the move and the new unit before the next blow looks for
    // a target.
    Step();
    Health& secondHealth = *second->GetEntity().GetComponent<Health>();
    const float secondFull = secondHealth.CurrentHealth();
    attack.Attack();
    EXPECT_LT(secondHealth.CurrentHealth(), secondFull);
    // An attack that held on to its earlier target would lower this value again.
    EXPECT_FLOAT_EQ(firstHealth.CurrentHealth(), afterOne);
}

}  // namespace
}  // namespace battle_test
