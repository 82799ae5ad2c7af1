// AnalyticsManager over the local sink: nothing leaves without consent,
// every event has its exact name and parameter map in order, the consent
// rules (first ad start-up, toggle, deletion) hold, and collection starts
// only once the services are up.
#include "analytics/analytics_manager.h"
#include "analytics/opt_out_ui.h"

#include "core/constants.h"
#include "core/game_manager.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/storage/json_io.h"
#include "platform/storage/settings_store.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Currency = Enums::CurrencyType;
using engine::LocalAnalyticsService;

// Tests drive the manager through services installed in a private world and then read back the
// file those services wrote, so they check what was really recorded rather than which calls were
// made.
class AnalyticsTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    // The folder service and the settings store share one data folder, which is also where the
    // recorded events are looked up. The scene is loaded here because purchase events carry its
    // name, and the expected lines contain "Playground".
    AnalyticsTest() {
        engine::DataFolder folder = *engine::DataFolder::Open(DataDir()).folder;
        World().AddService(std::make_unique<engine::DataFolder>(folder));
        settings = World().AddService(std::make_unique<engine::SettingsStore>(folder));
        World().Scenes().Register(0, "Playground", [](engine::World&) {});
        World().Scenes().LoadScene(0);
        Step();
    }
    // The manager is created on the first call, not in the constructor, so a test can write
    // settings or add a game manager before it starts. Later calls return the same instance
    // without stepping the world.
    AnalyticsManager& Manager() {
        if (AnalyticsManager::Instance == nullptr) {
            World().CreateEntity("AnalyticsManager")->AddComponent<AnalyticsManager>();
            Step(2);  // Start, then the initialisation's answer
        }
        return *AnalyticsManager::Instance;
    }
    // Each recorded line as "name {parameters}", parameters in their order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        std::ifstream in(DataDir() / std::string(LocalAnalyticsService::kFileName));
        for (std::string line; std::getline(in, line);) {
            const auto parsed = engine::json::Parse(line);
            EXPECT_TRUE(parsed.ok) << line;
            out.push_back(parsed.value["name"].get<std::string>() + " " +
                          engine::json::Dump(parsed.value["parameters"]).text);
        }
        return out;
    }
    engine::SettingsStore* settings = nullptr;
};

// Every event of the table, sent once.
const std::vector<std::function<void(AnalyticsManager&)>> kEveryEvent = {
    [](AnalyticsManager& m) { m.LevelStartedEvent("Level 1", false); },
    [](AnalyticsManager& m) { m.LevelCompletedFirstTimeEvent("Level 1", 3, "00:01:05", 1, 2); },
    [](AnalyticsManager& m) { m.LevelCompletedNotFirstTimeEvent("Level 1", "00:01:05", 1, 2); },
    [](AnalyticsManager& m) { m.LevelLostNotCompletedEvent("Level 1", 1, 2); },
    [](AnalyticsManager& m) { m.LevelRestartedNotCompletedEvent("Level 1", 1, 2); },
    [](AnalyticsManager& m) { m.UnitUpgradedEvent("Knight", 4); },
    [](AnalyticsManager& m) { m.PurchaseMadeShopEvent("Bomb", 3, 30, Currency::Regular, false); },
    [](AnalyticsManager& m) { m.StarRewardClaimedEvent(12, true); },
    [](AnalyticsManager& m) { m.TutorialStepCompletedEvent(5, false); },
    [](AnalyticsManager& m) { m.SocialMediaClickedEvent("Discord"); },
};

// Both an absent key and a stored 0 must silence all ten events. The manager created in the first
// pass is still alive in the second, so the 0 is written under a running manager and has to be
// respected there too.
TEST_F(AnalyticsTest, NothingIsSentWhileTheKeyIsAbsentOrZero) {
    // First with the key absent, then with it written as 0.
    for (const bool writeZero : {false, true}) {
        if (writeZero) {
            settings->SetInt(Constants::AnalyticsEnabled, 0);
        }
        Step(3);  // the services are up
        for (const auto& send : kEveryEvent) {
            send(Manager());
        }
        EXPECT_FALSE(Manager().IsAnalyticsEnabled());
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(AnalyticsTest, EachEventHasItsExactNameAndParametersInOrder) {
    // Consent has to come before the loop, since events sent without it are dropped and would be
    // missing from the list.
    Manager().OptIn();
    for (const auto& send : kEveryEvent) {
        send(Manager());
    }
    // The lines follow the order of kEveryEvent, so a new event needs an entry at the same place
    // in both lists. No game manager exists in this world, so the purchase line reports a balance
    // before payment equal to its price, 30.
    const std::vector<std::string> expected = {
        R"(levelStarted {"levelName":"Level 1","adWatched":false})",
        R"(levelCompletedFirstTime {"levelName":"Level 1","starsCollected":3,"totalLevelLength":"00:01:05","specialAttackUsedAmount":1,"placeableItemsUsedAmount":2})",
        R"(levelCompletedNotFirstTime {"levelName":"Level 1","totalLevelLength":"00:01:05","specialAttackUsedAmount":1,"placeableItemsUsedAmount":2})",
        R"(levelLostNotCompleted {"levelName":"Level 1","specialAttackUsedAmount":1,"placeableItemsUsedAmount":2})",
        R"(levelRestartedNotCompleted {"levelName":"Level 1","specialAttackUsedAmount":1,"placeableItemsUsedAmount":2})",
        R"(unitUpgraded {"unitName":"Knight","level":4})",
        R"(purchaseMadeShop {"itemName":"Bomb","itemAmount":3,"Price":30,"customVirtualCurrencyType":"Regular","totalVirtualCurrencyBeforePurchaseAmount":30,"sceneName":"Playground","isDailyDeal":false})",
        R"(starRewardClaimed {"starsRequired":12,"adWatched":true})",
        R"(tutorialStepCompleted {"index":5,"skipped":false})",
        R"(socialMediaLinkedClicked {"socialMediaName":"Discord"})",
    };
    EXPECT_EQ(Sent(), expected);
}

// The event is sent after the payment, so the reported balance is what is left plus the price: 100
// - 30 = 70 remains, and 70 + 30 gives 100. Sending the event before Buy would report 130 instead.
TEST_F(AnalyticsTest, ABombPurchaseReportsTheBalanceBeforeItWasPaid) {
    auto* game = World().CreateEntity("GameManager")->AddComponent<GameManager>();
    game->SetRegularCurrencyAmount(100);
    game->SetSpecialCurrencyAmount(7);
    Manager().OptIn();
    game->Buy(30, Currency::Regular);
    // Content records report through the game manager's seam.
    ASSERT_EQ(GameManager::Analytics(), &Manager());
    GameManager::Analytics()->PurchaseMadeShopEvent("Bomb", 3, 30, Currency::Regular, false);
    // A coin pack bought with crystals counts the crystals.
    game->Buy(5, Currency::Special);
    // Price and amount are different things here: 500 coins are bought for 5 crystals. The balance
    // follows the currency paid with, so 7 - 5 + 5 = 7 crystals is expected, and the coins play no
    // part.
    Manager().PurchaseMadeShopEvent("regularCurrency", 500, 5, Currency::Special, false);
    // With no balance to read for this value, only the price remains in the sum: 0 + 9 = 9. The
    // event is still sent rather than dropped.
    Manager().PurchaseMadeShopEvent("Odd", 1, 9, static_cast<Currency>(7), true);
    const auto sent = Sent();
    // The size is asserted, not just expected, because the checks below index the first three
    // entries.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(
        sent[0],
        R"(purchaseMadeShop {"itemName":"Bomb","itemAmount":3,"Price":30,"customVirtualCurrencyType":"Regular","totalVirtualCurrencyBeforePurchaseAmount":100,"sceneName":"Playground","isDailyDeal":false})");
    EXPECT_NE(
        sent[1].find(
            R"("customVirtualCurrencyType":"Special","totalVirtualCurrencyBeforePurchaseAmount":7)"),
        std::string::npos);
    // An unknown currency has no name and no balance.
    EXPECT_NE(sent[2].find(
                  R"("customVirtualCurrencyType":"","totalVirtualCurrencyBeforePurchaseAmount":9)"),
              std::string::npos);
}

// An absent key and a stored 0 both stop events, but only the absent key lets the ad start-up opt
// the player in. Opting out stores 0, which counts as a decision, so the second start-up must
// leave it alone.
TEST_F(AnalyticsTest, TheFirstAdStartUpOptsInOnlyAPlayerWhoNeverDecided) {
    Manager().OnAdsInitialized();
    // The default of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(settings->GetInt(Constants::AnalyticsEnabled, -1), 1);
    Manager().OptOut();
    Manager().OnAdsInitialized();
    EXPECT_EQ(settings->GetInt(Constants::AnalyticsEnabled, -1), 0);
    Manager().SocialMediaClickedEvent("Discord");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AnalyticsTest, CollectionStartsOnceTheServicesAreUpWithConsentFromAnEarlierRun) {
    struct Case {
        bool initOk;
        std::size_t sent;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.initOk);
        // Each case builds its own world, separate from the fixture's, so recorded events and the
        // initialisation result do not carry over. Manager() cannot be used here because it
        // creates its component in the fixture's world.
        testing_support::TestWorld run;
        engine::DataFolder folder = *engine::DataFolder::Open(run.DataDir()).folder;
        run.World().AddService(std::make_unique<engine::DataFolder>(folder));
        run.World()
            .AddService(std::make_unique<engine::SettingsStore>(folder))
            ->SetInt(Constants::AnalyticsEnabled, 1);
        auto& service = LocalAnalyticsService::Of(run.World());
        // The outcome is set before the manager exists, because the manager asks for
        // initialisation during its first frames. Consent is already stored by then, as it would
        // be after an earlier run.
        service.SetInitializeResult(c.initOk, "offline");
        auto* manager = run.World().CreateEntity("A")->AddComponent<AnalyticsManager>();
        // Stored consent alone does not start collection; no frame has run yet, so the services
        // have not answered.
        EXPECT_FALSE(service.IsCollecting());
        run.Step(2);
        manager->LevelStartedEvent("Creative", false);
        // A successful start records the one event. A failed one records none, although consent is
        // still 1.
        EXPECT_EQ(static_cast<std::size_t>(service.RecordedCount()), c.sent);
    }
}

class OptOutTest : public AnalyticsTest {
protected:
    OptOutTest() {
        engine::Entity* row = World().CreateEntity("AnalyticsRow");
        icon = World().CreateEntity("Check", row);
        // The row is inactive while the component is added and its icon is wired, so the first
        // enabling happens in Show(), when both the icon and the manager are there.
        row->SetActive(false);
        ui = row->AddComponent<OptOutUI>();
        ui->_analyticsEnabledIcon = icon;
        Manager();
    }
    // Switching off first guarantees a real change to active, so the component is enabled again
    // even if the row was already showing.
    void Show() {
        ui->GetEntity().SetActive(false);
        ui->GetEntity().SetActive(true);
    }
    engine::Entity* icon = nullptr;
    OptOutUI* ui = nullptr;
};

TEST_F(OptOutTest, TheToggleFlipsConsentAndItsCheckMark) {
    Show();
    EXPECT_FALSE(icon->ActiveSelf());
    ui->ToggleAnalyticsClicked();
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(settings->GetInt(Constants::AnalyticsEnabled, -1), 1);
    ui->ToggleAnalyticsClicked();
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(settings->GetInt(Constants::AnalyticsEnabled, -1), 0);
    // The setting is changed behind the interface's back. The check mark catches up only because
    // Show() enables the row again and the state is read anew.
    settings->SetInt(Constants::AnalyticsEnabled, 1);
    Show();
    EXPECT_TRUE(icon->ActiveSelf());
}

TEST_F(OptOutTest, DeletionRemovesWhatWasCollectedAndSilencesUntilOptedInAgain) {
    ui->ToggleAnalyticsClicked();
    Manager().LevelStartedEvent("Level 1", false);
    // This makes sure there is something to delete; otherwise the missing file below would prove
    // nothing.
    ASSERT_EQ(Sent().size(), 1u);

    ui->RequestDataDeletionClicked();
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(settings->GetInt(Constants::AnalyticsEnabled, -1), 0);
    EXPECT_FALSE(
        std::filesystem::exists(DataDir() / std::string(LocalAnalyticsService::kFileName)));
    // This event must be lost, not held back for later: after the new opt-in the final check finds
    // Level 3 alone.
    Manager().LevelStartedEvent("Level 2", false);
    Show();
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_TRUE(Sent().empty());

    ui->ToggleAnalyticsClicked();
    Manager().LevelStartedEvent("Level 3", false);
    EXPECT_EQ(Sent(), std::vector<std::string>{
                          R"(levelStarted {"levelName":"Level 3","adWatched":false})"});
}

}  // namespace
