// The enemy spawner: weighted choice of the next unit, its wait, the lane
// with the most player units in the response zone, and where it appears.
#include "battle/health.h"
#include "battle/movement.h"
#include "core/creative_level_data.h"
#include "level_fixture.h"

#include <map>

namespace battle_test {
namespace {

// Cases are listed by their name (support/case_name.h).
using testing_support::PrintTo;

// A creative level whose enemy entries are set by each test.
class EnemyAITest : public LevelFixture {
protected:
    // ResetToDefault comes before the setters, as it would otherwise undo them, and Build comes
    // after them so that the battle starts with the test's lanes and entries.
    void Creative(std::vector<LevelData::UnitSpawnConfiguration> entries, int lanes,
                  float multiplier) {
        game->SelectCreativeLevel();
        CreativeLevelData& creative = *game->CreativeLevel;
        creative.ResetToDefault();
        creative.SetLanes(lanes);
        creative.SetEnemySpawnConfiguration(std::move(entries));
        creative.EnemyCreativeCooldownTimeMultiplier = multiplier;
        Build();
        LayOutLanes();
    }
    UnitData* Unit(const char* name) { return catalogue->FindUnit(name); }
    // Sides are told apart by layer. A unit already marked for destruction can still be in the
    // result, so callers that count must check for that.
    std::vector<UnitBaseManager*> Enemies() {
        std::vector<UnitBaseManager*> out;
        for (UnitBaseManager* u : World().FindAll<UnitBaseManager>()) {
            if (u->GetEntity().Layer() == World().NameToLayer("Enemy")) {
                out.push_back(u);
            }
        }
        return out;
    }
    // A player unit of lane that stands still inside the response zone.
    UnitBaseManager* PlayerInZone(int lane) {
        level->SpawnUnit(lane, Unit("HumanSwordsman"));
        // The unit is fetched as the last one found, which relies on the newest unit being listed
        // last.
        UnitBaseManager* unit = World().FindAll<UnitBaseManager>().back();
        unit->GetComponent<Movement>()->SetMoveSpeed(0.0f);
        // The zone spans x from 0 to w, so 3 lies inside it; the height comes from the lane's own
        // spawn position.
        unit->GetTransform().SetPosition({3.0f, level->SpawnPositions()[lane].y, 0.0f});
        return unit;
    }
};

struct WeightCase {
    const char* name;
    int gruntWeight, archerWeight;
    double gruntShare, tolerance;
};

class EnemyWeights : public EnemyAITest, public ::testing::WithParamInterface<WeightCase> {};

// The share is measured over 400 units. With weights 1 and 3 the grunt's share is 1 / (1 + 3) =
// 0.25, and the tolerance of 0.05 accepts 80 to 120 grunts.
TEST_P(EnemyWeights, UnitsAreChosenByWeight) {
    const WeightCase& c = GetParam();
    Creative({{Unit("OrcGrunt"), 1, c.gruntWeight, 0.0f},
              {Unit("HumanArcher"), 1, c.archerWeight, 0.0f}},
             1, 0.0f);
    // Without a wait one unit comes a frame; each is counted and removed.
    std::map<std::string, int> sent;
    int total = 0;
    while (total < 400) {
        Step();
        for (UnitBaseManager* u : Enemies()) {
            // Destroy takes effect later, so the same unit may be found again on the way; without
            // this check it would be counted twice.
            if (!u->GetEntity().IsBeingDestroyed()) {
                ++sent[u->unitData->Name()];
                ++total;
                World().Destroy(&u->GetEntity());
            }
        }
    }
    EXPECT_NEAR(sent["OrcGrunt"] / 400.0, c.gruntShare, c.tolerance);
}

// The cases with a zero weight have no tolerance, so a single unit of the wrong kind fails them.
INSTANTIATE_TEST_SUITE_P(EnemyAI, EnemyWeights,
                         ::testing::Values(WeightCase{"OneToThree", 1, 3, 0.25, 0.05},
                                           WeightCase{"ZeroIsNever", 0, 1, 0.0, 0.0},
                                           WeightCase{"ZeroBesideFive", 5, 0, 1.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A negative weight counts as no chance, just like zero. With no wait configured, two seconds
// would otherwise bring many enemies.
TEST_F(EnemyAITest, NoEntryWithAWeightSendsNoEnemyAtAll) {
    Creative({{Unit("OrcGrunt"), 1, 0, 0.0f}, {Unit("HumanArcher"), 1, -2, 0.0f}}, 1, 0.0f);
    RunSeconds(2.0);
    EXPECT_TRUE(Enemies().empty());
}

TEST_F(EnemyAITest, ACreativeUnitWaitsItsCooldownTimesTheMultiplierPlusItsExtra) {
    UnitData* archer = Unit("HumanArcher");
    // The expected wait is worked out from this value, so a change in the catalogue fails here and
    // not in the timing check.
    ASSERT_FLOAT_EQ(archer->CooldownTime(), 4.0f);
    Creative({{archer, 2, 1, 1.0f}}, 1, 0.5f);
    const double start = World().GetTime().ScaledTime();
    ASSERT_TRUE(RunUntil([&] { return !Enemies().empty(); }, 5.0));
    // The wait is 4.0 * 0.5 + 1.0 = 3.0 seconds. Spawning happens on whole frames, so one and a
    // half frames at 60 a second, 0.025 s, are allowed.
    EXPECT_NEAR(World().GetTime().ScaledTime() - start, 3.0, 1.5 / 60.0);

    const UnitBaseManager* sent = Enemies().front();
    const engine::Vec3 at = sent->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, w) << "enemies appear on the right screen edge";
    // The height may vary around the spawn point by up to 0.075; the tiny addition absorbs
    // rounding.
    EXPECT_NEAR(at.y, enemy->SpawnPoints()[0].y, 0.075f + 1e-6f);
    EXPECT_EQ(sent->LaneIndex, 0);
}

// A box of width w centred on w / 2 reaches from the middle of the screen at 0 to the right edge
// at w.
TEST_F(EnemyAITest, TheZoneCoversTheEnemysHalfOfTheScreen) {
    Creative({}, 1, 1.0f);
    EXPECT_FLOAT_EQ(zone->GetTransform().Position().x, w * 0.5f);
    const auto* box = zone->GetComponent<engine::BoxCollider2D>();
    EXPECT_FLOAT_EQ(box->Size().x, w);
    EXPECT_FLOAT_EQ(box->Size().y, 15.0f);
}

TEST_F(EnemyAITest, EnemiesGoWhereMostPlayerUnitsAreAndTheDeadStopCountingAtOnce) {
    // The first enemy comes after 3 s + 1 s.
    Creative({{Unit("OrcGrunt"), 1, 1, 1.0f}}, 3, 1.0f);
    UnitBaseManager* lane1a = PlayerInZone(1);
    PlayerInZone(1);
    PlayerInZone(2);
    PlayerInZone(2);
    // The units were moved by hand, so a physics step has to run before the zone counts them.
    StepPhysics();
    ASSERT_EQ(enemy->LanesPlayerUnitsAmount(), (std::vector<int>{0, 2, 2}));
    ASSERT_TRUE(RunUntil([&] { return Enemies().size() == 1; }, 5.0));
    EXPECT_EQ(Enemies()[0]->LaneIndex, 1) << "the lowest of the busiest lanes";

    lane1a->Health()->TakeDamage(1e6f);
    // No frame runs between the death and this check, so the count must drop with the death itself
    // and not with a later physics step. Lane 2 then leads by 2 to 1 and receives the next enemy.
    EXPECT_EQ(enemy->LanesPlayerUnitsAmount(), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(RunUntil([&] { return Enemies().size() == 2; }, 5.0));
    EXPECT_EQ(Enemies()[1]->LaneIndex, 2);
}

// All counts are equal at zero, yet the lowest lane must not win every time as it does in a tie
// between busy lanes. An even spread gives about 100 of 300 per lane; the bound of 60 leaves room
// for chance, and the fixed seed keeps the result repeatable.
TEST(EnemyAI, AnEmptyZoneSendsToAnyLane) {
    engine::Random random(3);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 300; ++i) {
        const int lane = EnemyAI::ChooseLane({0, 0, 0}, 3, random);
        ASSERT_GE(lane, 0);
        ASSERT_LT(lane, 3);
        ++seen[static_cast<std::size_t>(lane)];
    }
    for (int n : seen) {
        EXPECT_GT(n, 60);
    }
}

}  // namespace
}  // namespace battle_test
