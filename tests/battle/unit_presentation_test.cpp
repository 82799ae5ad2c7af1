// How units read on the field: a hurt unit flashes and returns to its own
// colour, every unit's clips have their drawings and keep the blow and the
// cooldown at the moments the battle times them by, and lower lanes draw in
// front of the lanes above.
#include "battle/health.h"
#include "battle/hit_flash.h"
#include "battle/lane_draw_order.h"
#include "core/faction_level_data.h"
#include "level_fixture.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>

namespace battle_test {
namespace {

// Checks what a player sees of a unit: the hit tint, the drawings and event timing of its clips,
// and its place in the draw order. The flash tests change health and read the sprite's colour,
// some at once and some after the flash has run out. The clip test walks the template folder, so a
// newly added unit is covered without being listed. Draw order needs real lanes, so
// LaneDrawOrderTest builds a level and lays its lanes out before spawning anything.
class UnitPresentationTest : public BattleFixture {
protected:
    UnitBaseManager* Hurtable() {
        UnitBaseManager* unit = Spawn("human_swordsman", true, {0, 0});
        // A fixed health makes the outcome of each test's damage independent of the catalogue, and
        // the step lets the new unit run a frame first.
        unit->Health()->SetCurrentHealth(100);
        Step();
        return unit;
    }
    static engine::Color ColorOf(UnitBaseManager* unit) {
        return unit->GetEntity().GetComponent<engine::SpriteRenderer>()->GetColor();
    }
    static HitFlash* FlashOf(UnitBaseManager* unit) {
        return unit->GetEntity().GetComponent<HitFlash>();
    }
};

TEST_F(UnitPresentationTest, AHitTintsTheUnitAndTheTintFadesBackToItsOwnColour) {
    UnitBaseManager* unit = Hurtable();
    ASSERT_NE(FlashOf(unit), nullptr);
    unit->Health()->TakeDamage(10);
    EXPECT_TRUE(FlashOf(unit)->Flashing());
    // An untinted unit is white with green at 1, so a value under a half means a strong tint in
    // the same frame as the hit.
    EXPECT_LT(ColorOf(unit).g, 0.5f) << "tinted at the hit";
    RunSeconds(FlashOf(unit)->Duration + 0.05);
    EXPECT_FALSE(FlashOf(unit)->Flashing());
    // Exact equality: the fade must end on the original colour, as a remainder would build up over
    // repeated hits.
    EXPECT_EQ(ColorOf(unit), engine::Color::White());
}

TEST_F(UnitPresentationTest, HealingAndTheKillingBlowDoNotFlash) {
    UnitBaseManager* unit = Hurtable();
    // Negative damage is how a heal arrives.
    unit->Health()->TakeDamage(-20);
    EXPECT_FALSE(FlashOf(unit)->Flashing()) << "a heal";
    unit->Health()->TakeDamage(30);
    ASSERT_TRUE(FlashOf(unit)->Flashing());
    // Strikes while the previous flash is still running, so death has to cancel it and clear the
    // tint at once, with no frame in between.
    unit->Health()->TakeDamage(500);
    EXPECT_FALSE(FlashOf(unit)->Flashing()) << "the corpse keeps its own colour";
    EXPECT_EQ(ColorOf(unit).g, 1.0f);
}

TEST_F(UnitPresentationTest, AHitRightAfterHealthWasSetFlashesAndTheSetAloneDoesNot) {
    UnitBaseManager* unit = Hurtable();
    unit->Health()->SetCurrentHealth(40);
    Step();
    EXPECT_FALSE(FlashOf(unit)->Flashing()) << "a lower health set directly is no hit";
    unit->Health()->SetCurrentHealth(400);
    // From 400 the hit leaves 390. Measured against the earlier 40 that would look like a gain and
    // no flash would start.
    unit->Health()->TakeDamage(10);
    EXPECT_TRUE(FlashOf(unit)->Flashing()) << "the hit counts from the health just set";
    RunSeconds(FlashOf(unit)->Duration + 0.05);
    EXPECT_EQ(ColorOf(unit), engine::Color::White());
    unit->Health()->TakeDamage(10);
    EXPECT_TRUE(FlashOf(unit)->Flashing()) << "a second flash after the first faded";
}

TEST_F(UnitPresentationTest, EveryUnitHasItsDrawingsAndKeepsItsAttackMoments) {
    namespace fs = std::filesystem;
    int units = 0;
    for (const auto& file : fs::directory_iterator(kContent + "/templates/units")) {
        const std::string name = file.path().stem().string();
        SCOPED_TRACE(name);
        UnitBaseManager* unit = Spawn(name, true, {0, 0});
        ASSERT_NE(unit, nullptr);
        ++units;
        const auto* animator = unit->GetEntity().GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        // Counts distinct drawings, so a frame shown twice counts once. A state without a clip
        // gives 0, which fails the counts below and does not crash.
        auto drawings = [&](const char* state) {
            std::set<std::string> names;
            if (const engine::AnimationClip* clip = animator->FindClip(state)) {
                for (const engine::Sprite* s : clip->frames) {
                    names.insert(s->name);
                }
            }
            return names.size();
        };
        EXPECT_EQ(drawings("Move"), 8u);
        EXPECT_EQ(drawings("Attack"), 6u);
        EXPECT_EQ(drawings("Death"), 6u);

        // The blow (or shot) lands half-way through the swing and the
        // cooldown starts at three quarters, whatever the drawings.
        const engine::AnimationClip* attack = animator->FindClip("Attack");
        ASSERT_NE(attack, nullptr);
        const float perFrame = 1.0f / attack->frameRate;
        for (const engine::AnimationEvent& e : attack->events) {
            // Turns the event's frame into a share of the clip: frame 6 at 12 frames a second in a
            // 1 s clip gives 0.5, and frame 9 gives 0.75.
            const float at = static_cast<float>(e.frame) * perFrame / attack->Length();
            if (e.function == "Cooldown") {
                EXPECT_NEAR(at, 0.75f, 1e-4f);
            } else {
                EXPECT_TRUE(e.function == "Attack" || e.function == "Shoot") << e.function;
                EXPECT_NEAR(at, 0.5f, 1e-4f);
            }
        }
        // Without this, a clip with no events would pass, since the loop would check nothing.
        EXPECT_EQ(attack->events.size(), 2u);
        // Removes the unit before the next one is spawned on the same spot.
        World().Destroy(&unit->GetEntity());
        Step();
    }
    // Guards against an empty folder, for which the loop would succeed without testing a unit.
    EXPECT_GT(units, 0);
}

class LaneDrawOrderTest : public LevelFixture {
protected:
    // The lowest and highest sorting order in a unit's entity tree.
    static std::pair<int, int> OrdersOf(UnitBaseManager* unit) {
        std::vector<engine::SpriteRenderer*> renderers;
        unit->GetEntity().GetComponentsInChildren(renderers, true);
        // Starts inverted so that the first renderer sets both ends; a unit without renderers
        // would return it inverted.
        std::pair<int, int> range{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
        for (const engine::SpriteRenderer* r : renderers) {
            range.first = std::min(range.first, r->SortingOrder());
            range.second = std::max(range.second, r->SortingOrder());
        }
        return range;
    }
};

TEST_F(LaneDrawOrderTest, EverythingOfALowerLaneDrawsInFrontOfTheLaneAbove) {
    // The level must be chosen before Build and LayOutLanes, which takes the lane count from the
    // selected level.
    SelectFactionLevel(0, 4);
    ASSERT_EQ(Level(0, 4).Lanes(), 3);
    Build(false);
    LayOutLanes();
    const auto& points = level->SpawnPositions();
    ASSERT_EQ(points.size(), 3u);
    // Spawned out of lane order, a little off each lane's centre.
    UnitBaseManager* bottom = Spawn("human_knight", true, {0, points[2].y - 0.2f});
    UnitBaseManager* top = Spawn("human_archer", true, {0, points[0].y + 0.1f});
    // An enemy between two player units shows that the lane decides the order, whichever side the
    // unit is on.
    UnitBaseManager* middle = Spawn("orc_grunt", false, {0, points[1].y});
    Step();
    EXPECT_EQ(top->GetEntity().GetComponent<LaneDrawOrder>()->Lane(), 0);
    EXPECT_EQ(bottom->GetEntity().GetComponent<LaneDrawOrder>()->Lane(), 2);
    // Compares the highest order above with the lowest below, so the ranges may not overlap: if
    // the top unit uses 0 to 5, the middle one has to start at 6 or higher.
    EXPECT_LT(OrdersOf(top).second, OrdersOf(middle).first);
    EXPECT_LT(OrdersOf(middle).second, OrdersOf(bottom).first);
    // Inside a unit the health bar still draws over the body.
    EXPECT_LT(bottom->GetEntity().GetComponent<engine::SpriteRenderer>()->SortingOrder(),
              OrdersOf(bottom).second);
}

TEST(LaneDrawOrder, NearestLaneIsTheClosestCentreOrNoneWithoutLanes) {
    const std::vector<float> lanes{3.0f, 1.5f, 0.0f};
    EXPECT_EQ(LaneDrawOrder::NearestLane(lanes, 3.6f), 0);
    // 1.0 lies 0.5 from the centre at 1.5 and 1.0 from the one at 0, so lane 1 wins. Heights
    // beyond the outer lanes, such as -4, still get the nearest one.
    EXPECT_EQ(LaneDrawOrder::NearestLane(lanes, 1.0f), 1);
    EXPECT_EQ(LaneDrawOrder::NearestLane(lanes, -4.0f), 2);
    EXPECT_EQ(LaneDrawOrder::NearestLane({}, 1.0f), -1);
}

}  // namespace
}  // namespace battle_test
