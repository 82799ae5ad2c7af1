// The creative mode in the real program: from the start menu's card into the
// editor, two decorations dragged out of the catalogue, three lanes, both
// teams, a battle the bot wins and back into the editor with the same two
// decorations; and the same round from a share code given on the command
// line, made by savetool. Bad codes are refused by both programs.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

namespace {

using Json = nlohmann::json;

// From the editor's play button to the creative victory panel and back.
void PlayAndComeBack(Json& steps) {
    // Appends to the steps already queued and ends with a quit, so it must be the last addition
    // before Play(). The timeout of 240 leaves room for a whole battle, while the timeouts of 20
    // cover only a change of screen.
    for (Json step :
         {Json{{"until", "Creative/Play"}, {"timeout", 20}}, Json{{"tap", "Creative/Play"}},
          Json{{"until", "Popup/CreativeVictory/BackToEditor"}, {"timeout", 240}},
          Json{{"wait", 0.5}, {"screenshot", "victory.png"}},
          Json{{"tap", "Popup/CreativeVictory/BackToEditor"}},
          Json{{"until", "Creative/Play"}, {"timeout", 20}},
          Json{{"wait", 0.5}, {"screenshot", "back.png"}}, Json{{"quit", true}}}) {
        steps.push_back(step);
    }
}

class CreativeE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // WriteTextFile creates no folders and reports no failure, so the data folder must exist
        // before settings.json goes into it.
        std::filesystem::create_directories(dir / "data");
        // The scripts below have no step that closes the pre-register popup. The main menu test
        // leaves out the second key and has to close that popup first.
        e2e::WriteTextFile(dir / "data" / "settings.json",
                           R"({"TutorialCompleted": 1, "PreRegisterShowedFerrowind": 1})");
        e2e::WriteTextFile(dir / "save.json", R"({"TotalPlaytime":300.0,"SpecialCurrencyAmount":0,)"
                                              R"("RegularCurrencyAmount":100,"Factions":{}})");
        // The relative names resolve because savetool runs inside the temporary folder. A failed
        // ASSERT in SetUp also keeps the test body from running.
        const auto put = e2e::RunSavetool({"put", "data", "save.json"}, dir.Path());
        ASSERT_EQ(put.exitCode, 0) << put.output;
    }

    // Runs the steps with a fixed seed and autoplay, adds the extra flags at the end and returns
    // the report. The exit code is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value. If no report was written, the result is a discarded JSON value and the
    // callers' lookups by key throw.
    Json Play(const Json& steps, std::vector<std::string> extra) {
        e2e::WriteTextFile(dir / "script.json", steps.dump(2));
        std::vector<std::string> args = {"--headless", "--seed",      "1",        "--autoplay",
                                         "--script",   "script.json", "--report", "report.json",
                                         "--data-dir", "data"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = e2e::RunGame(args, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return e2e::ReadJsonFile(dir / "report.json");
    }

    testing_support::TempDir dir;
};

TEST_F(CreativeE2E, AFieldBuiltByHandIsFoughtOnAndKept) {
    Json steps = Json::array();
    // The JSON library turns a braced list into an object only when each element is a pair that
    // starts with a string. The drag value therefore becomes an array, ["Creative/Catalogue/0",
    // [620, 470], 0.5], inside an object with the key "drag".
    for (Json step : {
             Json{{"until", "StartMenu/Creative"}, {"timeout", 30}},
             Json{{"tap", "StartMenu/Creative"}},
             Json{{"until", "Creative/Catalogue/0"}, {"timeout", 20}},
             Json{{"drag", {"Creative/Catalogue/0", {620, 470}, 0.5}}},
             Json{{"wait", 0.3}},
             Json{{"drag", {"Creative/Catalogue/4", {1180, 420}, 0.5}}},
             Json{{"wait", 0.3}},
             // One more, dropped back onto the catalogue: not placed.
             Json{{"drag", {"Creative/Catalogue/2", {900, 990}, 0.5}}},
             Json{{"wait", 0.3}, {"tap", "Creative/Setup"}},
             Json{{"until", "Popup/CreativeSetup/Confirm"}},
             Json{{"tap", "Popup/CreativeSetup/Lane/2"}},
         }) {
        steps.push_back(step);
    }
    // Three crossings to win instead of ten.
    for (int i = 0; i < 7; ++i) {
        // Seven taps take the goal from 10 to 3, the number that playerCrossed must show in the
        // report.
        steps.push_back(Json{{"tap", "Popup/CreativeSetup/ScoreDown"}});
    }
    steps.push_back(Json{{"wait", 0.2}, {"screenshot", "setup.png"}});
    steps.push_back(Json{{"tap", "Popup/CreativeSetup/Confirm"}});
    steps.push_back(Json{{"tap", "Creative/PlayerUnit/0"}});
    steps.push_back(Json{{"until", "Popup/CreativeTeam/Card/0"}});
    for (int card = 0; card < 5; ++card) {
        steps.push_back(Json{{"tap", "Popup/CreativeTeam/Card/" + std::to_string(card)}});
    }
    steps.push_back(Json{{"wait", 0.2}, {"screenshot", "team.png"}});
    steps.push_back(Json{{"tap", "Popup/CreativeTeam/Close"}});
    // Both teams are chosen in a popup with the same element paths, so the button tapped here is
    // what decides which side gets the card. The first popup must be closed before this tap.
    steps.push_back(Json{{"tap", "Creative/EnemyUnit/0"}});
    steps.push_back(Json{{"until", "Popup/CreativeTeam/Card/5"}});
    steps.push_back(Json{{"tap", "Popup/CreativeTeam/Card/5"}});
    steps.push_back(Json{{"tap", "Popup/CreativeTeam/Close"}});
    steps.push_back(Json{{"wait", 0.3}, {"screenshot", "editor.png"}});
    PlayAndComeBack(steps);

    const Json report = Play(steps, {});
    // The report is written after the return to the editor, yet it still holds the result of the
    // battle fought before.
    EXPECT_EQ(report["scene"], 4);
    EXPECT_EQ(report["creativeDecorations"], 2);
    EXPECT_EQ(report["battle"]["result"], "won");
    EXPECT_EQ(report["battle"]["playerCrossed"], 3);
    // An image that is missing or cannot be decoded has width 0. The other screenshots are not
    // opened here.
    EXPECT_GT(e2e::Image(dir / "back.png").Width(), 0);
}

TEST_F(CreativeE2E, ACodeFromTheCommandLineOpensTheSameField) {
    // Both unit lists have five entries, with unused places written out as null units. The two
    // placed items are what creativeDecorations counts at the end.
    e2e::WriteTextFile(
        dir / "level.json",
        R"({"Map": "OrcCamp", "Lanes": 2, "UnitsCrossedToWin": 3, "EnemyLevel": 1,)"
        R"( "EnemyCreativeCooldownTimeMultiplier": 2.0, "PlayerCreativeCooldownTimeMultiplier": 0.5,)"
        R"( "PlayerUnits": ["HumanSwordsman", "HumanKnight", null, null, null],)"
        R"( "EnemySpawnConfiguration": [{"Unit": "OrcGrunt", "Level": 1, "SpawnProbability": 100,)"
        R"( "ExtraCooldownTime": 1.0}, {"Unit": null, "Level": 0, "SpawnProbability": 0,)"
        R"( "ExtraCooldownTime": 0.0}, {"Unit": null, "Level": 0, "SpawnProbability": 0,)"
        R"( "ExtraCooldownTime": 0.0}, {"Unit": null, "Level": 0, "SpawnProbability": 0,)"
        R"( "ExtraCooldownTime": 0.0}, {"Unit": null, "Level": 0, "SpawnProbability": 0,)"
        R"( "ExtraCooldownTime": 0.0}],)"
        R"( "PlacedCreativeItems": [{"ID": 6, "Position": [-2.5, 1.0]}, {"ID": 15, "Position": [3.0, -3.5]}]})");
    const auto made = e2e::RunSavetool({"creative-code", "make", "level.json"}, dir.Path());
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // The code is the first line of the output. Without a newline, find gives npos and the whole
    // output is taken.
    const std::string code = made.output.substr(0, made.output.find('\n'));

    const auto read = e2e::RunSavetool({"creative-code", "read", code}, dir.Path());
    ASSERT_EQ(read.exitCode, 0) << read.output;
    // Halves are exact in binary floating point, so the position can be compared for equality
    // after its trip through the code.
    EXPECT_EQ(Json::parse(read.output)["PlacedCreativeItems"][1]["Position"], Json({3.0, -3.5}));
    // Dropping the first character makes a damaged code out of a good one. Savetool refuses it
    // with exit code 1, while the game below answers a bad code with 2.
    const auto bad = e2e::RunSavetool({"creative-code", "read", code.substr(1)}, dir.Path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(bad.output.empty());
    // Called directly because Play() expects exit code 0.
    const auto refused = e2e::RunGame(
        {"--headless", "--data-dir", "data", "--creative-code", "not-a-code"}, dir.Path());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("--creative-code"), std::string::npos) << refused.output;

    Json steps = Json::array();
    // The code on the command line leads straight to the editor, so no start menu step comes
    // first.
    steps.push_back(Json{{"until", "Creative/Share"}, {"timeout", 30}});
    steps.push_back(Json{{"wait", 0.3}, {"screenshot", "imported.png"}});
    PlayAndComeBack(steps);
    const Json report = Play(steps, {"--creative-code", code});
    EXPECT_EQ(report["scene"], 4);
    EXPECT_EQ(report["creativeDecorations"], 2);
    EXPECT_EQ(report["battle"]["result"], "won");
}

}  // namespace
