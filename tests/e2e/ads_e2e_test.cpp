// Ads end to end: the playground's placement buttons show the local ad over
// the game, a script waits for the ad's close button and presses it by
// name, and the report tells what was shown and paid.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct AdRun {
    const char* name;
    const char* services;  // the "ads" member of the services file
    bool rewarded;
};

class AdsE2E : public ::testing::TestWithParam<AdRun> {
protected:
    testing_support::TempDir dir;
};

TEST_P(AdsE2E, PlacementButtonShowsTheAdAndTheCloseButtonEndsIt) {
    std::filesystem::create_directories(dir / "data");
    e2e::WriteTextFile(dir / "services.json",
                       std::string(R"({"ads": )") + GetParam().services + "}");
    e2e::WriteTextFile(dir / "play.json", R"([
        {"at": 1.0, "tap": "AdButtons/levelWon"},
        {"until": "AdOverlay/Close", "screenshot": "ad.png"},
        {"wait": 0.2, "tap": "AdOverlay/Close"},
        {"wait": 0.5, "screenshot": "after.png"},
        {"wait": 0.1, "quit": true}])");
    const auto run = e2e::RunGame(
        {"--headless", "--scene", "5", "--script", "play.json", "--report", "report.json",
         "--data-dir", (dir / "data").string(), "--services", "services.json"},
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
    const e2e::Pixel dark = shot.At(300, 160);
    EXPECT_LT(dark.b, 60) << "the dark ad panel covers the game";
    const e2e::Image after(dir / "after.png");
    const e2e::Pixel sky = after.At(300, 160);
    EXPECT_GT(sky.b, 180) << "the game's sky shows again once the ad is closed";
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdsE2E,
    ::testing::Values(AdRun{"WatchedToTheEnd",
                            R"({"completeAtOnce": true, "loadDelaySeconds": 0.2})", true},
                      AdRun{"ClosedEarly", R"({"adSeconds": 30, "loadDelaySeconds": 0.2})", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The real program's first start-up: once the ad network is up, a player who
// never answered is opted in to analytics, and one who refused stays out.
namespace {

TEST(AnalyticsConsentE2E, TheFirstAdStartUpOptsInOnlyAPlayerWhoNeverAnswered) {
    struct Case {
        const char* settings;  // settings.json before the run, or null for none
        int expected;
    };
    for (const Case& c : {Case{nullptr, 1}, Case{R"({"AnalyticsEnabled":0})", 0}}) {
        SCOPED_TRACE(c.settings != nullptr ? c.settings : "no settings");
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir / "data");
        if (c.settings != nullptr) {
            e2e::WriteTextFile(dir / "data" / "settings.json", c.settings);
        }
        const auto run = e2e::RunGame(
            {"--headless", "--max-seconds", "3", "--data-dir", (dir / "data").string()},
            dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto settings = e2e::ReadJsonFile(dir / "data" / "settings.json");
        EXPECT_EQ(settings.value("AnalyticsEnabled", -1), c.expected) << settings.dump();
    }
}

}  // namespace
