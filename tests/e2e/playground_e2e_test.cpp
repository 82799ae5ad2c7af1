// The program end to end: headless runs with a script, their screenshots and
// report, and how bad flags and scripts are refused.
#include "e2e/game_process.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class GameE2E : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    // Takes the arguments by value so that it can append to them. The data folder sits inside the
    // temporary one, which keeps a run away from the saves and settings of other runs.
    e2e::RunResult Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back((dir / "data").string());
        return e2e::RunGame(args, dir.Path());
    }
};

// "at" counts from the start and "wait" from the step before, so the script quits at about 5.0 +
// 0.5 = 5.5 seconds. At 60 frames a second that makes the 330 frames expected below.
TEST_F(GameE2E, HeadlessScriptTakesScreenshotsAndWritesTheReport) {
    e2e::WriteTextFile(dir / "play.json", R"([
        {"at": 0.5, "screenshot": "start.png"},
        {"at": 5.0, "screenshot": "later.png"},
        {"wait": 0.5, "quit": true}])");
    const auto run =
        Run({"--headless", "--scene", "5", "--script", "play.json", "--report", "report.json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto report = e2e::ReadJsonFile(dir / "report.json");
    // A missing or broken report parses to a discarded value, which is not an object, so the test
    // stops here before any lookup.
    ASSERT_TRUE(report.is_object()) << run.output;
    EXPECT_EQ(report["scene"], 5);
    EXPECT_GE(report["frames"].get<int>(), 330);

    const e2e::Image shot(dir / "later.png");
    // No --size is given, so this is the default size. The pixel positions below hold only for it,
    // and At() does not check its range, hence ASSERT.
    ASSERT_EQ(shot.Width(), 1920);
    ASSERT_EQ(shot.Height(), 1080);
    // The colour checks use loose bounds and compare channels, so small changes in the art do not
    // break them.
    const e2e::Pixel sky = shot.At(300, 60);
    EXPECT_GT(sky.b, 180) << "blue sky at the top";
    EXPECT_GT(sky.b, sky.r);
    const e2e::Pixel lane = shot.At(960, 695);
    EXPECT_GT(lane.r, lane.b) << "an earthen lane in the field";
    EXPECT_GT(lane.r, 150);
    // The goal is drawn in translucent gold on the right, over the middle lane.
    const e2e::Pixel goal = shot.At(1700, 820);
    EXPECT_GT(goal.r, 180);
    EXPECT_GT(goal.g, 150);
}

// A step with both "until" and "tap" waits for the element and then taps it. Waiting for a
// PlaygroundMenu button after each Close shows that the gallery has gone before the next step.
TEST_F(GameE2E, ThePlaygroundOpensAndClosesTheSoundAndEffectsGalleries) {
    e2e::WriteTextFile(dir / "play.json", R"([
        {"at": 0.5, "tap": "PlaygroundMenu/Sounds"},
        {"until": "SoundGallery/Battle/Explosion", "tap": "SoundGallery/Battle/Explosion"},
        {"wait": 0.1, "tap": "SoundGallery/Interface/Star"},
        {"wait": 0.3, "screenshot": "sounds.png"},
        {"wait": 0.1, "tap": "SoundGallery/Close"},
        {"until": "PlaygroundMenu/Effects", "tap": "PlaygroundMenu/Effects"},
        {"until": "EffectsGallery/Toast", "tap": "EffectsGallery/Toast"},
        {"wait": 0.1, "tap": "EffectsGallery/Pause"},
        {"wait": 0.3, "screenshot": "effects.png"},
        {"wait": 0.1, "tap": "EffectsGallery/Close"},
        {"until": "PlaygroundMenu/Sounds", "screenshot": "back.png"},
        {"wait": 0.1, "quit": true}])");
    const auto run = Run({"--headless", "--scene", "5", "--script", "play.json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* gallery : {"sounds.png", "effects.png"}) {
        const e2e::Image shot(dir / gallery);
        // This point is 15 pixels above the bottom edge and the banner's is 40 below the top, so
        // together they show that the gallery reaches across the height of the screen.
        const e2e::Pixel backdrop = shot.At(960, 1065);
        EXPECT_LT(backdrop.g, 70) << gallery << ": the dark backdrop covers the playground";
        const e2e::Pixel banner = shot.At(960, 40);
        EXPECT_GT(banner.r, 150) << gallery << ": the title banner";
        EXPECT_LT(banner.b, 80) << gallery;
    }
    // Closed again: the field and its sky are back.
    const e2e::Image back(dir / "back.png");
    // The same point and bound as the sky check in the first test.
    EXPECT_GT(back.At(300, 60).b, 180);
}

TEST_F(GameE2E, MaxSecondsEndsAHeadlessRun) {
    const auto run = Run({"--headless", "--max-seconds", "1", "--report", "r.json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // One second gives exactly 60 frames. An exact count can be expected only because headless
    // time does not depend on the speed of the machine.
    EXPECT_EQ(e2e::ReadJsonFile(dir / "r.json")["frames"], 60);
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* script;  // written to bad.json when not null
    const char* message;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from GameE2E.
class GameRefuses : public GameE2E, public ::testing::WithParamInterface<Refusal> {};

TEST_P(GameRefuses, WithUsageOrTheProblemAndExitCodeTwo) {
    // The script goes into the folder the game runs in, where the plain name bad.json finds it.
    // MissingScript leaves it null and names a file that is never written.
    if (GetParam().script != nullptr) {
        e2e::WriteTextFile(dir / "bad.json", GetParam().script);
    }
    const auto run = Run(GetParam().args);
    // Exit code 2 means the run was refused, unlike the 1 for a step that fails while the script
    // is playing.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

// Script steps are numbered from 1 in messages. In BadScriptStep the first step is valid, so the
// tap with a bare 3 is reported as step 2.
INSTANTIATE_TEST_SUITE_P(
    E2E, GameRefuses,
    ::testing::Values(Refusal{"UnknownFlag", {"--frobnicate"}, nullptr, "usage: game"},
                      Refusal{"BadSize", {"--size", "tiny"}, nullptr, "--size tiny"},
                      Refusal{"MissingScript",
                              {"--headless", "--script", "missing.json"},
                              nullptr,
                              "missing.json: cannot read the script"},
                      Refusal{"BadScriptStep",
                              {"--headless", "--script", "bad.json"},
                              R"([{"at": 1, "quit": true}, {"tap": 3}])",
                              "bad.json: step 2: \"tap\" needs [x, y] or an element path"},
                      Refusal{"BattleWithoutALevel",
                              {"--headless", "--scene", "2"},
                              nullptr,
                              "--scene 2 is the battle and needs its level"},
                      Refusal{"MissingContent",
                              {"--headless", "--content", "nowhere"},
                              nullptr,
                              "no game content (a folder with catalogue/) in nowhere"}),
    testing_support::CaseName());

// A screenshot that does not reach the disk fails its step and the run, and
// is not logged as taken.
TEST_F(GameE2E, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // On Linux /dev/full can be opened but fails each write as if the disk were full, so the error
    // appears while saving and not while opening.
    e2e::WriteTextFile(dir / "play.json", R"([
        {"at": 0.5, "screenshot": "/dev/full"},
        {"wait": 0.5, "quit": true}])");
    const auto run = Run({"--headless", "--scene", "5", "--script", "play.json"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("play.json: step 1: cannot save '/dev/full'"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Screenshot /dev/full"), std::string::npos) << run.output;
}

}  // namespace
