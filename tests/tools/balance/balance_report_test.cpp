// The report's reading of the battles: win rate and stars on the first try
// over the seeds that reached a level, replays left out, and the first level
// a seed gave up on.
#include "balance_report.h"

#include <gtest/gtest.h>

namespace {

Attempt Battle(int level, std::uint64_t seed, int attempt, bool won, int stars) {
    Attempt a;
    a.Mode = "campaign";
    a.Faction = 0;
    a.Level = level;
    a.Name = "Humans " + std::to_string(level + 1);
    a.Seed = seed;
    a.Try = attempt;
    a.Won = won;
    a.Stars = stars;
    a.Seconds = 60.0;
    return a;
}

TEST(BalanceReport, ReadsWinsStarsAndTheFirstLevelNotPassed) {
    std::vector<Attempt> attempts = {
        // Level 0: seed 1 wins at once with 3 stars, seed 2 on its second try.
        Battle(0, 1, 1, true, 3), Battle(0, 2, 1, false, 0), Battle(0, 2, 2, true, 2),
        // Level 1: seed 1 gives up after a replay of level 0 that it won.
        Battle(1, 1, 1, false, 0), Battle(0, 1, 1, true, 1), Battle(1, 1, 2, false, 0),
        Battle(1, 2, 1, true, 1)};
    attempts[4].Replay = true;
    attempts[5].GaveUp = true;

    const BalanceReport report = Summarise(attempts, {"Humans"});
    ASSERT_EQ(report.Levels.size(), 2u);
    const LevelSummary& first = report.Levels[0];
    EXPECT_EQ(first.Seeds, 2);
    EXPECT_DOUBLE_EQ(first.WinRate, 0.5);
    EXPECT_DOUBLE_EQ(first.ThreeStarRate, 0.5);
    // Seed 2's two stars came after a loss: its first try counts as none.
    EXPECT_EQ(first.FirstStars, (std::array<int, 4>{1, 0, 0, 1}));
    EXPECT_TRUE(first.Passed);
    const LevelSummary& second = report.Levels[1];
    EXPECT_DOUBLE_EQ(second.WinRate, 0.5);
    EXPECT_FALSE(second.Passed);
    EXPECT_EQ(report.FirstNotPassed, 1);

    const auto json = ReportJson(report);
    EXPECT_EQ(json["firstNotPassed"]["name"], "Humans 2");
    EXPECT_EQ(json["levels"][0]["faction"], "Humans");
    EXPECT_EQ(json["levels"][0]["winRate"], 0.5);
}

TEST(BalanceReport, ArenaLevelsComeLastAndPayNoStars) {
    Attempt arena = Battle(1, 1, 1, true, 0);
    arena.Mode = "arena";
    arena.Faction = -1;
    const BalanceReport report = Summarise({arena, Battle(5, 1, 1, true, 3)}, {"Humans"});
    ASSERT_EQ(report.Levels.size(), 2u);
    EXPECT_EQ(report.Levels[1].Mode, "arena");
    EXPECT_EQ(report.FirstNotPassed, -1);
    const auto json = ReportJson(report);
    EXPECT_TRUE(json["levels"][1]["faction"].is_null());
    EXPECT_TRUE(json["levels"][1]["threeStarRate"].is_null());
    EXPECT_TRUE(json["firstNotPassed"].is_null());
}

}  // namespace
