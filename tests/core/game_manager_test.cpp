// The game state: balances and their change events, payments, selection,
// star unlocks, scenes, vibration and language.
#include "support/content_fixture.h"

#include "platform/device/null_device.h"
#include "platform/localization/localization.h"
#include "platform/storage/settings_store.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ContentFixture;

// Runs the game manager over the small catalogue and reads back what it changed. Balance tests
// subscribe to the change events and collect the flag each one carries. Unlock tests set the star
// total by hand and then call CheckUnlockFactionUnitsArena, which compares it with each record's
// threshold. Tests that load scenes or add a second manager step the world before they look at the
// result. Services such as settings, device and language are registered only by the tests that use
// them.
class GameManagerTest : public ContentFixture {};

TEST_F(GameManagerTest, BalanceSettersReportWhetherTheAmountGrew) {
    std::vector<bool> coins;
    std::vector<bool> crystals;
    auto a = game->OnRegularCurrencyChanged.Subscribe([&](bool up) { coins.push_back(up); });
    auto b = game->OnSpecialCurrencyChanged.Subscribe([&](bool up) { crystals.push_back(up); });
    game->SetRegularCurrencyAmount(10);
    game->SetRegularCurrencyAmount(10);
    game->SetRegularCurrencyAmount(4);
    game->SetSpecialCurrencyAmount(3);
    // Setting the same amount again still raises the event, with false: 10 is true, 10 again is
    // false, and 4 is false.
    EXPECT_EQ(coins, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(crystals, std::vector<bool>{true});
}

TEST_F(GameManagerTest, BuyTakesThePriceOnlyWhenCovered) {
    struct Case {
        int balance;
        int price;
        int after;
        int events;
    };
    // A price of 10 is refused at 9 without an event and leaves 0 at 10. A price of 0 is covered
    // by an empty balance and still raises an event, which reports no growth.
    for (const Case c : {Case{9, 10, 9, 0}, Case{10, 10, 0, 1}, Case{0, 0, 0, 1}}) {
        game->SetRegularCurrencyAmount(c.balance);
        std::vector<bool> changes;
        // Subscribed after the balance is set, so that only the payment is counted.
        auto s = game->OnRegularCurrencyChanged.Subscribe([&](bool up) { changes.push_back(up); });
        EXPECT_EQ(game->CanAfford(c.price, Enums::CurrencyType::Regular), c.balance >= c.price);
        game->Buy(c.price, Enums::CurrencyType::Regular);
        EXPECT_EQ(game->RegularCurrencyAmount(), c.after) << c.balance << " pays " << c.price;
        ASSERT_EQ(static_cast<int>(changes.size()), c.events);
        if (!changes.empty()) {
            EXPECT_FALSE(changes[0]);
        }
    }
    // The last case left no coins, and a payment in the other currency must leave that balance
    // alone.
    game->SetSpecialCurrencyAmount(5);
    game->Buy(5, Enums::CurrencyType::Special);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
    EXPECT_EQ(game->RegularCurrencyAmount(), 0);
}

TEST_F(GameManagerTest, SelectingALevelRemembersItsStarsAndKeepsTheMapView) {
    Level(0, 0).StarsCollected = 2;
    game->SelectFaction(&Faction(0));
    // The map view is filled in after the faction is chosen, because choosing a different faction
    // clears it. Choosing a level must keep it.
    game->CurrentMapRectData.Populate({1, 2}, {0.5f, 0.5f}, {2, 2, 1});
    game->SelectFactionLevel(&Level(0, 0));
    EXPECT_EQ(game->SelectedLevelType, GameManager::LevelType::FactionLevel);
    // The stars held at the moment of selection are copied, which allows a comparison with the
    // result after play.
    EXPECT_EQ(game->SelectedFactionLevel.StarsBeforePlaying, 2);
    EXPECT_TRUE(game->CurrentMapRectData.DataPopulated);

    game->SelectFaction(&Faction(1));
    EXPECT_FALSE(game->CurrentMapRectData.DataPopulated);
    EXPECT_EQ(game->PlayerFaction, &Faction(1));

    // Each choice clears the level of the kind chosen before, so the selected type and the level
    // pointers stay in step.
    game->SelectArenaLevel(content->Arena->LevelAt(3));
    EXPECT_EQ(game->SelectedFactionLevel.FactionLevelData, nullptr);
    EXPECT_EQ(game->SelectedLevelType, GameManager::LevelType::ArenaLevel);
    game->SelectCreativeLevel();
    EXPECT_EQ(game->SelectedArenaLevel, nullptr);
    EXPECT_EQ(game->SelectedLevelType, GameManager::LevelType::CreativeLevel);
}

TEST_F(GameManagerTest, StarUnlocksSkipUnitsOfLockedFactions) {
    game->TotalStarsCollectedAmount = 5;  // B1 needs 3 but faction B needs 6
    // With 5 stars the first faction's unit and the arena open. The second faction's unit has
    // enough stars for itself but has to wait for its faction.
    game->CheckUnlockFactionUnitsArena();
    EXPECT_FALSE(Faction(1).Unlocked());
    EXPECT_EQ(Unit(1, 1).Status, UnitData::UnitStatus::Locked);
    EXPECT_EQ(Unit(0, 1).Status, UnitData::UnitStatus::Unlocked);
    EXPECT_TRUE(content->Arena->Unlocked());

    game->TotalStarsCollectedAmount = 6;
    // One call opens the faction and its waiting unit together, so factions have to be dealt with
    // before units.
    game->CheckUnlockFactionUnitsArena();
    EXPECT_TRUE(Faction(1).Unlocked());
    EXPECT_EQ(Unit(1, 1).Status, UnitData::UnitStatus::Unlocked);
    EXPECT_EQ(Unit(1, 0).Status, UnitData::UnitStatus::Owned);  // never moved back
}

// A record opens at exactly its star count, not one star later.
struct ThresholdCase {
    const char* name;
    int stars;  // the fewest total stars that open it in the small catalogue
    // A plain function pointer, so the check can capture nothing and is handed the catalogue of
    // the running fixture.
    bool (*opened)(const ContentCatalogue&);
};

// Each ThresholdCase runs as a test of its own with a newly built catalogue, so nothing opened by
// one case carries over.
class StarThreshold : public ContentFixture, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(StarThreshold, OpensWhenTheTotalEqualsItsStarsAndNotOneBelow) {
    const ThresholdCase& c = GetParam();
    // The total just below comes first, because an opened record would spoil that check. For the
    // faction this means 5 stars, then 6.
    game->TotalStarsCollectedAmount = c.stars - 1;
    game->CheckUnlockFactionUnitsArena();
    EXPECT_FALSE(c.opened(*content)) << "opened with " << c.stars - 1 << " stars";
    game->TotalStarsCollectedAmount = c.stars;
    game->CheckUnlockFactionUnitsArena();
    EXPECT_TRUE(c.opened(*content)) << "still shut with " << c.stars << " stars";
}

INSTANTIATE_TEST_SUITE_P(
    GameManager, StarThreshold,
    ::testing::Values(
        ThresholdCase{"UnitOfAnOpenFaction", 2,
                      [](const ContentCatalogue& c) {
                          // This unit's faction is open from the start, so only the unit's own
                          // threshold decides.
                          return c.Factions[0]->Units()[1]->Status ==
                                 UnitData::UnitStatus::Unlocked;
                      }},
        ThresholdCase{"Faction", 6,
                      [](const ContentCatalogue& c) { return c.Factions[1]->Unlocked(); }},
        ThresholdCase{"Arena", 5, [](const ContentCatalogue& c) { return c.Arena->Unlocked(); }}),
    testing_support::CaseName());

TEST_F(GameManagerTest, LoadSceneRecordsTheSceneLeft) {
    std::vector<int> built;
    for (int i = 0; i < 5; ++i) {
        // Each builder notes its index in place of building a scene. i is captured by value
        // because the loop changes it before the builder runs.
        World().Scenes().Register(i, "scene" + std::to_string(i),
                                  [&built, i](engine::World&) { built.push_back(i); });
    }
    game->LoadScene(GameManager::kMainMenuScene);
    // The requested scene is built during the step, so each request gets one before the next is
    // made.
    Step();
    game->PlayFactionLevel({3, 4}, {0, 1}, {1.5f, 1.5f, 1});
    Step();
    EXPECT_EQ(built, (std::vector<int>{1, 2}));
    // Holds the scene that was left by the second load, not the one now running.
    EXPECT_EQ(game->PreviousSceneIndex, 1);
    EXPECT_TRUE(game->CurrentMapRectData.DataPopulated);
    EXPECT_EQ(game->CurrentMapRectData.AnchoredPosition, (engine::Vec2{3, 4}));
    EXPECT_EQ(GameManager::Instance, game);  // survived both scene changes
}

TEST_F(GameManagerTest, ASecondManagerRemovesItself) {
    engine::Entity* other = World().CreateEntity("Other");
    other->AddComponent<GameManager>();
    // The extra manager is looked for only after a step, which gives it the chance to remove
    // itself.
    Step();
    EXPECT_EQ(GameManager::Instance, game);
    EXPECT_EQ(World().FindAll<GameManager>().size(), 1u);
}

TEST_F(GameManagerTest, VibrationDefaultsOnAndToggleBuzzesOnlyWhenTurningOn) {
    // The settings live in the test's own data folder, so no value from an earlier run can hide
    // the default.
    auto folder = engine::DataFolder::Open(DataDir() / "data");
    ASSERT_TRUE(folder.folder.has_value());
    engine::SettingsStore settings(*folder.folder);
    engine::NullDevice device;
    World().SetService<engine::SettingsStore>(&settings);
    World().SetService<engine::Device>(&device);

    EXPECT_TRUE(game->IsVibrationEnabled());
    game->Vibrate();
    EXPECT_EQ(device.Vibrations(), 1);

    game->ToggleVibration();  // never written: reads as on, so turns off
    // The fallback is the opposite of the expected value, here and below, so a setting that was
    // never written cannot pass.
    EXPECT_EQ(settings.GetInt("VibrationEnabled", 1), 0);
    EXPECT_EQ(device.Vibrations(), 1);
    game->Vibrate();
    EXPECT_EQ(device.Vibrations(), 1);

    game->ToggleVibration();
    EXPECT_EQ(settings.GetInt("VibrationEnabled", 0), 1);
    // Turning vibration on gives one buzz as confirmation, which raises the count from 1 to 2.
    // Turning it off gave none.
    EXPECT_EQ(device.Vibrations(), 2);
}

TEST_F(GameManagerTest, ChangeLanguageSelectsAnOfferedLocale) {
    engine::Localization localization;
    localization.Load(GAME_CONTENT_DIR);
    World().SetService<engine::Localization>(&localization);
    game->ChangeLanguage("de");
    EXPECT_EQ(localization.SelectedLocale(), "de");
    // A locale that is not offered leaves the earlier choice in place.
    game->ChangeLanguage("xx");
    EXPECT_EQ(localization.SelectedLocale(), "de");
}

}  // namespace
