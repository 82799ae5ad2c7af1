// Battles end to end: a battle started from the command line, watched by
// the player bot or left alone, ends the run and reports its outcome; one
// seed gives one battle.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Each test but the last goes through Battle, which plays faction 0, level 0 and hands back the
// report's battle object for comparison.
class BattleE2E : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // The name gives each run its own data directory and report, so no run inherits another's
    // settings or save. A test can fill the name's "-data" directory beforehand to choose the
    // settings.
    nlohmann::json Battle(std::vector<std::string> args, const std::string& name) {
        args.insert(args.end(), {"--headless", "--start-level", "0:0", "--data-dir",
                                 (dir / (name + "-data")).string(), "--report", name + ".json"});
        const auto run = e2e::RunGame(args, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const auto report = e2e::ReadJsonFile(dir / (name + ".json"));
        EXPECT_TRUE(report.is_object()) << run.output;
        EXPECT_EQ(report.value("scene", -1), 2);
        return report.value("battle", nlohmann::json::object());
    }
};

// Three crossings decide the battle: the bot gets its three while the enemy stays below that, and
// in the next test the enemy gets them.
TEST_F(BattleE2E, TheBotWinsTheFirstLevel) {
    const auto battle = Battle({"--autoplay"}, "won");
    EXPECT_EQ(battle["result"], "won");
    EXPECT_EQ(battle["playerCrossed"], 3);
    EXPECT_GE(battle["stars"].get<int>(), 1);
    EXPECT_LT(battle["enemyCrossed"].get<int>(), 3);
}

TEST_F(BattleE2E, LeftAloneTheFirstLevelIsLost) {
    const auto battle = Battle({}, "lost");
    EXPECT_EQ(battle["result"], "lost");
    EXPECT_EQ(battle["enemyCrossed"], 3);
    EXPECT_EQ(battle["playerCrossed"], 0);
    EXPECT_EQ(battle["stars"], 0);
}

TEST_F(BattleE2E, OneSeedGivesOneBattle) {
    const auto first = Battle({"--autoplay", "--seed", "11"}, "a");
    const auto second = Battle({"--autoplay", "--seed", "11"}, "b");
    ASSERT_TRUE(first["checksum"].is_string());
    EXPECT_EQ(first["checksum"].get<std::string>().size(), 16u);
    // The whole object is compared, so crossings, stars and result must match as well as the
    // checksum.
    EXPECT_EQ(first, second);
}

// Game time runs in fixed ticks, so the display's rate and its hiccups
// cannot change the battle.
TEST_F(BattleE2E, OneSeedGivesOneBattleAtAnyDisplayRate) {
    const auto at60 = Battle({"--autoplay", "--seed", "11"}, "fps60");
    // The baseline has to be a finished, won battle, or the runs below could agree without having
    // played one through.
    ASSERT_EQ(at60["result"], "won");
    const std::vector<std::vector<std::string>> rates = {
        {"--fps", "30"}, {"--fps", "144"}, {"--frame-jitter"}, {"--fps", "144", "--frame-jitter"}};
    for (const auto& rate : rates) {
        std::vector<std::string> args = {"--autoplay", "--seed", "11"};
        args.insert(args.end(), rate.begin(), rate.end());
        // The index comes from the element's address, so rate must stay a reference into rates;
        // the second entry gives "rate1".
        const std::string name = "rate" + std::to_string(&rate - rates.data());
        EXPECT_EQ(Battle(args, name), at60) << rate.front() << " " << rate.back();
    }
}

// 2x is two ticks a frame, not a longer tick: the same battle, sooner.
TEST_F(BattleE2E, TwiceTheSpeedIsTheSameBattle) {
    auto normal = Battle({"--autoplay", "--seed", "11"}, "normal");
    // The directory must be named after the run, "fast" plus "-data", and be filled before Battle
    // starts the game.
    std::filesystem::create_directories(dir / "fast-data");
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // game reads it.
    std::ofstream(dir / "fast-data" / "settings.json") << R"({"BattleSpeed": 2})";
    auto fast = Battle({"--autoplay", "--seed", "11"}, "fast");
    EXPECT_EQ(normal["speed"], 1);
    EXPECT_EQ(fast["speed"], 2);
    // Speed is the one field meant to differ. It is erased only after the checks above, and
    // everything left must be equal.
    normal.erase("speed");
    fast.erase("speed");
    EXPECT_EQ(fast, normal);
}

// The speed button doubles the speed and remembers it; pausing sets the
// running battle back to 1x.
TEST_F(BattleE2E, TheSpeedButtonIsRememberedAndPauseSetsItBack) {
    struct Case {
        const char* name;
        const char* steps;
        int speed;
    };
    // In the paused case the two values part: the battle ends at 1x while the stored setting stays
    // 2, since pausing resets the running battle and not the remembered choice.
    for (const Case& c :
         {Case{"toggled", R"({"at": 1, "tap": "HUD/Speed"}, {"wait": 1})", 2},
          Case{"paused", R"({"at": 1, "tap": "HUD/Speed"}, {"wait": 0.5, "tap": "HUD/Pause"},
                            {"wait": 0.5, "tap": "Popup/Pause/Resume"}, {"wait": 0.5})",
               1}}) {
        const std::string script = std::string(c.name) + ".json";
        // The steps are a bare list of objects; the brackets and the final quit are added here, so
        // a case must not end with a comma.
        e2e::WriteTextFile(dir / script, std::string("[") + c.steps + R"(, {"quit": true}])");
        const auto battle = Battle({"--script", script}, c.name);
        EXPECT_EQ(battle["speed"], c.speed) << c.name;
        const auto settings =
            e2e::ReadJsonFile(dir / (std::string(c.name) + "-data") / "settings.json");
        // A missing key reads as 0 and fails the check.
        EXPECT_EQ(settings.value("BattleSpeed", 0), 2) << c.name;
    }
}

// The game is run directly because Battle expects exit code 0, while a refused level ends with 2
// and a message.
TEST_F(BattleE2E, AStartLevelTheCatalogueLacksIsRefused) {
    const auto run = e2e::RunGame(
        {"--headless", "--start-level", "0:99", "--data-dir", (dir / "data").string()}, dir.Path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("no such faction and level"), std::string::npos) << run.output;
}

}  // namespace
