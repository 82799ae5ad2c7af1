// The ad manager around the ad: starting the network, first consent, time
// and audio while an ad shows, requests after close and failures, early
// closes, the save after every earned ad, and the run report.
#include "monetisation/ad_manager.h"

#include "analytics/analytics_manager.h"
#include "core/constants.h"
#include "monetisation/ad_fixture.h"
#include "monetisation/ad_report.h"
#include "platform/app/run_report.h"

#include <gtest/gtest.h>

namespace {

using engine::AdNetwork;

// The three steps inside StartAds are enough here because the fixture sets the load delay to zero.
// The network's own pausing is expected to be off, so the frozen time that TimeAroundAnAd checks
// has to come from the manager.
TEST_F(AdFixture, StartsTheNetworkWithTheDeploymentAndLoadsAnAd) {
    StartAds();
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_FALSE(network->PausesGameWhileShowing());
    EXPECT_TRUE(network->PrivacyConfiguration().showPrivacyDialog);
    EXPECT_EQ(network->PrivacyConfiguration().userAgreementUrl, "https://example.com/terms");
    EXPECT_EQ(network->PrivacyConfiguration().privacyPolicyUrl, "https://example.com/privacy");
    EXPECT_TRUE(network->IsRewardedAdReady());
}

// One step after the second manager is added, its whole entity must be gone, not just the
// component, so the lookup by name has to return null. Instance must still be the pointer taken
// before the duplicate existed.
TEST_F(AdFixture, LaterDuplicateRemovesItselfAndKeepsTheFirst) {
    StartAds();
    AdManager* first = AdManager::Instance;
    engine::Entity* duplicate = World().CreateEntity("AdManager (2)");
    duplicate->AddComponent<AdManager>();
    Step();
    EXPECT_EQ(AdManager::Instance, first);
    EXPECT_EQ(World().FindEntity("AdManager (2)"), nullptr);
}

TEST_F(AdFixture, FailedInitialisationRequestsNothingAndEveryShowFails) {
    // Both the failure setting and the log capture must be in place before StartAds, since
    // initialisation runs during its steps.
    SetAdSettings([](engine::AdNetworkSettings& s) { s.failInitialisation = true; });
    engine::LogCapture log;
    StartAds();
    EXPECT_TRUE(log.Contains("Ad Manager: the ad network failed to initialise"));
    EXPECT_EQ(network->State(), AdNetwork::AdState::Empty);
    // With a failed start the manager must not write the consent key either, so the choice stays
    // undecided for a later run.
    EXPECT_FALSE(settings->HasKey(Constants::AnalyticsEnabled));

    // WatchAd finds no ad ready, steps twice, calls ShowRewardedAds and returns false because
    // nothing is showing. Two attempts must give two failure events, so the count is 2 rather than
    // 1.
    EXPECT_FALSE(WatchAd(AdManager::PlacementLevelWon));
    EXPECT_FALSE(WatchAd(AdManager::PlacementLevelWon));
    EXPECT_EQ(showFailures, 2);
    EXPECT_TRUE(rewards.empty());
}

struct ConsentCase {
    const char* name;
    int stored;  // -1: no key
    bool analyticsManager;
    int expected;
    // Compared only when analyticsManager is true; the "Undecided" case carries false here as a
    // filler.
    bool collecting;  // with the analytics manager
};

class FirstConsent : public AdFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(FirstConsent, OptsInOnlyWhenTheKeyDoesNotExist) {
    const ConsentCase& c = GetParam();
    // The stored choice and the analytics manager go in before StartAds, because the ad manager
    // decides about consent while it starts.
    if (c.stored >= 0) {
        settings->SetInt(Constants::AnalyticsEnabled, c.stored);
    }
    if (c.analyticsManager) {
        managers->AddComponent<AnalyticsManager>();
    }
    StartAds();
    // The fallback of -1 keeps a missing key apart from a stored refusal: "Refused" must read back
    // 0, while "Undecided" must have gone from no key to 1.
    EXPECT_EQ(settings->GetInt(Constants::AnalyticsEnabled, -1), c.expected);
    if (c.analyticsManager) {
        EXPECT_EQ(engine::LocalAnalyticsService::Of(World()).IsCollecting(), c.collecting);
    }
}

INSTANTIATE_TEST_SUITE_P(AdManager, FirstConsent,
                         ::testing::Values(ConsentCase{"Undecided", -1, false, 1, false},
                                           ConsentCase{"UndecidedWithManager", -1, true, 1, true},
                                           ConsentCase{"Refused", 0, true, 0, false},
                                           ConsentCase{"Consented", 1, true, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SceneCase {
    const char* name;
    int scene;
    // Expected 0 for scene 2 alone: closing an ad there leaves time stopped, while scenes 1, 3 and
    // 4 go back to 1.
    float timeScaleAfterClose;
};

class TimeAroundAnAd : public AdFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(TimeAroundAnAd, FrozenWhileShowingAndRestoredByTheSceneRule) {
    for (int i = 1; i <= 4; ++i) {
        // The scenes have empty loaders, so the active index is the one thing that differs between
        // the cases.
        World().Scenes().Register(i, "Scene" + std::to_string(i), [](engine::World&) {});
    }
    // Requested before StartAds, whose steps carry the load out; the assertion after it makes sure
    // the rule is tested in the intended scene.
    World().Scenes().LoadScene(GetParam().scene);
    StartAds();
    ASSERT_EQ(World().Scenes().ActiveSceneIndex(), GetParam().scene);
    // Set after StartAds, so the ad already loaded is the one shown. SetAdSettings takes a plain
    // function pointer, which is why these lambdas capture nothing.
    SetAdSettings([](engine::AdNetworkSettings& s) { s.completeAtOnce = false; });

    ads->ShowRewardedAds(AdManager::PlacementFreeCoinsMenu);
    Step();
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(audio->Paused());
    RunSeconds(1.0);
    network->CloseAd();
    Step();
    EXPECT_EQ(World().GetTime().TimeScale(), GetParam().timeScaleAfterClose);
    EXPECT_FALSE(audio->Paused());
}

INSTANTIATE_TEST_SUITE_P(AdManager, TimeAroundAnAd,
                         ::testing::Values(SceneCase{"MainMenu", 1, 1.0f},
                                           SceneCase{"Battle", 2, 0.0f},
                                           SceneCase{"Tutorial", 3, 1.0f},
                                           SceneCase{"Creative", 4, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFixture, ClosingEarlyPaysNothingAndSavesNothing) {
    StartAds();
    SetAdSettings([](engine::AdNetworkSettings& s) {
        s.completeAtOnce = false;
        // The ad needs 5 seconds and is closed after 4. The 3 seconds that follow run past the 5
        // second mark, so a reward paid late by a timer still running would be caught.
        s.adSeconds = 5.0f;
    });
    // A creative level would pay 50 coins for a finished ad, so an unchanged balance shows that
    // the early close withheld it.
    game->SelectCreativeLevel();
    const int coins = game->RegularCurrencyAmount();
    const int saves = backend.Requests();
    ads->ShowRewardedAds(AdManager::PlacementLevelWon);
    RunSeconds(4.0);
    network->CloseAd();
    RunSeconds(3.0);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(game->RegularCurrencyAmount(), coins);
    EXPECT_EQ(backend.Requests(), saves);
    EXPECT_EQ(World().GetTime().TimeScale(), 1.0f) << "time comes back as for any close";
}

TEST_F(AdFixture, NoLoadedAdRaisesShowFailedAndRequestsOne) {
    // A one second delay outlasts the three steps of StartAds, so the first show comes while the
    // ad is still loading.
    SetAdSettings([](engine::AdNetworkSettings& s) { s.loadDelaySeconds = 1.0f; });
    StartAds();
    ads->ShowRewardedAds(AdManager::PlacementLevelWon);
    EXPECT_EQ(showFailures, 1);
    EXPECT_EQ(ads->CurrentPlacement(), "");

    // Covers the one second load, so WatchAd finds an ad ready. Closing that ad starts another one
    // second load, and the show right after it fails in the Loading state.
    RunSeconds(1.5);
    ASSERT_TRUE(WatchAd(AdManager::PlacementStarReward));
    ASSERT_EQ(network->State(), AdNetwork::AdState::Loading) << "closing asks for the next ad";
    ads->ShowRewardedAds(AdManager::PlacementLevelWon);
    EXPECT_EQ(showFailures, 2);
    EXPECT_EQ(ads->CurrentPlacement(), AdManager::PlacementStarReward)
        << "only an ad actually shown changes the placement";
    EXPECT_TRUE(rewards.empty()) << "nothing was prepared for the star reward";
}

TEST_F(AdFixture, FailedShowAsksForAnAdEvenWhenNoneWasLoading) {
    // With Never, the load made at start ends without an ad and nothing is left in progress.
    // Switching to Always does not load by itself, so the ad that is ready two steps after the
    // failed show must come from a request made by that show.
    SetAdSettings(
        [](engine::AdNetworkSettings& s) { s.fill = engine::AdNetworkSettings::Fill::Never; });
    StartAds();
    ASSERT_EQ(network->State(), AdNetwork::AdState::Empty) << "the first load found no ad";
    SetAdSettings(
        [](engine::AdNetworkSettings& s) { s.fill = engine::AdNetworkSettings::Fill::Always; });
    ads->ShowRewardedAds(AdManager::PlacementLevelWon);
    EXPECT_EQ(showFailures, 1);
    Step(2);
    EXPECT_TRUE(network->IsRewardedAdReady());
}

TEST_F(AdFixture, AdThatFailsToOpenRaisesShowFailedAndRequestsAgain) {
    StartAds();
    // Changed after the first ad has loaded: the manager sees a ready ad and tries to show it. The
    // failure is reported on the next step, and the step after that loads the replacement, as the
    // load delay is zero.
    SetAdSettings(
        [](engine::AdNetworkSettings& s) { s.fill = engine::AdNetworkSettings::Fill::FailToOpen; });
    ads->ShowRewardedAds(AdManager::PlacementDailyReward);
    EXPECT_EQ(showFailures, 0) << "the failure comes from the network";
    Step();
    EXPECT_EQ(showFailures, 1);
    Step();
    EXPECT_TRUE(network->IsRewardedAdReady());
    EXPECT_TRUE(rewards.empty());
}

TEST_F(AdFixture, EarnedAdWithAnUnknownPlacementStillSaves) {
    StartAds();
    const int saves = backend.Requests();
    ASSERT_TRUE(WatchAd("somewhereElse"));
    EXPECT_TRUE(rewards.empty());
    // Exactly one more save request: the save follows from the ad being earned, not from a reward
    // having been paid.
    EXPECT_EQ(backend.Requests(), saves + 1);
}

TEST_F(AdFixture, ReportShowsTheLastPlacementAndReward) {
    engine::RunReport report;
    // Registered before an ad manager exists, so the first build also covers the case with no
    // manager, where both fields are null.
    RegisterAdReport(report);
    EXPECT_EQ(report.Build()["ads"].dump(), R"({"lastPlacement":null,"lastReward":null})");
    StartAds();
    // Makes the reward predictable: a creative level pays the minimum of 50 as currency with index
    // 0, which is what the report has to print.
    game->SelectCreativeLevel();
    ASSERT_TRUE(WatchAd(AdManager::PlacementLevelWon));
    EXPECT_EQ(report.Build()["ads"].dump(),
              R"({"lastPlacement":"levelWon","lastReward":{"type":0,"index":0,"amount":50}})");
    // An unknown placement pays nothing, so the report must move to the new placement while
    // keeping the reward of the earlier ad.
    ASSERT_TRUE(WatchAd("somewhereElse"));
    EXPECT_EQ(report.Build()["ads"].dump(),
              R"({"lastPlacement":"somewhereElse","lastReward":{"type":0,"index":0,"amount":50}})");
}

}  // namespace
