// The arena as a returning player meets it in the real program: a stored
// save with the arena open, on its third level, and units of two factions
// owned. The arena card leads to the ladder, play to the level popup, two
// cards into the deck, play into the battle (the autoplay bot sends the
// deck's units), the win and continue back to the arena, where the next dot
// is current; the stored save climbed one level and holds the coins.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

nlohmann::json ArenaLevel(int number) {
    std::ifstream in(std::string(GAME_CONTENT_DIR) + "/catalogue/arena.json");
    const auto arena = nlohmann::json::parse(in);
    return arena["Arena"]["Chapters"][(number - 1) / 10]["Levels"][(number - 1) % 10];
}

// The ladder's dot k (0-based) at 1920 x 1080: a point on its shield's
// face below the number.
e2e::Pixel DotFace(const e2e::Image& shot, int k) {
    return shot.At(960 - 760 + 140 * k, 565);
}

class ArenaE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "data");
        e2e::WriteTextFile(dir / "data" / "settings.json",
                           R"({"TutorialCompleted": 1, "PreRegisterShowedFerrowind": 1})");
        // 21 stars from the humans' first seven levels and 2 from the orcs'
        // first: the arena (12) and the orcs (18) are open, the dwarves not.
        nlohmann::json levels = nlohmann::json::object();
        for (int i = 0; i < 7; ++i) {
            levels[std::to_string(i)] = {{"LevelName", "Humans " + std::to_string(i + 1)},
                                         {"StarsCollected", 3}};
        }
        const nlohmann::json save = {
            {"TotalPlaytime", 900.0},
            {"SpecialCurrencyAmount", 5},
            {"RegularCurrencyAmount", 100},
            {"Factions",
             {{"0",
               {{"FactionName", "Humans"},
                {"Levels", levels},
                {"Units",
                 {{"0",
                   {{"UnitName", "HumanSwordsman"}, {"CurrentStatus", 2}, {"CurrentLevel", 3}}},
                  {"1",
                   {{"UnitName", "HumanArcher"}, {"CurrentStatus", 2}, {"CurrentLevel", 2}}}}}}},
              {"1",
               {{"FactionName", "Orcs"},
                {"Levels", {{"0", {{"LevelName", "Orcs 1"}, {"StarsCollected", 2}}}}},
                {"Units",
                 {{"0",
                   {{"UnitName", "OrcGrunt"}, {"CurrentStatus", 2}, {"CurrentLevel", 1}}}}}}}}},
            {"arenaLevelReached", 3}};
        e2e::WriteTextFile(dir / "save.json", save.dump());
        const auto put = e2e::RunSavetool({"put", "data", "save.json"}, dir.Path());
        ASSERT_EQ(put.exitCode, 0) << put.output;
    }

    nlohmann::json Play(const nlohmann::json& steps, const std::string& name) {
        e2e::WriteTextFile(dir / (name + ".json"), steps.dump(2));
        const auto run = e2e::RunGame(
            {"--headless", "--size", "1920x1080", "--seed", "1", "--autoplay", "--script",
             name + ".json", "--report", name + "-report.json", "--data-dir", "data"},
            dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        output = run.output;
        return e2e::ReadJsonFile(dir / (name + "-report.json"));
    }

    testing_support::TempDir dir;
    std::string output;
};

TEST_F(ArenaE2E, ADeckOfTwoFactionsWinsTheNextLevelAndTheLadderClimbs) {
    nlohmann::json steps = nlohmann::json::array();
    steps.push_back({{"until", "StartMenu/Arena"}, {"timeout", 20}});
    steps.push_back({{"tap", "StartMenu/Arena"}});
    steps.push_back({{"until", "Arena/Play"}});
    steps.push_back({{"wait", 0.5}, {"screenshot", "arena.png"}});
    steps.push_back({{"tap", "Arena/Play"}});
    steps.push_back({{"until", "Popup/ArenaLevel/Card/0"}});
    // The swordsman, then the orcs' grunt (after the humans' archer).
    steps.push_back({{"tap", "Popup/ArenaLevel/Card/0"}});
    steps.push_back({{"wait", 0.2}, {"tap", "Popup/ArenaLevel/Card/2"}});
    steps.push_back({{"until", "Popup/ArenaLevel/Play"}});
    steps.push_back({{"wait", 0.5}, {"screenshot", "popup.png"}});
    steps.push_back({{"tap", "Popup/ArenaLevel/Play"}});
    steps.push_back({{"until", "Popup/Victory/Continue"}, {"timeout", 180}});
    steps.push_back({{"tap", "Popup/Victory/Continue"}});
    steps.push_back({{"until", "Arena/Play"}, {"timeout", 20}});
    steps.push_back({{"wait", 1.0}, {"screenshot", "back.png"}});
    steps.push_back({{"quit", true}});
    const auto report = Play(steps, "arena");

    EXPECT_EQ(report["scene"], 1) << output;
    EXPECT_EQ(report["menuScreen"], "arena");
    EXPECT_EQ(report["battle"]["result"], "won") << report.dump();
    EXPECT_EQ(report["arenaLevelReached"], 4);
    EXPECT_EQ(report["arenaDeck"], nlohmann::json::array({"HumanSwordsman", "OrcGrunt"}));
    const int coins = ArenaLevel(3)["RegularCurrencyReward"].get<int>();
    EXPECT_EQ(report["regularCurrency"], 100 + coins);

    const auto get = e2e::RunSavetool({"get", "data"}, dir.Path());
    ASSERT_EQ(get.exitCode, 0) << get.output;
    EXPECT_NE(get.output.find("\"arenaLevelReached\":4"), std::string::npos) << get.output;
    EXPECT_NE(get.output.find("\"RegularCurrencyAmount\":" + std::to_string(100 + coins)),
              std::string::npos)
        << get.output;

    // Before: dot 3 is current (red) and dot 4 ahead (slate); after the win
    // the third is won (green) and the fourth current.
    const e2e::Image before(dir / "arena.png");
    const e2e::Image after(dir / "back.png");
    ASSERT_GT(before.Width(), 0);
    ASSERT_GT(after.Width(), 0);
    const auto red = [](e2e::Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; };
    const auto green = [](e2e::Pixel p) { return p.g > p.r + 30 && p.g > p.b + 30; };
    EXPECT_TRUE(red(DotFace(before, 2)));
    EXPECT_FALSE(red(DotFace(before, 3)));
    EXPECT_TRUE(green(DotFace(after, 2)));
    EXPECT_TRUE(red(DotFace(after, 3)));
    EXPECT_GT(e2e::Image(dir / "popup.png").Width(), 0);
}

}  // namespace
