// The shipped battle content: every sprite rasterises, every template loads
// and validates, and every unit of the catalogue has a template that builds
// a complete unit.
#include "battle/health.h"
#include "battle/health_bar_ui.h"
#include "battle/melee_attack.h"
#include "battle/range_attack.h"
#include "battle_fixture.h"
#include "platform/render/animator.h"

namespace battle_test {
namespace {

TEST(BattleContent, ArtAndTemplatesLoadAndValidate) {
    // The world is a local here, not a fixture, because the real art has to be requested through
    // the constructor.
    BattleWorld world(/*realArt=*/true);
    for (const std::string& p : world.artProblems) {
        ADD_FAILURE() << p;
    }
    for (const std::string& p : world.templateProblems) {
        ADD_FAILURE() << p;
    }
    // A folder that yields no files might also yield no problems, so a minimum sprite count guards
    // against an empty load.
    EXPECT_GT(world.sprites->SpriteCount(), 250u);
}

TEST_F(BattleFixture, EveryCatalogueUnitBuildsAFightingUnit) {
    ASSERT_TRUE(templateProblems.empty()) << templateProblems.front();
    int units = 0;
    for (const FactionData* faction : catalogue->Factions) {
        for (const UnitData* data : faction->Units()) {
            SCOPED_TRACE(data->Name());
            ++units;
            UnitBaseManager* unit = Spawn(data->Template(), true, {0, 0});
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unit->unitData, data);
            engine::Entity& e = unit->GetEntity();
            EXPECT_EQ(e.Tag(), "Unit");
            const auto* animator = e.GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            for (const char* state : {"Move", "Attack", "Death"}) {
                EXPECT_NE(animator->FindClip(state), nullptr) << state;
            }
            const engine::AnimationClip* attack = animator->FindClip("Attack");
            ASSERT_NE(attack, nullptr);
            ASSERT_EQ(attack->events.size(), 2u);
            // Order matters: the strike event must sit on an earlier frame than the one that
            // begins the pause.
            EXPECT_LT(attack->events[0].frame, attack->events[1].frame)
                << "the blow lands before the pause";
            EXPECT_EQ(attack->events[1].function, "Cooldown");
            const bool melee = e.GetComponent<MeleeAttack>() != nullptr;
            // Comparing the two booleans for inequality demands exactly one kind of attack. A unit
            // with both components fails, and so does a unit with neither.
            EXPECT_NE(melee, e.GetComponent<RangeAttack>() != nullptr);
            // The clip calls its handler by name, so the first event has to name the one that goes
            // with the attack component the unit carries.
            EXPECT_EQ(attack->events[0].function, melee ? "Attack" : "Shoot");
            EXPECT_NE(e.GetComponentInChildren<HealthBarUI>(), nullptr);
            EXPECT_NE(sprites->FindSprite(data->FreezeEffect().UnitFrozenSprite()), nullptr);
            EXPECT_NE(Template(data->FreezeEffect().ExplosionTemplate()), nullptr);
            // The unit is removed at once, so units spawned at the same spot do not pile up. The
            // reference e must not be used after this.
            World().DestroyImmediate(&e);
        }
    }
    // The exact count proves the loops really ran; it has to be updated when the catalogue gains
    // or loses a unit.
    EXPECT_EQ(units, 15);
}

}  // namespace
}  // namespace battle_test
