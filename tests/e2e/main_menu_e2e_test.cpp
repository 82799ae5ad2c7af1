// The main menu as a returning player meets it in the real program: the
// pre-register popup once, a faction card to its map, a marker to the level
// popup, play, win by tapping units and lanes, continue, and back on the map
// at the same zoom with three stars on the marker, the next marker open, the
// coins in the stored save and the level's events in the analytics sink.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

nlohmann::json Catalogue() {
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/catalogue/factions.json");
    return nlohmann::json::parse(in);
}

// Swordsmen down the only lane until the victory screen is up.
void SendUnits(nlohmann::json& steps, int count) {
    for (int i = 0; i < count; ++i) {
        for (nlohmann::json step : {nlohmann::json{{"until", "HUD/UnitButton/0"}, {"timeout", 30}},
                                    nlohmann::json{{"tap", "HUD/UnitButton/0"}},
                                    nlohmann::json{{"wait", 0.1}, {"tap", "Lanes/Lane/0"}},
                                    nlohmann::json{{"wait", 0.2}}}) {
            step["unless"] = "Popup/Victory";
            steps.push_back(step);
        }
    }
}

class MainMenuE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "data");
        // A returning player who consented to analytics.
        e2e::WriteTextFile(dir / "data" / "settings.json",
                           R"({"AnalyticsEnabled": 1, "TutorialCompleted": 1})");
        e2e::WriteTextFile(dir / "save.json", R"({"TotalPlaytime":300.0,"SpecialCurrencyAmount":5,)"
                                              R"("RegularCurrencyAmount":100,"Factions":{}})");
        const auto put = e2e::RunSavetool({"put", "data", "save.json"}, dir.Path());
        ASSERT_EQ(put.exitCode, 0) << put.output;
    }

    nlohmann::json Play(const nlohmann::json& steps, const std::string& name) {
        e2e::WriteTextFile(dir / (name + ".json"), steps.dump(2));
        const auto run = e2e::RunGame({"--headless", "--seed", "1", "--script", name + ".json",
                                       "--report", name + "-report.json", "--data-dir", "data"},
                                      dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        output = run.output;
        return e2e::ReadJsonFile(dir / (name + "-report.json"));
    }

    testing_support::TempDir dir;
    std::string output;
};

TEST_F(MainMenuE2E, AFactionMapLeadsToABattleAndBackToTheSameZoomWithTheWinStored) {
    nlohmann::json steps = nlohmann::json::array();
    // First start: the pre-register popup, once.
    steps.push_back({{"until", "Popup/PreRegister/Close"}, {"timeout", 20}});
    steps.push_back({{"wait", 0.5}, {"screenshot", "start.png"}});
    steps.push_back({{"tap", "Popup/PreRegister/Close"}});
    steps.push_back({{"until", "StartMenu/Faction/0"}, {"tap", "StartMenu/Faction/0"}});
    steps.push_back({{"until", "Map/Level/0"}});
    // Two notches in: the zoom eases from 0.6 to 0.72 around the pointer.
    steps.push_back({{"wheel", {960, 540, 2}}});
    steps.push_back({{"wait", 1.5}, {"screenshot", "map.png"}});
    steps.push_back({{"tap", "Map/Level/0"}});
    steps.push_back({{"until", "Popup/Level/Play"}});
    steps.push_back({{"wait", 0.5}, {"screenshot", "popup.png"}});
    steps.push_back({{"tap", "Popup/Level/Play"}});
    steps.push_back({{"until", "HUD/UnitButton/0"}, {"timeout", 30}});
    SendUnits(steps, 14);
    steps.push_back({{"until", "Popup/Victory/Continue"}, {"timeout", 90}});
    steps.push_back({{"tap", "Popup/Victory/Continue"}});
    steps.push_back({{"until", "Map/Level/1"}, {"timeout", 20}});
    steps.push_back({{"wait", 1.0}, {"screenshot", "back.png"}});
    steps.push_back({{"quit", true}});
    const auto report = Play(steps, "campaign");

    EXPECT_EQ(report["scene"], 1) << output;
    EXPECT_EQ(report["menuScreen"], "map");
    ASSERT_TRUE(report["mapZoom"].is_number()) << report.dump();
    EXPECT_NEAR(report["mapZoom"].get<double>(), 0.72, 0.002) << "the map came back as it was";
    EXPECT_EQ(report["battle"]["result"], "won");
    EXPECT_EQ(report["battle"]["stars"], 3);
    const auto catalogue = Catalogue();
    const int reward =
        catalogue["Factions"][0]["Levels"][0]["FirstWinRegularCurrencyReward"].get<int>();
    EXPECT_EQ(report["regularCurrency"], 100 + reward);
    EXPECT_EQ(report["totalStars"], 3);

    const auto get = e2e::RunSavetool({"get", "data"}, dir.Path());
    ASSERT_EQ(get.exitCode, 0) << get.output;
    EXPECT_NE(get.output.find("\"RegularCurrencyAmount\":" + std::to_string(100 + reward)),
              std::string::npos)
        << get.output;

    std::ifstream sink(dir / "data" / "analytics_events.jsonl");
    std::stringstream events;
    events << sink.rdbuf();
    EXPECT_NE(events.str().find("\"levelStarted\""), std::string::npos) << events.str();
    EXPECT_NE(events.str().find("\"levelCompletedFirstTime\""), std::string::npos) << events.str();

    for (const char* shot : {"start.png", "map.png", "popup.png", "back.png"}) {
        EXPECT_GT(e2e::Image(dir / shot).Width(), 0) << shot;
    }
}

TEST_F(MainMenuE2E, BackClosesTheSettingsThenLeavesTheMapAndTwiceQuits) {
    nlohmann::json steps = nlohmann::json::array();
    steps.push_back({{"until", "Popup/PreRegister/Close"}, {"timeout", 20}});
    steps.push_back({{"tap", "Popup/PreRegister/Close"}});
    steps.push_back({{"until", "Menu/Settings"}, {"tap", "Menu/Settings"}});
    steps.push_back({{"until", "Popup/Settings/Close"}});
    steps.push_back({{"wait", 0.5}, {"screenshot", "settings.png"}});
    steps.push_back({{"back", true}});
    steps.push_back({{"until", "StartMenu/Faction/0"}, {"tap", "StartMenu/Faction/0"}});
    steps.push_back({{"until", "Map/Level/0"}, {"back", true}});
    steps.push_back({{"until", "StartMenu/Faction/0"}, {"back", true}});
    steps.push_back({{"wait", 0.3}, {"back", true}});
    // The second back quits; this step would fail the run if it did not.
    steps.push_back({{"wait", 5.0}, {"screenshot", "never.png"}});
    const auto report = Play(steps, "back");
    EXPECT_EQ(report["scene"], 1) << output;
    EXPECT_EQ(report["menuScreen"], "start");
    EXPECT_FALSE(std::filesystem::exists(dir / "never.png")) << "the second back press quits";
    EXPECT_GT(e2e::Image(dir / "settings.png").Width(), 0);
}

}  // namespace
