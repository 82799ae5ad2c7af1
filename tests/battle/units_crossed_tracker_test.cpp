// Border crossings decide the battle: who scores on which border, the order
// of the battle-end and crossing events, and that a battle is decided once.
#include "level_fixture.h"

namespace battle_test {
namespace {

// Puts runners on the two borders, steps the physics and compares the tracker's counts and the
// fixture's list of happenings, which records crossings and the result in the order they were
// raised. SetUp picks the level before building it and lays out the lanes last. It stops the test
// if the level no longer needs three crossings, since the expected lists rest on that number.
class UnitsCrossedTrackerTest : public LevelFixture {
protected:
    void SetUp() override {
        SelectFactionLevel(0, 0);  // three crossings to win
        ASSERT_EQ(Level(0, 0).UnitsCrossedToWin(), 3);
        Build(/*withEnemy=*/false);
        LayOutLanes();
    }
};

TEST_F(UnitsCrossedTrackerTest, BordersLieOneUnitBeyondTheScreenEdges) {
    EXPECT_FLOAT_EQ(playerBorder->GetTransform().Position().x, -w - 1.0f);
    EXPECT_FLOAT_EQ(enemyBorder->GetTransform().Position().x, w + 1.0f);
}

TEST_F(UnitsCrossedTrackerTest, ThirdCrossingWinsBeforeTheCrossingEvent) {
    // PlayerAcross makes a whole crossing, physics included. The result comes before "player 3",
    // so a listener to the third crossing already finds the battle decided.
    for (int i = 0; i < 3; ++i) {
        PlayerAcross();
    }
    EXPECT_EQ(happenings, (std::vector<std::string>{"player 1", "player 2", "won", "player 3"}));
    EXPECT_EQ(tracker->CurrentPlayerCrossedAmount(), 3);
}

TEST_F(UnitsCrossedTrackerTest, OnlyUnitsScoreOnTheEnemyBorderButAnythingScoresOnThePlayers) {
    // Both runners lack the unit tag and stand on the border they would score on. Only the
    // player's one is turned away.
    Runner("Player", w + 1.0f, "Untagged");
    Runner("Enemy", -w - 1.0f, "Untagged");
    StepPhysics();
    EXPECT_EQ(tracker->CurrentPlayerCrossedAmount(), 0);
    EXPECT_EQ(tracker->CurrentEnemyCrossedAmount, 1);
    EXPECT_EQ(happenings, (std::vector<std::string>{"enemy 1"}));
}

TEST_F(UnitsCrossedTrackerTest, EachBorderCountsOnlyTheOpposingSide) {
    // Each runner stands on its own side's border; the empty list rules out a crossing and a
    // result alike.
    Runner("Enemy", w + 1.0f);
    Runner("Player", -w - 1.0f);
    StepPhysics();
    EXPECT_TRUE(happenings.empty());
}

TEST_F(UnitsCrossedTrackerTest, AUnitThatWalksInAgainScoresAgain) {
    engine::Entity* runner = Runner("Player", w + 1.0f);
    StepPhysics();
    // The step at the centre lets the contact with the border end, so the return counts as a new
    // entry.
    runner->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    StepPhysics();
    runner->GetTransform().SetPosition({w + 1.0f, 0.0f, 0.0f});
    StepPhysics();
    EXPECT_EQ(tracker->CurrentPlayerCrossedAmount(), 2);
}

TEST_F(UnitsCrossedTrackerTest, BothSidesReachingTheTargetInOneStepDecideOnce) {
    // Sets the enemy to 2 directly, and the loop brings the player to 2, so both are one short of
    // the target.
    tracker->CurrentEnemyCrossedAmount = 2;
    for (int i = 0; i < 2; ++i) {
        PlayerAcross();
    }
    // Drops the first two crossings, so the three entries counted below are one result and two
    // crossings of the last step.
    happenings.clear();
    // Both runners are placed before the single StepPhysics, so they arrive in the same step.
    // Which side wins is left open.
    Runner("Player", w + 1.0f);
    Runner("Enemy", -w - 1.0f);
    StepPhysics();
    ASSERT_EQ(std::count(happenings.begin(), happenings.end(), "won") +
                  std::count(happenings.begin(), happenings.end(), "lost"),
              1)
        << "the battle ends once";
    EXPECT_EQ(happenings.size(), 3u) << "both crossings are still counted";
}

}  // namespace
}  // namespace battle_test
