// Start-up in the real program: a fresh data folder boots into the tutorial;
// once savetool has stored a document there, the next run boots into the
// main menu with its balances.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Each test runs the real game headless in its own temporary folder and judges it by exit code,
// printed output and the JSON report left there. The first test chains four runs over one data
// folder, so their order matters: a game start on nothing, savetool storing a document, a second
// start that must load it, and savetool reading the store back. The second test drives the sign-in
// window with a script and checks one pixel of its screenshot.
TEST(StartupE2E, AFreshDataFolderEntersTheTutorialAndAStoredSaveTheMainMenu) {
    testing_support::TempDir dir;
    // Both starts share these arguments, so only the stored document can explain a different
    // scene. The relative names land in the temporary folder.
    const std::vector<std::string> args = {"--headless", "--max-seconds", "1", "--data-dir", "data",
                                           "--report",   "report.json"};
    const auto first = e2e::RunGame(args, dir.Path());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    auto report = e2e::ReadJsonFile(dir / "report.json");
    EXPECT_EQ(report["scene"], 3) << first.output;
    EXPECT_EQ(report["loaded"], false);
    EXPECT_EQ(report["tutorialCompleted"], 0);
    // One second in, the battlefield still runs before the first panel.
    EXPECT_EQ(report["tutorialStep"], 0);

    // The document says nothing about the tutorial, yet the second run must report it completed.
    // The single level's 3 stars become the total of 3.
    e2e::WriteTextFile(
        dir / "save.json",
        R"({"TotalPlaytime":300.0,"SpecialCurrencyAmount":35,"RegularCurrencyAmount":1870,)"
        R"("Factions":{"0":{"Levels":{"0":{"StarsCollected":3}},"Units":{}}}})");
    const auto put = e2e::RunSavetool({"put", "data", "save.json"}, dir.Path());
    ASSERT_EQ(put.exitCode, 0) << put.output;

    const auto second = e2e::RunGame(args, dir.Path());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    report = e2e::ReadJsonFile(dir / "report.json");
    EXPECT_EQ(report["scene"], 1) << second.output;
    EXPECT_EQ(report["loaded"], true);
    EXPECT_EQ(report["tutorialCompleted"], 1);
    EXPECT_EQ(report["regularCurrency"], 1870);
    EXPECT_EQ(report["specialCurrency"], 35);
    EXPECT_EQ(report["totalStars"], 3);
    EXPECT_EQ(report["menuScreen"], "start");

    // The balance must still be in the store after the game has run on it. The search text has no
    // space after the colon, so it relies on compact JSON.
    const auto get = e2e::RunSavetool({"get", "data"}, dir.Path());
    ASSERT_EQ(get.exitCode, 0) << get.output;
    EXPECT_NE(get.output.find("\"RegularCurrencyAmount\":1870"), std::string::npos) << get.output;
}

}  // namespace

namespace {

TEST(StartupE2E, AFailedSignInShowsTheWindowAndItsRetryButtonSignsIn) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "data");
    e2e::WriteTextFile(dir / "services.json", R"({"signIn": {"mode": "fail-once"}})");
    // The screenshot is taken before the tap, while the window is still up. No time limit is
    // passed; the script's last step ends the run.
    e2e::WriteTextFile(dir / "play.json", R"([
        {"until": "SignInFailedWindow/Panel/RetryButton", "screenshot": "window.png"},
        {"wait": 0.2, "tap": "SignInFailedWindow/Panel/RetryButton"},
        {"wait": 0.5, "quit": true}])");
    const auto run =
        e2e::RunGame({"--headless", "--data-dir", "data", "--services", "services.json", "--script",
                      "play.json", "--report", "report.json"},
                     dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(e2e::ReadJsonFile(dir / "report.json")["scene"], 3) << run.output;
    EXPECT_NE(run.output.find("Startup: sign-in failed; waiting for retry"), std::string::npos);

    // The pixel position below only holds at this width, hence the assert.
    const e2e::Image shot(dir / "window.png");
    ASSERT_EQ(shot.Width(), 1920);
    const e2e::Pixel button = shot.At(960, 680);  // the green retry button
    EXPECT_GT(button.g, button.r) << "the retry button is shown";
    EXPECT_GT(button.g, 150);
}

}  // namespace
