// The stored progress in the real program when loading goes wrong: a failed
// open at start-up, even before a battle started from the command line,
// keeps the stored save untouched, copies it to quarantine and waits at the
// load-failed popup; Retry then plays on the real progress. Test hooks in a
// player's data folder change nothing.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The two raw strings join into one JSON text. The tests lean on its amounts: 5000 coins must
// survive a failed load and grow after a win.
constexpr const char* kProgress =
    R"({"TotalPlaytime":300.0,"SpecialCurrencyAmount":77,"RegularCurrencyAmount":5000,)"
    R"("Factions":{"0":{"Levels":{"0":{"StarsCollected":1}},"Units":{}}}})";

class SaveSafetyE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // The save goes in through the save tool, so the game finds it in its own storage form. A
        // fatal failure in SetUp keeps the test body from running on an empty folder.
        e2e::WriteTextFile(dir / "save.json", kProgress);
        const auto put = Savetool({"put", "data", "save.json"});
        ASSERT_EQ(put.exitCode, 0) << put.output;
        // Only the first open fails. The later one that Retry asks for can then succeed, which the
        // second test depends on.
        e2e::WriteTextFile(dir / "services.json",
                           R"({"savedGames": {"mode": "fail-once", "operations": ["open"]}})");
    }

    e2e::RunResult Savetool(const std::vector<std::string>& args) {
        return e2e::RunProgram(SAVETOOL_BINARY, args, dir.Path());
    }
    // Returns the tool's output as it is, without checking the exit code, so two calls can be
    // compared as text.
    std::string Stored() { return Savetool({"get", "data"}).output; }

    testing_support::TempDir dir;
};

TEST_F(SaveSafetyE2E, AFailedOpenBeforeABattleKeepsTheStoredSaveAndWaitsForThePlayer) {
    const std::string before = Stored();
    // No script answers the popup, so the run waits there until the 20-second limit ends it.
    const auto run = e2e::RunGame(
        {"--headless", "--start-level", "0:0", "--autoplay", "--max-seconds", "20", "--data-dir",
         "data", "--services", "services.json", "--report", "report.json"},
        dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = e2e::ReadJsonFile(dir / "report.json");
    // The run was told to start a battle, but it must still be in scene 0 because the save has not
    // been read.
    EXPECT_EQ(report["scene"], 0) << "no battle before a good read";
    EXPECT_EQ(report["loaded"], false);
    ASSERT_EQ(report["quarantined"].size(), 1u) << report.dump();
    EXPECT_EQ(Stored(), before) << "5000 coins and 77 crystals are still there";
    EXPECT_NE(run.output.find("waiting for retry or start fresh"), std::string::npos);
}

TEST_F(SaveSafetyE2E, RetryLoadsTheRealProgressAndTheWinIsStoredOnTopOfIt) {
    // The picture is taken once the Retry button is there and before it is tapped, so it shows the
    // popup. Retry then leads on to the battle asked for on the command line.
    e2e::WriteTextFile(dir / "play.json", R"([
        {"until": "Popup/LoadFailed/Retry", "screenshot": "popup.png"},
        {"wait": 0.3, "tap": "Popup/LoadFailed/Retry"},
        {"until": "Popup/Victory/Continue", "timeout": 150},
        {"wait": 0.5, "quit": true}])");
    const auto run = e2e::RunGame(
        {"--headless", "--start-level", "0:0", "--autoplay", "--seed", "1", "--data-dir", "data",
         "--services", "services.json", "--script", "play.json", "--report", "report.json"},
        dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = e2e::ReadJsonFile(dir / "report.json");
    EXPECT_EQ(report["loaded"], true) << run.output;
    EXPECT_EQ(report["battle"]["result"], "won");
    // More than 5000 means that the reward was added to the stored coins and not to a new, empty
    // progress.
    EXPECT_GT(report["regularCurrency"].get<int>(), 5000);
    const std::string stored = Stored();
    // The amount in the report is also looked for in the stored text. A win that was only held in
    // memory would pass the check above and fail here.
    EXPECT_NE(stored.find("\"RegularCurrencyAmount\":" +
                          std::to_string(report["regularCurrency"].get<int>())),
              std::string::npos)
        << stored;

    const e2e::Image shot(dir / "popup.png");
    // The coordinates below belong to a picture 1920 pixels wide, so another size must stop the
    // test before they are read.
    ASSERT_EQ(shot.Width(), 1920);
    const e2e::Pixel retry = shot.At(560, 745);  // left of the caption
    // Comparing two channels tells a green button from a red one without fixing an exact shade.
    EXPECT_GT(retry.g, retry.r) << "the green retry button is shown";
    const e2e::Pixel parchment = shot.At(960, 640);
    EXPECT_GT(parchment.r, 200) << "on the parchment popup";
}

TEST(SaveSafety, TestHooksInAPlayersDataFolderChangeNothing) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    // Were these honoured, an ad closed at once would still pay.
    e2e::WriteTextFile(dir / "data" / "services.json",
                       R"({"ads": {"completeAtOnce": true, "loadDelaySeconds": 0.2}})");
    // The ad is closed 0.2 seconds after its Close button appears, too early to earn a reward
    // unless the hook makes it complete at once.
    e2e::WriteTextFile(dir / "play.json", R"([
        {"at": 1.0, "tap": "AdButtons/levelWon"},
        {"until": "AdOverlay/Close"},
        {"wait": 0.2, "tap": "AdOverlay/Close"},
        {"wait": 0.3, "quit": true}])");
    // The hooks file lies in the data folder but is not named with --services, and that difference
    // is what the test is about.
    const auto run = e2e::RunGame({"--headless", "--scene", "5", "--script", "play.json",
                                   "--report", "report.json", "--data-dir", "data"},
                                  dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto report = e2e::ReadJsonFile(dir / "report.json");
    EXPECT_TRUE(report["ads"]["lastReward"].is_null()) << report.dump();
}

}  // namespace
