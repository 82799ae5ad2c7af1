// The level controller: spawn points and player spawns, living enemies,
// stars, and what a won or lost battle credits, opens, reports and saves for
// campaign, arena and creative levels; the real analytics and ad managers
// hear from it.
#include "analytics/analytics_manager.h"
#include "battle/health.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "core/constants.h"
#include "core/creative_level_data.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "level_fixture.h"
#include "monetisation/ad_manager.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/json_io.h"
#include "platform/storage/settings_store.h"

#include <fstream>

namespace battle_test {
namespace {

// Cases are listed by their name (support/case_name.h).
using testing_support::PrintTo;

// Sets the target and the crossing count by hand and asks for the stars directly, so no bodies
// have to cross and the battle never has to end.
TEST_F(LevelFixture, StarsFollowTheEnemysCrossingsAgainstTheTarget) {
    struct Case {
        int target, enemyCrossed, stars;
    };
    // Three stars need a count of zero. Up to half the target still gives two, as with 2 of 4 or 2
    // of 5 (0.4); above half it drops to one, as with 3 of 5 (0.6).
    const Case cases[] = {{4, 0, 3}, {4, 2, 2}, {4, 3, 1}, {5, 1, 2},
                          {5, 2, 2}, {5, 3, 1}, {5, 4, 1}};
    SelectFactionLevel(0, 0);
    Build(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemyCrossed) + " of " + std::to_string(c.target));
        Level(0, 0).SetUnitsCrossedToWin(c.target);
        tracker->CurrentEnemyCrossedAmount = c.enemyCrossed;
        EXPECT_EQ(level->CalculateStarsCollected(), c.stars);
    }
}

// stars is what this battle earns, starsAdded what it adds to the stored counts: only the
// improvement over starsBefore. A three-star win after two stars adds 1, and a one-star win after
// two adds 0 rather than taking one away. firstWin selects which rewards are expected.
struct WinCase {
    const char* name;
    int starsBefore;
    int enemyCrossed;
    int stars;
    bool firstWin;
    int starsAdded;
    const char* event;
};

class CampaignWin : public LevelFixture, public ::testing::WithParamInterface<WinCase> {};

// "Humans 4": coins and crystals for the first win, coins only for a replay.
TEST_P(CampaignWin, CreditsStarsRewardsUnlocksAndSavesOnce) {
    const WinCase& c = GetParam();
    FactionLevelData& played = Level(0, 3);
    const int toWin = played.UnitsCrossedToWin();
    // The cases rely on these facts of the catalogue. The enemy's preset count has to stay short
    // of the target, and without a crystal reward or a level to open the reward and unlock checks
    // below would pass without proving anything.
    ASSERT_GT(toWin, c.enemyCrossed);
    ASSERT_GT(played.FirstWinSpecialCurrencyReward(), 0);
    ASSERT_FALSE(played.UnlockableLevels().empty());
    // The level, its faction and the game each keep their own star count. All three start from the
    // same value, so the same increase can be expected of each.
    played.StarsCollected = c.starsBefore;
    Faction(0).StarsCollected = c.starsBefore;
    game->TotalStarsCollectedAmount = c.starsBefore;
    SelectFactionLevel(0, 3);
    Build(false);
    LayOutLanes();
    // Preset instead of sending enemy bodies across. With 3 of them in ReplayWorse the win is
    // worth a single star.
    tracker->CurrentEnemyCrossedAmount = c.enemyCrossed;
    // Each call drops a new body beyond the right edge and runs physics, so the crossings arrive
    // one at a time and the last one reaches the target.
    for (int i = 0; i < toWin; ++i) {
        PlayerAcross();
    }

    // The battle's end stops game time.
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(game->SelectedFactionLevel.Won);
    // This is the result of the battle just played, not the stored best: in ReplayWorse it is 1
    // while the level keeps its 2.
    EXPECT_EQ(level->StarsCollected(), c.stars);
    EXPECT_EQ(game->RegularCurrencyAmount(),
              c.firstWin ? played.FirstWinRegularCurrencyReward() : played.RegularCurrencyReward());
    EXPECT_EQ(game->SpecialCurrencyAmount(),
              c.firstWin ? played.FirstWinSpecialCurrencyReward() : 0);
    EXPECT_EQ(played.StarsCollected, c.starsBefore + c.starsAdded);
    EXPECT_EQ(Faction(0).StarsCollected, c.starsBefore + c.starsAdded);
    EXPECT_EQ(game->TotalStarsCollectedAmount, c.starsBefore + c.starsAdded);
    for (const FactionLevelData* opened : played.UnlockableLevels()) {
        EXPECT_TRUE(opened->Unlocked) << opened->Name();
    }
    // Rewards, stars and unlocks all go out in a single save.
    EXPECT_EQ(saver.saves, 1);
    // Has to stop the test on a mismatch, because the next lines read the first event and the
    // first length.
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0], c.event);
    // Only hours and minutes are compared, since the seconds depend on how long the crossings
    // take.
    EXPECT_EQ(analytics.lengths[0].substr(0, 6), "00:00:") << "the battle's length as a time";
}

INSTANTIATE_TEST_SUITE_P(
    LevelManager, CampaignWin,
    ::testing::Values(
        WinCase{"FirstWin", 0, 0, 3, true, 3, "levelCompletedFirstTime Humans 4 3"},
        WinCase{"ReplayAfterOneStar", 1, 0, 3, false, 2, "levelCompletedNotFirstTime Humans 4"},
        WinCase{"ReplayBetter", 2, 0, 3, false, 1, "levelCompletedNotFirstTime Humans 4"},
        WinCase{"ReplayWorse", 2, 3, 1, false, 0, "levelCompletedNotFirstTime Humans 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// events is what the recorder should hold after the loss: one entry if the level had no stars,
// none if it had been won before.
struct LossCase {
    const char* name;
    int starsBefore;
    std::vector<std::string> events;
};

class CampaignLoss : public LevelFixture, public ::testing::WithParamInterface<LossCase> {};

TEST_P(CampaignLoss, PaysAndSavesNothingAndReportsOnlyANeverWonLevel) {
    const LossCase& c = GetParam();
    Level(0, 0).StarsCollected = c.starsBefore;
    SelectFactionLevel(0, 0);
    Build(false);
    LayOutLanes();
    // Three enemy crossings are enough to lose this level.
    for (int i = 0; i < 3; ++i) {
        EnemyAcross();
    }
    // The last thing heard is the crossing's total and not "lost", so the final crossing is still
    // reported.
    EXPECT_EQ(happenings.back(), "enemy 3");
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
    EXPECT_FALSE(game->SelectedFactionLevel.Won);
    EXPECT_EQ(game->RegularCurrencyAmount(), 0);
    EXPECT_EQ(Level(0, 0).StarsCollected, c.starsBefore);
    EXPECT_EQ(saver.saves, 0);
    EXPECT_EQ(analytics.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    LevelManager, CampaignLoss,
    ::testing::Values(LossCase{"NeverWon", 0, {"levelLostNotCompleted Humans 1"}},
                      LossCase{"WonBefore", 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts with both currencies at or next to the largest int, where simply adding the reward would
// overflow.
TEST_F(LevelFixture, AWinWithAFullPurseKeepsItFullInsteadOfWrapping) {
    game->SetRegularCurrencyAmount(std::numeric_limits<int>::max());
    // One below the limit, so there is room for exactly one more: any larger reward has to be cut
    // to what fits.
    game->SetSpecialCurrencyAmount(std::numeric_limits<int>::max() - 1);
    SelectFactionLevel(0, 3);
    Build(false);
    LayOutLanes();
    for (int i = 0; i < Level(0, 3).UnitsCrossedToWin(); ++i) {
        PlayerAcross();
    }
    ASSERT_TRUE(game->SelectedFactionLevel.Won);
    EXPECT_EQ(game->RegularCurrencyAmount(), std::numeric_limits<int>::max());
    EXPECT_EQ(game->SpecialCurrencyAmount(), std::numeric_limits<int>::max());
    // A reward that is cut or lost to the limit does not keep the win from being saved.
    EXPECT_EQ(saver.saves, 1);
}

TEST_F(LevelFixture, AnArenaWinClimbsOneLevelAndPaysBothRewardsWithoutStars) {
    ArenaLevelData* arena = game->Arena->LevelAt(5);
    ASSERT_NE(arena, nullptr);
    ASSERT_GT(arena->SpecialCurrencyReward(), 0);
    // The level played is the highest one reached, so winning it moves the mark from 5 to 6.
    game->Arena->LevelReached = 5;
    game->SelectArenaLevel(arena);
    Build(false);
    LayOutLanes();
    for (int i = 0; i < arena->UnitsCrossedToWin(); ++i) {
        PlayerAcross();
    }
    EXPECT_EQ(game->Arena->LevelReached, 6);
    EXPECT_EQ(game->RegularCurrencyAmount(), arena->RegularCurrencyReward());
    EXPECT_EQ(game->SpecialCurrencyAmount(), arena->SpecialCurrencyReward());
    // Arena levels earn no stars, so neither the battle's result nor the game's total may change,
    // and no campaign event is reported.
    EXPECT_EQ(level->StarsCollected(), 0);
    EXPECT_EQ(game->TotalStarsCollectedAmount, 0);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(LevelFixture, ACreativeWinOnlySaves) {
    game->SelectCreativeLevel();
    // The reset has to come before the target is set, or it could put the default target back.
    game->CreativeLevel->ResetToDefault();
    game->CreativeLevel->SetUnitsCrossedToWin(2);
    Build(false);
    LayOutLanes();
    PlayerAcross();
    PlayerAcross();
    // The second crossing decides the battle, and "won" is heard before that crossing's own total.
    EXPECT_EQ(happenings, (std::vector<std::string>{"player 1", "won", "player 2"}));
    EXPECT_EQ(game->RegularCurrencyAmount(), 0);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
    // 1 is the untouched starting value: a creative win does not climb the arena.
    EXPECT_EQ(game->Arena->LevelReached, 1);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(LevelFixture, SpawnPointsSitOnTheScreenEdgesAtTheLanesHeights) {
    SelectFactionLevel(0, 4);
    ASSERT_EQ(Level(0, 4).Lanes(), 3);
    Build(false);
    // Starts the components first, as LayOutLanes does; the lanes are then handed over by hand to
    // give heights that are easy to check.
    Step();
    std::vector<engine::Vec2> enemyPoints;
    auto heard = level->OnSpawnPositionsSet.Subscribe(
        [&](const std::vector<engine::Vec2>& points) { enemyPoints = points; });
    // One call serves both sides. The player's points are kept at -w and can be read back, while
    // the enemy's, at +w with the same heights, are sent to the subscriber.
    level->SetSpawnPositions({2.0f, 0.0f, -2.0f});
    EXPECT_EQ(level->SpawnPositions(),
              (std::vector<engine::Vec2>{{-w, 2.0f}, {-w, 0.0f}, {-w, -2.0f}}));
    EXPECT_EQ(enemyPoints, (std::vector<engine::Vec2>{{w, 2.0f}, {w, 0.0f}, {w, -2.0f}}));
    // Half a view height of 5 times 1920 / 1080 gives 8.889.
    EXPECT_NEAR(w, 8.889f, 0.001f);
}

TEST_F(LevelFixture, APlayerUnitAppearsAtItsLanesSpawnPointOnThePlayersSide) {
    SelectFactionLevel(0, 4);
    Build(false);
    LayOutLanes();
    std::vector<int> spawnedLanes;
    auto heard =
        level->OnPlayerUnitSpawned.Subscribe([&](int lane) { spawnedLanes.push_back(lane); });
    UnitData* swordsman = level->GetUnit(0);
    ASSERT_NE(swordsman, nullptr);
    // Lanes count from 0, so with three lanes 1 is the middle one and 3 is just past the end. The
    // bad lane and the null unit must each be ignored, leaving one unit and one event.
    level->SpawnUnit(1, swordsman);
    level->SpawnUnit(3, swordsman);  // no such lane
    level->SpawnUnit(0, nullptr);

    const auto units = World().FindAll<UnitBaseManager>();
    ASSERT_EQ(units.size(), 1u);
    const engine::Vec3 at = units[0]->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, -w);
    // The unit may stand up to 0.075 above or below its lane's spawn point; the extra 1e-6 only
    // absorbs float rounding.
    EXPECT_NEAR(at.y, level->SpawnPositions()[1].y, 0.075f + 1e-6f);
    EXPECT_EQ(units[0]->LaneIndex, 1);
    EXPECT_EQ(units[0]->GetEntity().Layer(), World().NameToLayer("Player"));
    EXPECT_EQ(spawnedLanes, std::vector<int>{1});
}

TEST_F(LevelFixture, LivingEnemiesLeaveOutTheDyingAndThePlayersUnits) {
    SelectFactionLevel(0, 0);
    Build(false);
    Step();
    UnitBaseManager* alive = Spawn("orc_grunt", false, {3, 0});
    UnitBaseManager* dying = Spawn("orc_grunt", false, {4, 0});
    Spawn("human_swordsman", true, {-3, 0});
    // The query follows without a step in between, so a unit at zero health has to be left out at
    // once, not when it is later removed.
    dying->Health()->SetCurrentHealth(0.0f);
    EXPECT_EQ(level->GetAllEnemies(), std::vector<UnitBaseManager*>{alive});
}

TEST_F(LevelFixture, ASecondControllerLeavesTheFirstInCharge) {
    SelectFactionLevel(0, 0);
    Build(false);
    Step();
    LevelManager* second = nullptr;
    {
        // The scope closes before the checks, so the second controller is fully built when
        // Instance is compared.
        engine::World::ConstructionScope scope(World());
        second = World().CreateEntity("Level2")->AddComponent<LevelManager>();
    }
    // Needs no step: the first controller is still the instance as soon as the second has been
    // built. The second is only expected to be gone from the world after the next step.
    EXPECT_EQ(LevelManager::Instance, level);
    Step();
    EXPECT_EQ(World().FindAll<LevelManager>(), std::vector<LevelManager*>{level});
    (void)second;
}

// The analytics manager over the local sink, with the player's answer to
// the consent question in the settings.
class LevelAnalyticsConsent : public LevelFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Call this before the battle is built. The folder and the settings, with the consent already
    // written, are in place before the manager is created, and the steps at the end let it start
    // and take over the level events from the fixture's recorder.
    void StartAnalytics(bool consent) {
        const engine::DataFolder folder = *engine::DataFolder::Open(DataDir()).folder;
        World().AddService(std::make_unique<engine::DataFolder>(folder));
        auto* settings = World().AddService(std::make_unique<engine::SettingsStore>(folder));
        settings->SetInt(Constants::AnalyticsEnabled, consent ? 1 : 0);
        World().CreateEntity("AnalyticsManager")->AddComponent<AnalyticsManager>();
        Step(2);  // Start, then the services' answer
    }
    // Each recorded event as "name levelName".
    std::vector<std::string> Sent() const {
        // Reads the sink's file line by line, one JSON object each. If the file was never created
        // the stream fails to open, the loop does not run and the list is empty, which is the
        // result expected when consent is refused.
        std::vector<std::string> out;
        std::ifstream in(DataDir() / std::string(engine::LocalAnalyticsService::kFileName));
        for (std::string line; std::getline(in, line);) {
            const auto parsed = engine::json::Parse(line);
            EXPECT_TRUE(parsed.ok) << line;
            out.push_back(parsed.value["name"].get<std::string>() + " " +
                          parsed.value["parameters"]["levelName"].get<std::string>());
        }
        return out;
    }
};

TEST_P(LevelAnalyticsConsent, AFirstWinIsSentOnlyWithConsent) {
    const bool consent = GetParam();
    StartAnalytics(consent);
    SelectFactionLevel(0, 0);
    Build(false);
    LayOutLanes();
    for (int i = 0; i < Level(0, 0).UnitsCrossedToWin(); ++i) {
        PlayerAcross();
    }
    ASSERT_TRUE(game->SelectedFactionLevel.Won);
    // Holds for both answers: a refused event must not fall back to the recorder either.
    EXPECT_TRUE(analytics.events.empty()) << "the analytics manager took over the level events";
    EXPECT_EQ(Sent(),
              consent ? std::vector<std::string>{"levelCompletedFirstTime " + Level(0, 0).Name()}
                      : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(LevelManager, LevelAnalyticsConsent, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Given" : "Refused"; });

// boosted tells whether the battle should start with the boost. With pending false no reward is
// set, so type has no effect in the None case.
struct PendingRewardCase {
    const char* name;
    bool pending;
    AdManager::RewardType type;
    bool boosted;
};

class PendingAdReward : public LevelFixture,
                        public ::testing::WithParamInterface<PendingRewardCase> {};

// Only a level-start boost is the battle's to take; it is taken once.
TEST_P(PendingAdReward, ALevelStartBoostIsTakenOverAndCleared) {
    const PendingRewardCase& c = GetParam();
    AdManager* ads = World().CreateEntity("AdManager")->AddComponent<AdManager>();
    Step();
    if (c.pending) {
        // Has to be set before Build, since the controller takes the reward over while it is being
        // built: the checks follow Build without a step.
        ads->SetAdReward(std::make_shared<AdManager::Reward>(c.type, 0, 1));
    }
    SelectFactionLevel(0, 0);
    Build(false);
    EXPECT_EQ(level->LevelStartBoostActivated, c.boosted);
    // A reward is left only if one was pending and it was not the boost. The currency reward stays
    // for whoever it is meant for.
    EXPECT_EQ(ads->AdReward() != nullptr, c.pending && !c.boosted);
}

INSTANTIATE_TEST_SUITE_P(
    LevelManager, PendingAdReward,
    ::testing::Values(
        PendingRewardCase{"LevelStartBoost", true, AdManager::RewardType::LevelStartBoost, true},
        PendingRewardCase{"Currency", true, AdManager::RewardType::Currency, false},
        PendingRewardCase{"None", false, AdManager::RewardType::LevelStartBoost, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelManager, BattleLengthReadsAsATimeSpan) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Whole days come first with a dot, and a fraction has seven digits but is dropped when zero.
    // 3723.25 is one hour, two minutes and 3.25 seconds; 90061 is 86400 + 3600 + 60 + 1, one of
    // each unit.
    for (const Case& c : {Case{0.0, "00:00:00"}, Case{61.5, "00:01:01.5000000"},
                          Case{3723.25, "01:02:03.2500000"}, Case{90061.0, "1.01:01:01"}}) {
        EXPECT_EQ(LevelManager::FormatLevelLength(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
}  // namespace battle_test
