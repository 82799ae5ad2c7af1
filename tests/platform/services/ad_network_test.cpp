// The local ad network: results arrive on later frames through the main
// thread, loads take their delay, earned comes only from a finished
// countdown on real time, and its own settings file is read safely.
#include "platform/services/ad_network.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/log.h"
#include "platform/storage/data_folder.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AdNetwork;
using engine::AdNetworkSettings;

// What the viewer would have seen, in order.
class RecordingOverlay final : public engine::AdOverlayView {
public:
    // Keeps a reference to the test's own list, which must still exist whenever Show or Hide is
    // called.
    explicit RecordingOverlay(std::vector<std::string>& seen) : _seen(seen) {}
    void Show(std::string_view placement, float seconds) override {
        // The cast drops the fraction, so a 2.0 second ad is recorded as "show:levelWon:2".
        _seen.push_back("show:" + std::string(placement) + ":" + std::to_string(int(seconds)));
    }
    // Keeps just the latest value instead of adding to the list, where the countdown's updates
    // would bury the show and hide entries.
    void SetSecondsLeft(float seconds) override { last = seconds; }
    void Hide() override { _seen.push_back("hide"); }
    // Starts at -1, a value no countdown reaches, so a view that was never updated cannot pass for
    // one that ended at 0.
    float last = -1.0f;

private:
    std::vector<std::string>& _seen;
};

// Installs a network with short times and turns each of its events into one string, so a test can
// compare the whole sequence, order included, with a single list.
class AdNetworkTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    void SetUp() override {
        // The pause test fetches this service from the world and uses it without a null check, so
        // it has to be installed here.
        engine::AudioSystem::Install(World(), std::make_unique<engine::NullAudioBackend>());
        AdNetworkSettings settings;
        // The waits in the tests are chosen around these two values: a load takes 0.5 s and an ad
        // runs for 2 s.
        settings.loadDelaySeconds = 0.5f;
        settings.adSeconds = 2.0f;
        network = &AdNetwork::Install(World(), settings);
        // Each handler below holds its own copy of this lambda; the copies share the fixture's
        // list through this.
        auto record = [this](std::string what) { events.push_back(std::move(what)); };
        // Subscribed before any test calls Initialize, so not even the first result is missed.
        subs.Add(network->OnInitialized.Subscribe([record](bool ok, const std::string& e) {
            record(ok ? "initialised" : "initialisation failed:" + e);
        }));
        subs.Add(network->OnAdLoaded.Subscribe([record] { record("loaded"); }));
        subs.Add(network->OnAdLoadFailed.Subscribe(
            [record](const std::string& e) { record("load failed:" + e); }));
        subs.Add(network->OnAdOpened.Subscribe(
            [record](const std::string& p) { record("opened:" + p); }));
        subs.Add(network->OnAdOpenFailed.Subscribe(
            [record](const std::string& e) { record("open failed:" + e); }));
        subs.Add(network->OnAdClosed.Subscribe(
            [record](const std::string& p) { record("closed:" + p); }));
        subs.Add(network->OnRewardEarned.Subscribe(
            [record](const std::string& p) { record("earned:" + p); }));
    }

    // Initialised with one ad ready, events cleared.
    void Ready() {
        network->Initialize("key");
        // Lets the initialisation finish first, because a load on a network that is not
        // initialised is answered with a failure.
        Step();
        network->LoadRewardedAd();
        // 0.1 s more than the load delay, so the ad is ready whichever frame the delay ends on.
        RunSeconds(0.6);
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its own checks.
        ASSERT_TRUE(network->IsRewardedAdReady());
        events.clear();
    }

    AdNetwork* network = nullptr;
    std::vector<std::string> events;
    // Declared after events, so the subscriptions go before the list their handlers write to.
    engine::SubscriptionSet subs;
};

using Events = std::vector<std::string>;

TEST_F(AdNetworkTest, InitialisationReportsOnALaterFrame) {
    network->Initialize("key");
    EXPECT_TRUE(events.empty()) << "results never arrive inside the call";
    Step();
    EXPECT_EQ(events, Events{"initialised"});
    EXPECT_TRUE(network->IsInitialized());
}

TEST_F(AdNetworkTest, InitialisationFailsWithoutAKeyOrWhenToldTo) {
    network->Initialize("");
    Step();
    EXPECT_EQ(events, Events{"initialisation failed:no app key"});
    EXPECT_FALSE(network->IsInitialized());

    events.clear();
    // After a failed initialisation a load still gets an answer, a failure event, instead of being
    // dropped silently.
    network->LoadRewardedAd();
    Step();
    EXPECT_EQ(events, Events{"load failed:not initialised"});

    // A second network with its own handler; the fixture's handlers belong to the first one, so
    // nothing from this one lands in events.
    AdNetwork& other = AdNetwork::Install(World(), {});
    AdNetworkSettings failing;
    failing.failInitialisation = true;
    other.SetSettings(failing);
    // Starts as true, so the check at the end passes only if the handler ran and reported a
    // failure.
    bool result = true;
    auto sub = other.OnInitialized.Subscribe([&](bool ok, const std::string&) { result = ok; });
    other.Initialize("key");
    Step();
    EXPECT_FALSE(result);
}

TEST_F(AdNetworkTest, LoadIsReadyOnlyAfterItsDelay) {
    network->Initialize("key");
    Step();
    events.clear();
    network->LoadRewardedAd();
    // 0.45 s is just short of the 0.5 s delay; the 0.1 s added further down makes 0.55 s and
    // passes it.
    RunSeconds(0.45);
    EXPECT_FALSE(network->IsRewardedAdReady());
    EXPECT_TRUE(events.empty());
    RunSeconds(0.1);
    EXPECT_TRUE(network->IsRewardedAdReady());
    EXPECT_EQ(events, Events{"loaded"});

    network->LoadRewardedAd();  // one ad at a time: nothing more happens
    RunSeconds(1.0);
    EXPECT_EQ(events, Events{"loaded"});
}

TEST_F(AdNetworkTest, NeverFillingFailsEachLoadAfterTheDelay) {
    // Changes a copy of the current settings, which keeps the 0.5 s delay from SetUp while the
    // fill mode is replaced.
    AdNetworkSettings s = network->Settings();
    s.fill = AdNetworkSettings::Fill::Never;
    network->SetSettings(s);
    network->Initialize("key");
    Step();
    events.clear();
    network->LoadRewardedAd();
    RunSeconds(0.6);
    EXPECT_EQ(events, Events{"load failed:no fill"});
    // A failed load goes back to Empty and not to some error state.
    EXPECT_EQ(network->State(), AdNetwork::AdState::Empty);
}

TEST_F(AdNetworkTest, WatchedToTheEndEarnsThenCloses) {
    Ready();
    network->ShowRewardedAd("levelWon");
    Step();
    EXPECT_EQ(events, Events{"opened:levelWon"});
    // Together with the one step before, this stays under the ad's 2 s, so nothing may be earned
    // yet.
    RunSeconds(1.9);
    EXPECT_EQ(events, Events{"opened:levelWon"}) << "earned before the countdown ran out";
    // 1.9 + 0.15 = 2.05 s, just past the end of the countdown.
    RunSeconds(0.15);
    EXPECT_EQ(events, (Events{"opened:levelWon", "earned:levelWon"}));
    EXPECT_TRUE(network->Showing()) << "the viewer closes the ad";
    // The end of the countdown does not close the ad. This call does, and its event arrives with
    // the next step, after the earned one.
    network->CloseAd();
    Step();
    EXPECT_EQ(events, (Events{"opened:levelWon", "earned:levelWon", "closed:levelWon"}));
    EXPECT_EQ(network->State(), AdNetwork::AdState::Empty);
}

TEST_F(AdNetworkTest, ClosingEarlyNeverEarns) {
    Ready();
    network->ShowRewardedAd("dailyReward");
    // Half of the 2 s ad has been watched when it is closed.
    RunSeconds(1.0);
    network->CloseAd();
    // Far longer than the second that was left, so a countdown still running after the close would
    // be caught.
    RunSeconds(5.0);
    EXPECT_EQ(events, (Events{"opened:dailyReward", "closed:dailyReward"}));
}

TEST_F(AdNetworkTest, CountdownRunsOnRealTimeWhileTheGameIsFrozen) {
    Ready();
    // At scale 0 game time stands still, so a countdown on game time would never reach its end in
    // the 2.1 s below.
    World().GetTime().SetTimeScale(0.0f);
    network->ShowRewardedAd("starReward");
    RunSeconds(2.1);
    EXPECT_EQ(events, (Events{"opened:starReward", "earned:starReward"}));
}

TEST_F(AdNetworkTest, CompleteAtOnceEarnsRightAfterOpening) {
    AdNetworkSettings s = network->Settings();
    // The ad length stays at 2 s, yet one step after showing is enough for both events, opened
    // first.
    s.completeAtOnce = true;
    network->SetSettings(s);
    Ready();
    network->ShowRewardedAd("freeCoinsMenu");
    Step();
    EXPECT_EQ(events, (Events{"opened:freeCoinsMenu", "earned:freeCoinsMenu"}));
}

TEST_F(AdNetworkTest, ShowFailsWithoutAReadyAdAndWhenTheAdCannotOpen) {
    network->Initialize("key");
    Step();
    events.clear();
    network->ShowRewardedAd("levelWon");
    Step();
    EXPECT_EQ(events, Events{"open failed:no ad is ready"});

    AdNetworkSettings s = network->Settings();
    // In this mode the load still succeeds, as Ready requires; the failure comes when the ad is
    // shown.
    s.fill = AdNetworkSettings::Fill::FailToOpen;
    network->SetSettings(s);
    Ready();
    network->ShowRewardedAd("levelWon");
    Step();
    EXPECT_EQ(events, Events{"open failed:the ad could not open"});
    EXPECT_FALSE(network->IsRewardedAdReady()) << "a failed ad is spent";
}

TEST_F(AdNetworkTest, OwnPauseFreezesAndRestoresTimeAndAudioUnlessSwitchedOff) {
    auto& audio = *World().GetService<engine::AudioSystem>();
    Ready();
    // A scale other than 1, so that restoring the earlier value can be told from resetting to
    // normal speed.
    World().GetTime().SetTimeScale(0.5f);
    network->ShowRewardedAd("levelWon");
    Step();
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(audio.Paused());
    network->CloseAd();
    Step();
    EXPECT_EQ(World().GetTime().TimeScale(), 0.5f);
    EXPECT_FALSE(audio.Paused());

    // With the switch off, showing an ad must leave the scale at 0.5 and the audio playing.
    network->SetPauseGameWhileShowing(false);
    // The first ad is used up, so another has to be loaded before the second show.
    network->LoadRewardedAd();
    RunSeconds(0.6);
    network->ShowRewardedAd("levelWon");
    Step();
    EXPECT_EQ(World().GetTime().TimeScale(), 0.5f);
    EXPECT_FALSE(audio.Paused());
}

TEST_F(AdNetworkTest, OverlayFollowsTheAd) {
    std::vector<std::string> seen;
    auto overlay = std::make_unique<RecordingOverlay>(seen);
    // Taken before the move, which leaves overlay null. From then on the network owns the view,
    // and this pointer is good only while the network keeps it.
    RecordingOverlay* view = overlay.get();
    network->SetOverlay(std::move(overlay));
    Ready();
    network->ShowRewardedAd("levelWon");
    RunSeconds(1.0);
    // 2 s less 1 s watched leaves 1; the tolerance allows for a frame more or less.
    EXPECT_NEAR(view->last, 1.0f, 0.02f);
    RunSeconds(1.1);
    // 2.1 s have passed in all, and the value stops at exactly 0 instead of going on to -0.1.
    EXPECT_EQ(view->last, 0.0f);
    network->CloseAd();
    // Checked without a step in between: the overlay is hidden inside CloseAd itself, while the
    // closed event waits for a later frame.
    EXPECT_EQ(seen, (Events{"show:levelWon:2", "hide"}));
    network->CloseAd();  // nothing shows: nothing happens
    Step();
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AdNetworkTest, PrivacyLinksMustBeWebPages) {
    engine::LogCapture log;
    // Each link is judged by itself: the https one is kept, and the one with a javascript scheme
    // is replaced by an empty string and logged.
    network->SetPrivacyConfiguration({true, "https://example.com/terms", "javascript:alert(1)"});
    EXPECT_EQ(network->PrivacyConfiguration().userAgreementUrl, "https://example.com/terms");
    EXPECT_EQ(network->PrivacyConfiguration().privacyPolicyUrl, "");
    EXPECT_TRUE(log.Contains("privacy policy link dropped"));
}

// The content of one settings file, the three values that must be read from it and whether reading
// it must log something.
struct SettingsCase {
    const char* name;
    std::string file;  // services.json; empty: no file
    AdNetworkSettings::Fill fill;
    bool completeAtOnce;
    float loadDelaySeconds;
    bool warns;
};

// Does not use the ad network fixture, since reading settings takes a data folder and no installed
// network.
class AdNetworkSettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdNetworkSettingsFile, ReadsTheAdsMemberAndKeepsDefaultsForBadValues) {
    const SettingsCase& c = GetParam();
    testing_support::TestWorld world;
    auto folder = engine::DataFolder::Open(world.DataDir());
    ASSERT_TRUE(folder.folder);
    // Skips the write for NoFile, so that case meets a missing file and not one with nothing in
    // it.
    if (!c.file.empty()) {
        ASSERT_TRUE(folder.folder->Write(AdNetwork::kServicesFile, c.file).ok);
    }
    // Starts after the folder is opened and written, so the lines it holds come from reading the
    // settings.
    engine::LogCapture log;
    const AdNetworkSettings s = engine::ReadAdNetworkSettings(*folder.folder);
    EXPECT_EQ(s.fill, c.fill);
    EXPECT_EQ(s.completeAtOnce, c.completeAtOnce);
    EXPECT_EQ(s.loadDelaySeconds, c.loadDelaySeconds);
    // Any log line counts as a warning, so a missing file, or one with settings for other services
    // only, must be read without a word.
    EXPECT_EQ(!log.Lines().empty(), c.warns);
}

using Fill = AdNetworkSettings::Fill;
// The bad values fall back to the defaults Always, false and 0.5. A delay of 0 is valid and kept,
// as AllSet shows, while -1 is refused and gives 0.5 with a warning.
INSTANTIATE_TEST_SUITE_P(
    AdNetwork, AdNetworkSettingsFile,
    ::testing::Values(SettingsCase{"NoFile", "", Fill::Always, false, 0.5f, false},
                      SettingsCase{"OtherServicesOnly", R"({"saves": {"fail": true}})",
                                   Fill::Always, false, 0.5f, false},
                      SettingsCase{"AllSet",
                                   R"({"ads": {"fill": "failToOpen", "completeAtOnce": true,
                          "loadDelaySeconds": 0}})",
                                   Fill::FailToOpen, true, 0.0f, false},
                      SettingsCase{"NeverFills", R"({"ads": {"fill": "never"}})", Fill::Never,
                                   false, 0.5f, false},
                      SettingsCase{"UnknownFill", R"({"ads": {"fill": "sometimes"}})", Fill::Always,
                                   false, 0.5f, true},
                      SettingsCase{"NegativeDelay", R"({"ads": {"loadDelaySeconds": -1}})",
                                   Fill::Always, false, 0.5f, true},
                      SettingsCase{"WrongKind", R"({"ads": {"completeAtOnce": "yes"}})",
                                   Fill::Always, false, 0.5f, true},
                      SettingsCase{"AdsNotAnObject", R"({"ads": []})", Fill::Always, false, 0.5f,
                                   true},
                      SettingsCase{"NotJson", "{ads", Fill::Always, false, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
