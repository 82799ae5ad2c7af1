// The balance program as a designer runs it, on a copy of the game's content
// whose third Humans level no army can win: that level is reported as the
// first not passed with exit 1, and the same seeds give the same report.
#include "support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets its own copy of the content with the third level altered, so the installed
// content is never written to and the tests cannot affect each other.
class BalanceRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(GAME_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        const fs::path factions = dir / "content" / "catalogue" / "factions.json";
        nlohmann::json catalogue = nlohmann::json::parse(std::ifstream(factions));
        // Levels count from 0 here, so index 2 is the level named "Humans 3"; the name check below
        // stops the setup if the catalogue's order has changed and another level would be altered.
        nlohmann::json& level = catalogue["Factions"][0]["Levels"][2];
        ASSERT_EQ(level["Name"], "Humans 3");
        level["EnemySpawnConfiguration"] = nlohmann::json::array({{{"Unit", "OrcGrunt"},
                                                                   {"Level", 10},
                                                                   {"SpawnProbability", 1},
                                                                   {"ExtraCooldownTime", 0.0}},
                                                                  {{"Unit", "OrcBerserker"},
                                                                   {"Level", 10},
                                                                   {"SpawnProbability", 1},
                                                                   {"ExtraCooldownTime", 0.0}}});
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the program is started.
        std::ofstream(factions) << catalogue.dump(1);
    }

    // Runs the Humans campaign alone; the exit code, the JSON report in `report`.
    int Run(const std::string& flags, const std::string& name, nlohmann::json& report) {
        const fs::path json = dir / (name + ".json");
        const std::string command =
            std::string("\"") + BALANCE_PROGRAM + "\" --content \"" + (dir / "content").string() +
            "\" --factions Humans --no-arena --quiet --json \"" + json.string() + "\" " + flags +
            " 2>\"" + (dir / (name + ".log")).string() + "\"";
        // The shell runs this, so the paths are quoted against spaces; the program's error output
        // goes to a log beside the report.
        const int status = std::system(command.c_str());
        std::ifstream in(json);
        // With exceptions turned off, a missing or broken report becomes a discarded value that
        // the tests can check for.
        report = nlohmann::json::parse(in, nullptr, false);
        // A program ended by a signal has no exit code and gives -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    testing_support::TempDir dir;
};

TEST_F(BalanceRun, LevelNoArmyCanWinIsTheFirstNotPassed) {
    nlohmann::json report;
    EXPECT_EQ(Run("--seeds 1 --tries 2 --replays 1", "impossible", report), 1);
    ASSERT_FALSE(report.is_discarded());
    ASSERT_TRUE(report["firstNotPassed"].is_object());
    EXPECT_EQ(report["firstNotPassed"]["name"], "Humans 3");
    EXPECT_EQ(report["firstNotPassed"]["level"], 2);
    EXPECT_EQ(report["firstNotPassed"]["winRate"], 0.0);
    // Three entries and not the whole campaign: the report holds nothing beyond the level that was
    // not passed.
    ASSERT_EQ(report["levels"].size(), 3u);
    EXPECT_TRUE(report["levels"][0]["passed"]);
    EXPECT_TRUE(report["levels"][1]["passed"]);
}

TEST_F(BalanceRun, SameSeedsGiveTheSameReport) {
    nlohmann::json first;
    nlohmann::json second;
    const std::string flags = "--seeds 2 --jobs 2 --tries 1 --replays 0";
    // Exit 1 is expected here too, because the altered third level is in this content as well.
    EXPECT_EQ(Run(flags, "first", first), 1);
    EXPECT_EQ(Run(flags, "second", second), 1);
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(first["levels"].size(), 3u);
    // The whole documents are compared, so any value or order that changed between the runs would
    // fail the test.
    EXPECT_EQ(first, second);
}

}  // namespace
