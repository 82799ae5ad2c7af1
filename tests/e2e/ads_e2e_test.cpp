// Ads end to end: the playground's placement boxes show the local ad over
// the game, a script closes it with the close box, and the report tells
// what was shown and paid.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Centres of the playground's first placement box ("levelWon") and of the
// ad's close box, in reference pixels.
constexpr const char* kLevelWonBox = "[255, 980]";
constexpr const char* kCloseBox = "[1820, 100]";

struct AdRun {
    const char* name;
    const char* services;  // the "ads" member of services.json
    bool rewarded;
};

class AdsE2E : public ::testing::TestWithParam<AdRun> {
protected:
    testing_support::TempDir dir;
};

TEST_P(AdsE2E, PlacementBoxShowsTheAdAndTheCloseBoxEndsIt) {
    std::filesystem::create_directories(dir / "data");
    e2e::WriteTextFile(dir / "data" / "services.json",
                       std::string(R"({"ads": )") + GetParam().services + "}");
    e2e::WriteTextFile(dir / "play.json", std::string(R"([
        {"at": 1.0, "tap": )") + kLevelWonBox +
                                              R"(},
        {"wait": 0.5, "screenshot": "ad.png"},
        {"wait": 0.2, "tap": )" + kCloseBox + R"(},
        {"wait": 0.5, "quit": true}])");
    const auto run =
        e2e::RunGame({"--headless", "--scene", "5", "--script", "play.json", "--report",
                      "report.json", "--data-dir", (dir / "data").string()},
                     dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto report = e2e::ReadJsonFile(dir / "report.json");
    ASSERT_TRUE(report.contains("ads")) << run.output;
    EXPECT_EQ(report["ads"]["lastPlacement"], "levelWon");
    if (GetParam().rewarded) {
        EXPECT_EQ(report["ads"]["lastReward"],
                  nlohmann::json({{"type", 0}, {"index", 0}, {"amount", 50}}));
    } else {
        EXPECT_TRUE(report["ads"]["lastReward"].is_null()) << "closed early, paid nothing";
    }

    const e2e::Image shot(dir / "ad.png");
    ASSERT_EQ(shot.Width(), 1920);
    const e2e::Pixel sky = shot.At(300, 60);
    EXPECT_LT(sky.b, 60) << "the dark ad panel covers the game";
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdsE2E,
    ::testing::Values(AdRun{"WatchedToTheEnd",
                            R"({"completeAtOnce": true, "loadDelaySeconds": 0.2})", true},
                      AdRun{"ClosedEarly", R"({"adSeconds": 30, "loadDelaySeconds": 0.2})", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
