// Replays end to end: a battle played by hand is written down, and played
// back it ends the same at any display rate and watching speed; played on
// changed content it says where it left the recording; the data folder
// keeps the last ten battles; a damaged replay is refused.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sends the first unit into the first lane whenever it is ready, drops a
// bomb once and pauses once, until the first level is won.
std::string HandPlayedScript() {
    // The first step opens the JSON array without a trailing comma. Each later piece starts with
    // its own comma and the last one closes the array, so the pieces can be joined in any number.
    std::string steps = R"([{"at": 0.5})";
    // Each step of a round names the victory popup in its "unless", because the level may be won
    // before all eight rounds are through and the unit button would then no longer be there to
    // wait for.
    const std::string send =
        R"(, {"until": "HUD/UnitButton/0", "timeout": 30, "unless": "Popup/Victory"},
            {"tap": "HUD/UnitButton/0", "unless": "Popup/Victory"},
            {"wait": 0.1, "tap": "Lanes/Lane/0", "unless": "Popup/Victory"},
            {"wait": 0.2, "unless": "Popup/Victory"})";
    for (int i = 0; i < 8; ++i) {
        steps += send;
        // Only the second round adds the bomb and the pause. These steps have no "unless", so they
        // count on the battle still running after two sends, and the recording is later searched
        // for both commands.
        if (i == 1) {
            steps += R"(, {"tap": "HUD/ItemButton/1"}, {"wait": 0.1, "tap": "Lanes/Lane/0"},
                        {"wait": 0.2, "tap": "HUD/Pause"}, {"wait": 0.5, "tap": "Popup/Pause/Resume"})";
        }
    }
    return steps + R"(, {"until": "Popup/Victory/Continue", "timeout": 90}, {"quit": true}])";
}

class ReplayE2E : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test starts with its own folder. Scripts,
    // recordings, reports and data folders all live under it.
    testing_support::TempDir dir;

    // Makes a data folder whose settings mark the tutorial as done, so a script meets the ordinary
    // screens. A second call with the same name returns the same folder and rewrites only the
    // settings: replays and logs already there stay.
    fs::path DataDir(const std::string& name) {
        const fs::path data = dir / (name + "-data");
        fs::create_directories(data);
        e2e::WriteTextFile(data / "settings.json",
                           R"({"TutorialCompleted": 1, "PreRegisterShowedFerrowind": 1})");
        return data;
    }

    // Runs the game with args and a report; returns the report.
    nlohmann::json Run(std::vector<std::string> args, const std::string& name,
                       int expectedExit = 0) {
        // The report name is relative and is read back below from the test's folder, which is
        // handed to RunGame for that purpose. A repeated name overwrites the earlier report, so a
        // caller must use the returned value and not the file.
        args.insert(args.end(), {"--headless", "--report", name + ".json"});
        const auto run = e2e::RunGame(args, dir.Path());
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a wrong exit code the report is still read and the test goes on.
        EXPECT_EQ(run.exitCode, expectedExit) << run.output;
        // Kept so that tests can search the log or print it beside a failed check. It holds the
        // latest run only.
        lastOutput = run.output;
        return e2e::ReadJsonFile(dir / (name + ".json"));
    }

    std::string lastOutput;
};

TEST_F(ReplayE2E, AHandPlayedBattleEndsTheSameWhenReplayed) {
    e2e::WriteTextFile(dir / "play.json", HandPlayedScript());
    const fs::path data = DataDir("played");
    const auto played = Run({"--start-level", "0:0", "--script", "play.json", "--data-dir",
                             data.string(), "--record", "battle.json"},
                            "played");
    // The replays below are compared with a won battle, so there is no point in going on without
    // one.
    ASSERT_EQ(played["battle"]["result"], "won");
    const auto recorded = e2e::ReadJsonFile(dir / "battle.json");
    // Indexing a constant JSON value that is not an object by a key throws, so a recording that
    // did not come out stops the test here with a plain failure.
    ASSERT_TRUE(recorded.is_object());
    std::vector<std::string> kinds;
    for (const auto& c : recorded["commands"]) {
        kinds.push_back(c["do"].get<std::string>());
    }
    // Shows that the bomb and the pause reached the recording. Without them the replays would
    // prove nothing about these two kinds of command.
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "item"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "pause"), kinds.end());
    // A decided battle leaves its replay and no log to resume.
    EXPECT_TRUE(fs::exists(data / "replay-000001.json"));
    EXPECT_FALSE(fs::exists(data / "battle_log.jsonl"));

    // The empty entry plays back with default settings. The others change the frame rate, make
    // frame times uneven or speed up the watching, and none of them may alter the outcome.
    const std::vector<std::vector<std::string>> ways = {
        {}, {"--fps", "144", "--frame-jitter"}, {"--fps", "30"}, {"--replay-speed", "4"}};
    for (const auto& way : ways) {
        // All four passes use the one "replay" data folder, so the check after the loop covers
        // every way of watching.
        std::vector<std::string> args = {"--replay", "battle.json", "--data-dir",
                                         DataDir("replay").string()};
        args.insert(args.end(), way.begin(), way.end());
        const auto replayed = Run(args, "replayed");
        const std::string label = way.empty() ? "plain" : way.front();
        // "same" is the game's own verdict on the replay. The checksum below is compared with the
        // hand-played run's report, so the test does not rest on that verdict alone.
        EXPECT_EQ(replayed["replay"]["same"], true) << label << ": " << lastOutput;
        EXPECT_EQ(replayed["battle"]["result"], "won") << label;
        EXPECT_EQ(replayed["battle"]["checksum"], played["battle"]["checksum"]) << label;
    }
    // Watching keeps the player's progress as it was.
    EXPECT_FALSE(fs::exists(dir / "replay-data" / "replay-000001.json"));
}

// "Watch replay" on the victory screen plays the battle again to the same
// end, and the progress is what the battle left, not twice its reward.
TEST_F(ReplayE2E, WatchingTheReplayEndsTheSameAndPaysNothing) {
    // The yardstick: the same level and seed, won without watching. Both runs start from new data
    // folders, so their coins can be compared directly.
    const fs::path once = DataDir("once");
    const auto won = Run(
        {"--start-level", "0:0", "--autoplay", "--seed", "3", "--data-dir", once.string()}, "once");
    ASSERT_EQ(won["battle"]["result"], "won");
    // The one-second wait after the tap gives the first victory popup time to go. Otherwise the
    // script could find that popup's Continue button and quit before the replay had ended.
    e2e::WriteTextFile(dir / "watch.json", R"([{"until": "Popup/Victory/Replay", "timeout": 120},
        {"tap": "Popup/Victory/Replay"}, {"wait": 1},
        {"until": "Popup/Victory/Continue", "timeout": 120}, {"wait": 0.5}, {"quit": true}])");
    const auto watched =
        Run({"--start-level", "0:0", "--autoplay", "--seed", "3", "--data-dir",
             DataDir("watched").string(), "--script", "watch.json", "--log-level", "warning"},
            "watched");
    EXPECT_EQ(watched["battle"]["checksum"], won["battle"]["checksum"]);
    // A second payment for the watched battle would make this amount larger than in the run that
    // did not watch.
    EXPECT_EQ(watched["regularCurrency"], won["regularCurrency"]);
    // This run is not started with --replay, so the test looks for a divergence in the log, which
    // is why the run sets the log level to warning.
    EXPECT_EQ(lastOutput.find("diverged"), std::string::npos) << lastOutput;
}

// A battle left by a restart replays to the restart.
TEST_F(ReplayE2E, ABattleLeftByARestartReplaysToTheRestart) {
    e2e::WriteTextFile(dir / "restart.json", R"([{"at": 0.5},
        {"until": "HUD/UnitButton/0", "timeout": 30}, {"tap": "HUD/UnitButton/0"},
        {"wait": 0.1, "tap": "Lanes/Lane/0"}, {"wait": 2}, {"tap": "HUD/Pause"},
        {"wait": 0.5, "tap": "Popup/Pause/Restart"}, {"wait": 1}, {"quit": true}])");
    Run({"--start-level", "0:0", "--script", "restart.json", "--data-dir",
         DataDir("restart").string(), "--record", "left.json"},
        "restart");
    const auto left = e2e::ReadJsonFile(dir / "left.json");
    ASSERT_TRUE(left.is_object());
    // Nobody had won or lost when the restart came, so the recording carries "none" as its result.
    EXPECT_EQ(left["result"], "none");
    // The script plays on for a second after the restart, yet the recording must end with the
    // restart itself and hold nothing of the battle that follows.
    EXPECT_EQ(left["commands"].back()["do"], "restart");
    const auto replayed =
        Run({"--replay", "left.json", "--data-dir", DataDir("again").string()}, "again");
    EXPECT_EQ(replayed["replay"]["same"], true) << lastOutput;
}

TEST_F(ReplayE2E, AReplayOnChangedContentSaysWhereItDiverged) {
    const fs::path data = DataDir("bot");
    Run({"--start-level", "0:0", "--autoplay", "--seed", "5", "--data-dir", data.string(),
         "--record", "recorded.json"},
        "bot");
    // Stronger swordsmen: the same commands make another battle.
    const fs::path content = dir / "content";
    // The change is made in a copy, as the content folder is shared with other tests. The copy
    // must be recursive because the catalogue lies in a subfolder.
    fs::copy(GAME_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path factions = content / "catalogue" / "factions.json";
    auto catalogue = e2e::ReadJsonFile(factions);
    // The loop variable is a reference, so the values change inside the loaded catalogue: a damage
    // of 10 becomes 30. The file is then written back whole.
    for (auto& damage : catalogue["Factions"][0]["Units"][0]["Damage"]) {
        damage = damage.get<double>() * 3.0;
    }
    e2e::WriteTextFile(factions, catalogue.dump());
    // A replay that leaves its recording ends with exit code 3, unlike 0 for a faithful one and 2
    // for a file that is refused.
    const auto replayed = Run({"--replay", "recorded.json", "--data-dir",
                               DataDir("changed").string(), "--content", content.string()},
                              "changed", 3);
    EXPECT_EQ(replayed["replay"]["same"], false);
    const std::string message = replayed["replay"]["message"];
    // The message has to say that the replay diverged, at which tick, and that the recording was
    // made with other content, so a reader can tell the cause from the place.
    EXPECT_NE(message.find("diverged"), std::string::npos) << message;
    EXPECT_NE(message.find("tick"), std::string::npos) << message;
    EXPECT_NE(message.find("recorded with content"), std::string::npos) << message;
}

TEST_F(ReplayE2E, TheDataFolderKeepsTheLastTenBattles) {
    const fs::path data = DataDir("kept");
    for (int i = 1; i <= 10; ++i) {
        std::string number = std::to_string(i);
        // Pads to six digits: "1" gets five zeros and becomes 000001, "10" gets four and becomes
        // 000010. With equal lengths the order of names is the order of numbers.
        number.insert(0, 6 - number.size(), '0');
        // Stubs are enough for the ten old battles, as only their names are checked here.
        e2e::WriteTextFile(data / ("replay-" + number + ".json"), "{}");
    }
    Run({"--start-level", "0:0", "--autoplay", "--data-dir", data.string()}, "kept");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        // True only when the name starts with the prefix, which leaves out settings.json and
        // whatever else the game stores in the folder.
        if (name.rfind("replay-", 0) == 0) {
            names.push_back(name);
        }
    }
    // A directory iterator gives no fixed order, so the names are sorted before the first and last
    // are looked at.
    std::sort(names.begin(), names.end());
    // Ten stubs and one new battle make eleven. Number 1 must go, leaving 2 to 11.
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "replay-000002.json");
    EXPECT_EQ(names.back(), "replay-000011.json");
    // A stub has no result, so "won" shows that the highest number belongs to the battle just
    // played.
    const auto newest = e2e::ReadJsonFile(data / names.back());
    EXPECT_EQ(newest["result"], "won");
}

// The game is stopped mid-battle (as a kill would: the log stays behind),
// the next start offers the battle, and taking it ends the battle exactly
// as the uninterrupted one.
TEST_F(ReplayE2E, AKilledBattleResumesToTheSameEnd) {
    const fs::path whole = DataDir("whole");
    Run({"--start-level", "0:3", "--autoplay", "--seed", "42", "--data-dir", whole.string()},
        "whole");
    // The comparison uses the replay files the game writes by itself, which hold the end tick and
    // the commands as well as the result.
    const auto uninterrupted = e2e::ReadJsonFile(whole / "replay-000001.json");
    ASSERT_EQ(uninterrupted["result"], "won");
    e2e::WriteTextFile(dir / "resume.json", R"([{"until": "Popup/Resume/Yes", "timeout": 20},
        {"tap": "Popup/Resume/Yes"}, {"until": "Popup/Victory/Continue", "timeout": 120},
        {"quit": true}])");
    // Two different moments of the same battle. The text serves both as the argument and as part
    // of the folder name, so each pass has a new folder and its battle is again number 1.
    for (const char* stopAt : {"6.4", "23.55"}) {
        const fs::path data = DataDir(std::string("killed-") + stopAt);
        Run({"--start-level", "0:3", "--autoplay", "--seed", "42", "--data-dir", data.string(),
             "--max-seconds", stopAt},
            "killed");
        // Without a log there is nothing to offer, and the next run would only wait for a popup
        // that does not come.
        ASSERT_TRUE(fs::exists(data / "battle_log.jsonl")) << stopAt;
        // Neither level, seed nor --autoplay is passed, so all that the battle needs to go on as
        // before must come from the data folder.
        Run({"--data-dir", data.string(), "--script", "resume.json"}, "resumed");
        EXPECT_FALSE(fs::exists(data / "battle_log.jsonl")) << stopAt;
        const auto resumed = e2e::ReadJsonFile(data / "replay-000001.json");
        EXPECT_EQ(resumed["result"], uninterrupted["result"]) << stopAt;
        EXPECT_EQ(resumed["endTick"], uninterrupted["endTick"]) << stopAt;
        EXPECT_EQ(resumed["checksum"], uninterrupted["checksum"]) << stopAt;
        // Covers the commands given before the stop as well as those after it, so a resumed battle
        // cannot reach the same end by another route.
        EXPECT_EQ(resumed["commands"], uninterrupted["commands"]) << stopAt;
    }
}

// Logs that cannot be resumed are dropped with a line saying why, and the
// menu opens without the offer.
TEST_F(ReplayE2E, ALogThatCannotBeResumedIsDiscarded) {
    const fs::path data = DataDir("stale");
    Run({"--start-level", "0:0", "--autoplay", "--data-dir", data.string(), "--max-seconds", "5"},
        "stale");
    // Reads the file character by character with line breaks kept. A missing file gives an empty
    // string, which the assertion below catches.
    const std::string log = [&] {
        std::ifstream in(data / "battle_log.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_FALSE(log.empty());
    std::string otherContent = log;
    // The searched text is 15 characters long, so the sum is the position of the first character
    // of the hash. This relies on the log spelling the key without spaces.
    const std::size_t hash = otherContent.find("\"contentHash\":\"") + 15;
    otherContent.replace(hash, 4, "0000");
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    // The first log breaks off in the middle of a key. The second is a real log in which only four
    // characters of the hash differ, so nothing else can be the reason for dropping it.
    for (const Case& c : {Case{"damaged", "{\"format\": 1, \"ran\n", "damaged"},
                          Case{"other content", otherContent, "other content"}}) {
        // Each pass puts its own log in place, because the run before it must have deleted the
        // last one.
        e2e::WriteTextFile(data / "battle_log.jsonl", c.text);
        e2e::WriteTextFile(dir / "look.json", R"([{"at": 2}, {"quit": true}])");
        const auto report =
            Run({"--data-dir", data.string(), "--script", "look.json", "--log-level", "warning"},
                "menu");
        EXPECT_EQ(report["scene"], 1) << c.name;
        EXPECT_NE(lastOutput.find(c.line), std::string::npos) << c.name << ": " << lastOutput;
        EXPECT_FALSE(fs::exists(data / "battle_log.jsonl")) << c.name;
    }
}

TEST_F(ReplayE2E, ADamagedReplayIsRefused) {
    // The text is valid JSON, but the list under "random" holds a string. The refusal must
    // therefore come from checking the contents, and it must name the field.
    e2e::WriteTextFile(dir / "damaged.json", R"({"format": 1, "random": ["x"]})");
    // Calls RunGame directly, since the helper asks for a report and reads it, and a refused
    // replay is judged here by exit code and output alone.
    const auto run = e2e::RunGame(
        {"--headless", "--replay", "damaged.json", "--data-dir", DataDir("damaged").string()},
        dir.Path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--replay damaged.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("random"), std::string::npos) << run.output;
}

}  // namespace
