// The battle played as a person plays it: scripts tap the HUD's unit button
// and the lane by their paths, win the first level, see the victory screen
// and leave for the main menu; pause, restart and go home; watch the
// level-won ad and claim it. The report tells where the run ended and what
// the player was paid.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Swordsmen sent down the only lane as fast as the button allows, each
// waiting out its cooldown, until the battle is won (later sends are
// skipped once the victory screen is up).
nlohmann::json SendUnits(int count) {
    nlohmann::json steps = nlohmann::json::array();
    // The buttons are set up on the battle's first frame.
    steps.push_back({{"at", 0.5}});
    for (int i = 0; i < count; ++i) {
        for (nlohmann::json step : {nlohmann::json{{"until", "HUD/UnitButton/0"}, {"timeout", 30}},
                                    nlohmann::json{{"tap", "HUD/UnitButton/0"}},
                                    nlohmann::json{{"wait", 0.1}, {"tap", "Lanes/Lane/0"}},
                                    nlohmann::json{{"wait", 0.2}}}) {
            step["unless"] = "Popup/Victory";
            steps.push_back(step);
        }
    }
    return steps;
}

int FirstWinCoins() {
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/catalogue/factions.json");
    const auto catalogue = nlohmann::json::parse(in);
    return catalogue["Factions"][0]["Levels"][0]["FirstWinRegularCurrencyReward"].get<int>();
}

class BattleHudE2E : public ::testing::Test {
protected:
    testing_support::TempDir dir;

    nlohmann::json Play(const nlohmann::json& steps, const std::string& name = "run") {
        e2e::WriteTextFile(dir / (name + ".json"), steps.dump(2));
        std::vector<std::string> args = {"--headless",
                                         "--start-level",
                                         "0:0",
                                         "--seed",
                                         "1",
                                         "--script",
                                         name + ".json",
                                         "--report",
                                         name + "-report.json",
                                         "--data-dir",
                                         (dir / "data").string()};
        if (std::filesystem::exists(dir / "services.json")) {
            args.insert(args.end(), {"--services", "services.json"});
        }
        const auto run = e2e::RunGame(args, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const auto report = e2e::ReadJsonFile(dir / (name + "-report.json"));
        EXPECT_TRUE(report.is_object()) << run.output;
        return report;
    }
};

TEST_F(BattleHudE2E, TappingUnitsIntoTheLaneWinsTheFirstLevelAndContinueLeavesForTheMenu) {
    nlohmann::json steps = SendUnits(12);
    steps.push_back({{"until", "Popup/Victory/Continue"}, {"timeout", 90}});
    steps.push_back({{"wait", 0.2}, {"screenshot", "victory.png"}});
    steps.push_back({{"tap", "Popup/Victory/Continue"}});
    steps.push_back({{"wait", 1.0}, {"quit", true}});
    const auto report = Play(steps);

    EXPECT_EQ(report["scene"], 1) << "continue leads to the main menu";
    EXPECT_EQ(report["battle"]["result"], "won");
    // Two swordsmen can cross in the step that decides it.
    EXPECT_GE(report["battle"]["playerCrossed"].get<int>(), 3);
    EXPECT_EQ(report["battle"]["stars"], 3);
    EXPECT_EQ(report["totalStars"], 3);
    EXPECT_EQ(report["regularCurrency"], FirstWinCoins());

    // The victory panel is up over a dimmed battle: parchment in the
    // middle, the gold of a filled star at the middle star's place.
    const e2e::Image shot(dir / "victory.png");
    ASSERT_EQ(shot.Width(), 1920);
    const e2e::Pixel panel = shot.At(640, 600);
    EXPECT_GT(panel.r, 200);
    EXPECT_GT(panel.g, 190);
    const e2e::Pixel star = shot.At(960, 300);
    EXPECT_GT(star.r, 200);
    EXPECT_GT(star.g, 140);
    EXPECT_LT(star.b, 110);
}

TEST_F(BattleHudE2E, PauseRestartsTheBattleAndHomeLeavesForTheMenu) {
    const nlohmann::json steps = {
        {{"at", 1.0}, {"tap", "HUD/Pause"}},
        {{"until", "Popup/Pause/Restart"}, {"screenshot", "pause.png"}},
        {{"tap", "Popup/Pause/Restart"}},
        // A fresh battle: its unit button starts in cooldown again.
        {{"wait", 0.5}},
        {{"until", "HUD/UnitButton/0"}, {"timeout", 30}},
        {{"back", true}},
        {{"until", "Popup/Pause/Home"}},
        {{"tap", "Popup/Pause/Home"}},
        {{"wait", 1.0}, {"quit", true}},
    };
    const auto report = Play(steps);
    EXPECT_EQ(report["scene"], 1);
    EXPECT_EQ(report["battle"]["result"], "none");
    EXPECT_EQ(report["regularCurrency"], 0);

    // Paused: the battle behind is dimmed, the panel is parchment.
    const e2e::Image shot(dir / "pause.png");
    const e2e::Pixel dimmed = shot.At(60, 1000);
    const e2e::Pixel panel = shot.At(640, 560);
    EXPECT_LT(dimmed.g, 120) << "the grass behind the popup is dimmed";
    EXPECT_GT(panel.r, 200);
}

TEST_F(BattleHudE2E, TheLevelWonAdPaysAgainAndItsClaimLeavesForTheMenu) {
    std::filesystem::create_directories(dir / "data");
    e2e::WriteTextFile(dir / "services.json",
                       R"({"ads": {"completeAtOnce": true, "loadDelaySeconds": 0.2}})");
    nlohmann::json steps = SendUnits(12);
    steps.push_back({{"until", "Popup/Victory/WatchAd"}, {"timeout", 90}});
    steps.push_back({{"wait", 0.5}, {"tap", "Popup/Victory/WatchAd"}});
    steps.push_back({{"until", "AdOverlay/Close"}});
    steps.push_back({{"wait", 0.2}, {"tap", "AdOverlay/Close"}});
    steps.push_back({{"until", "Popup/AdWatched/Claim"}, {"screenshot", "claim.png"}});
    steps.push_back({{"tap", "Popup/AdWatched/Claim"}});
    steps.push_back({{"wait", 1.0}, {"quit", true}});
    const auto report = Play(steps);

    EXPECT_EQ(report["scene"], 1);
    EXPECT_EQ(report["ads"]["lastPlacement"], "levelWon");
    ASSERT_TRUE(report["ads"]["lastReward"].is_object()) << report.dump();
    // The ad doubles the level's coins: the rest of the double is paid on top.
    EXPECT_EQ(report["ads"]["lastReward"]["amount"], 2 * FirstWinCoins());
    EXPECT_EQ(report["regularCurrency"], 2 * FirstWinCoins());
}

}  // namespace
