// The tutorial in the real program: a fresh data folder boots into it, a
// player who taps what each panel asks wins it and lands in the main menu,
// one who skips at the second panel lands there too, and either way the
// next start skips it; a run that ends half-way meets it again, and the
// settings replay it from its first step without undoing the completion.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::json;

class TutorialE2E : public ::testing::Test {
protected:
    Json Play(const Json& steps, const std::vector<std::string>& extra = {}) {
        e2e::WriteTextFile(dir / "play.json", steps.dump(1));
        std::vector<std::string> args = {"--headless", "--data-dir", "data",       "--script",
                                         "play.json",  "--report",   "report.json"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = e2e::RunGame(args, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        output = run.output;
        return e2e::ReadJsonFile(dir / "report.json");
    }

    // A start with nobody playing: where does the game boot into?
    Json Boot() {
        const auto run = e2e::RunGame(
            {"--headless", "--max-seconds", "1", "--data-dir", "data", "--report", "report.json"},
            dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return e2e::ReadJsonFile(dir / "report.json");
    }

    // Waits for path (a tap's effect shows a frame later), then taps it.
    static void Tap(Json& steps, const std::string& path, double timeout = 30.0) {
        steps.push_back({{"wait", 0.2}});
        steps.push_back({{"until", path}, {"timeout", timeout}});
        steps.push_back({{"tap", path}});
    }

    testing_support::TempDir dir;
    std::string output;
};

// What each panel asks for, in order: its next button or the element it
// points at.
const std::vector<std::string> kEveryStep = {
    "Tutorial/Next", "HUD/UnitButton/0", "Lanes/Lane/1",     "Tutorial/Next", "HUD/UnitButton/0",
    "Tutorial/Next", "HUD/UnitButton/1", "HUD/ItemButton/0", "Lanes/Lane/2",
};

TEST_F(TutorialE2E, AFreshStartIsTaughtToWinAndLandsInTheMainMenuForGood) {
    Json steps = Json::array();
    for (const std::string& path : kEveryStep) {
        // The buttons can be tapped any time; they count once the panel shows.
        steps.push_back({{"wait", 0.2}});
        steps.push_back({{"until", "Tutorial/Next"}, {"timeout", 30}});
        Tap(steps, path);
    }
    // The battle runs until a soldier is across.
    steps.push_back({{"until", "Tutorial/Finished/Continue"}, {"timeout", 120}});
    steps.push_back({{"wait", 2.0}, {"screenshot", "finished.png"}});
    steps.push_back({{"tap", "Tutorial/Finished/Continue"}});
    steps.push_back({{"wait", 1.0}, {"quit", true}});
    Json report = Play(steps);
    EXPECT_EQ(report["scene"], 1) << output;
    EXPECT_EQ(report["tutorialCompleted"], 1);
    EXPECT_EQ(report["tutorialStep"], nullptr);
    EXPECT_EQ(report["menuScreen"], "start");
    e2e::Image finished(dir / "finished.png");
    EXPECT_EQ(finished.Width(), 1920);

    report = Boot();
    EXPECT_EQ(report["scene"], 1);
    EXPECT_EQ(report["tutorialCompleted"], 1);
}

TEST_F(TutorialE2E, SkippingAtTheSecondPanelEndsItForGood) {
    Json steps = Json::array();
    Tap(steps, "Tutorial/Next");
    Tap(steps, "Tutorial/Skip");
    steps.push_back({{"wait", 1.0}, {"quit", true}});
    Json report = Play(steps);
    EXPECT_EQ(report["scene"], 1) << output;
    EXPECT_EQ(report["tutorialCompleted"], 1);

    report = Boot();
    EXPECT_EQ(report["scene"], 1);
}

TEST_F(TutorialE2E, ARunEndedHalfWayMeetsTheTutorialAgainFromTheStart) {
    Json steps = Json::array();
    for (std::size_t i = 0; i < 3; ++i) {
        steps.push_back({{"wait", 0.2}});
        steps.push_back({{"until", "Tutorial/Next"}, {"timeout", 30}});
        Tap(steps, kEveryStep[i]);
    }
    steps.push_back({{"wait", 0.5}, {"quit", true}});
    Json report = Play(steps);
    EXPECT_EQ(report["scene"], 3) << output;
    EXPECT_EQ(report["tutorialStep"], 3);
    EXPECT_EQ(report["tutorialCompleted"], 0);

    report = Boot();
    EXPECT_EQ(report["scene"], 3);
    EXPECT_EQ(report["tutorialStep"], 0);
}

TEST_F(TutorialE2E, TheSettingsReplayItFromTheFirstStepAndItStaysCompleted) {
    Json steps = Json::array();
    Tap(steps, "Tutorial/Skip");
    Tap(steps, "Popup/PreRegister/Close");
    Tap(steps, "Menu/Settings");
    Tap(steps, "Popup/Settings/Tutorial");
    steps.push_back({{"wait", 0.2}});
    steps.push_back({{"until", "Tutorial/Next"}, {"timeout", 30}});
    steps.push_back({{"quit", true}});
    const Json report = Play(steps);
    EXPECT_EQ(report["scene"], 3) << output;
    EXPECT_EQ(report["tutorialStep"], 0);
    EXPECT_EQ(report["tutorialCompleted"], 1);
}

}  // namespace
