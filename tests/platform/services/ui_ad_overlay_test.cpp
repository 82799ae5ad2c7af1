// The ad as the player sees it: a screen of its own above every canvas that
// swallows taps, a close button that works at any moment and pays only
// after the countdown, the back key, and nothing left behind once closed.
#include "platform/services/ui_ad_overlay.h"

#include "platform/services/ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/find_ui_element.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AdNetwork;
using engine::UiAdOverlay;
using engine::Vec2;

// Fixture with an ad network and its overlay in the test world, and one rewarded ad already
// loaded. Tests show the ad, act on it by taps or keys, and compare the recorded events with what
// is left on screen.
class UiAdOverlayTest : public ui_testing::UiFixture {
protected:
    UiAdOverlayTest() {
        engine::AdNetworkSettings settings;
        settings.loadDelaySeconds = 0.1f;
        settings.adSeconds = 3.0f;
        network = &AdNetwork::Install(World(), settings);
        overlay = &UiAdOverlay::Attach(World(), *network);
        // Both events go into one list with a prefix, so a test can check their order as well as
        // their presence.
        subs.Add(network->OnRewardEarned.Subscribe(
            [this](const std::string& p) { events.push_back("earned:" + p); }));
        subs.Add(network->OnAdClosed.Subscribe(
            [this](const std::string& p) { events.push_back("closed:" + p); }));
        network->Initialize("key");
        Step();
        network->LoadRewardedAd();
        // Twice the load delay of 0.1 s, so the ad is ready by the time a test body starts.
        RunSeconds(0.2);
    }

    void ShowAd() {
        ASSERT_TRUE(network->IsRewardedAdReady());
        network->ShowRewardedAd("levelWon");
        // The overlay's screen is looked for only after a frame has run, not straight after the
        // request.
        Step();
        ASSERT_NE(overlay->Root(), nullptr);
    }

    // Looks the button up again on each call, because it moves when the reward is earned and is
    // gone after closing.
    engine::ScriptHost::ElementState Close() {
        return engine::ui::FindUiElement(World(), UiAdOverlay::kClosePath);
    }
    // The close button as a script would press it: a tap on its centre
    // (reference pixels are screen pixels on this 1920 × 1080 screen).
    void TapClose() {
        const auto close = Close();
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks
        // still run.
        ASSERT_TRUE(close.interactable);
        Tap(close.centre);
    }

    // Both point at objects that Install and Attach return by reference; the fixture does not own
    // them.
    AdNetwork* network = nullptr;
    UiAdOverlay* overlay = nullptr;
    std::vector<std::string> events;
    // Declared after events and so destroyed before it, which matters because the handlers push
    // into that list.
    engine::SubscriptionSet subs;
};

using Seen = std::vector<std::string>;

// A game screen under the ad, however high it sorts among the game's own.
class UiAdOverlayOverScreen : public UiAdOverlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(UiAdOverlayOverScreen, TapOnTheDarkAreaDoesNotReachTheButtonUnderIt) {
    engine::ui::Canvas* screen = MakeCanvas("GameScreen", GetParam());
    // The offset is from the centre of the 1920 × 1080 screen: 960 - 660 = 300 across and 540
    // down, which is the point tapped below.
    auto* look = MakeImage(&screen->GetEntity(), "Play", {-660, 0}, {300, 200});
    auto* button = look->GetEntity().AddComponent<engine::ui::Button>();
    int clicks = 0;
    const auto counted = button->OnClick.Subscribe([&clicks] { ++clicks; });
    const Vec2 onButton{300, 540};
    // A control tap. Without it, a button that never worked would also pass the check that the ad
    // blocks it.
    Tap(onButton);
    ASSERT_EQ(clicks, 1) << "the button takes taps while no ad shows";

    ShowAd();
    Tap(onButton);
    EXPECT_EQ(clicks, 1) << "the ad's dark panel took the tap";
    EXPECT_TRUE(network->Showing()) << "a tap beside the close button does not close the ad";
    EXPECT_TRUE(Events().IsPointerOverGameObject());

    TapClose();
    // Lets a frame pass after the close, so the next tap meets the game screen and not the ad.
    Step();
    Tap(onButton);
    EXPECT_EQ(clicks, 2) << "once closed, the game takes taps again";
}

// 0 is an ordinary sorting order and 5000 a high one; the ad must lie above both.
INSTANTIATE_TEST_SUITE_P(SortingOrders, UiAdOverlayOverScreen, ::testing::Values(0, 5000),
                         ::testing::PrintToStringParamName());

struct CloseCase {
    const char* name;
    double watchSeconds;  // before the close button is pressed
    Seen events;
};

class UiAdOverlayClose : public UiAdOverlayTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UiAdOverlayClose, CloseButtonEndsTheAdAndPaysOnlyAfterTheCountdown) {
    ShowAd();
    RunSeconds(GetParam().watchSeconds);
    // Also holds for the 3.2 s case: the end of the 3 s countdown does not close the ad, only the
    // player does.
    ASSERT_TRUE(network->Showing());
    TapClose();
    Step();
    EXPECT_EQ(events, GetParam().events);
    EXPECT_FALSE(network->Showing());
    EXPECT_EQ(overlay->Root(), nullptr);
    EXPECT_FALSE(Close().shown) << "nothing of the ad is left to find";
    // The overlay forgets its root at once, but the entity itself is looked for only after one
    // more frame.
    Step();
    EXPECT_EQ(World().FindEntity(UiAdOverlay::kRootName, true), nullptr) << "destroyed";
}

// 2.8 s falls just short of the 3.0 s countdown and pays nothing, while 3.2 s passes it. When a
// reward is due, it is reported before the close.
INSTANTIATE_TEST_SUITE_P(
    Ads, UiAdOverlayClose,
    ::testing::Values(CloseCase{"AtOnce", 0.0, {"closed:levelWon"}},
                      CloseCase{"JustBeforeTheEnd", 2.8, {"closed:levelWon"}},
                      CloseCase{"AfterTheCountdown", 3.2, {"earned:levelWon", "closed:levelWon"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiAdOverlayTest, CloseButtonTurnsToEarnedWhenTheCountdownEnds) {
    ShowAd();
    auto* label = World().FindEntity("AdOverlay/Close/Label")->GetComponent<engine::ui::Text>();
    auto* countdown =
        World().FindEntity("AdOverlay/Countdown/Text")->GetComponent<engine::ui::Text>();
    EXPECT_FALSE(overlay->ShowsEarned());
    EXPECT_EQ(label->GetText().find("earned"), std::string::npos);
    // The digit is searched for together with the brackets around it, so a 3 elsewhere in the
    // markup cannot match.
    EXPECT_NE(countdown->GetText().find(">3<"), std::string::npos) << countdown->GetText();
    // Remembered before the label changes. A pill that widens with its right edge in place moves
    // its centre to the left, which the last check relies on.
    const float wide = Close().centre.x;

    RunSeconds(1.5);
    // About 1.5 s remain and the display says 2, so a part of a second is not cut off.
    EXPECT_NE(countdown->GetText().find(">2<"), std::string::npos) << countdown->GetText();
    EXPECT_TRUE(Close().interactable) << "closing early is always allowed";

    // Brings the total to 3.1 s, just past the countdown.
    RunSeconds(1.6);
    EXPECT_TRUE(overlay->ShowsEarned());
    EXPECT_NE(label->GetText().find("Reward earned"), std::string::npos);
    EXPECT_NE(countdown->GetText().find("Reward earned"), std::string::npos);
    EXPECT_TRUE(Close().interactable);
    EXPECT_LT(Close().centre.x, wide) << "the earned pill grows leftwards from the corner";
}

TEST_F(UiAdOverlayTest, BackKeyClosesTheAd) {
    ShowAd();
    input.Enqueue(engine::InputEvent::KeyDown(engine::Key::Escape));
    Step();
    Step();
    // Pressed at the start, the back key counts as an early close: there is no "earned" entry
    // before this one.
    EXPECT_EQ(events, Seen{"closed:levelWon"});
    EXPECT_EQ(overlay->Root(), nullptr);
}

TEST_F(UiAdOverlayTest, NextAdBuildsAFreshScreen) {
    ShowAd();
    // The first ad is watched to the end on purpose, so that its earned state exists and could
    // leak into the second one.
    RunSeconds(3.2);
    TapClose();
    RunSeconds(0.3);
    network->LoadRewardedAd();
    // A new ad has to be loaded after each showing, and 0.2 s again covers the 0.1 s load delay.
    RunSeconds(0.2);
    ShowAd();
    EXPECT_FALSE(overlay->ShowsEarned()) << "the new ad counts down again";
    EXPECT_EQ(World()
                  .FindEntity("AdOverlay/Close/Label")
                  ->GetComponent<engine::ui::Text>()
                  ->GetText()
                  .find("earned"),
              std::string::npos);
}

}  // namespace
