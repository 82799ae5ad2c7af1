// The operations of the content records that carry progress: the clamping
// and unlock rules the save loader and the battle rely on.
#include "platform/core/log.h"
#include "support/content_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ContentFixture;

// Exercises the content records over the small catalogue, with recorders in place of the save and
// analytics services. One recorder counts save requests and the other turns each event into a line
// of text, so a test can tell that a change was saved and reported once and that a refused change
// was not. The fixture registers both in SetUp. It is built anew for each test, so the counts
// start from zero.
class RecordingSaver final : public SaveRequester {
public:
    void Save() override { ++saves; }
    int saves = 0;
};

// Writes each event as its name and values separated by spaces, in the order of the parameters. A
// shop purchase therefore shows the amount before the price.
class RecordingAnalytics final : public AnalyticsEvents {
public:
    void UnitUpgradedEvent(std::string_view name, int level) override {
        events.push_back("unitUpgraded " + std::string(name) + " " + std::to_string(level));
    }
    void PurchaseMadeShopEvent(std::string_view itemName, int itemAmount, int price,
                               Enums::CurrencyType currencyType, bool isDailyDeal) override {
        events.push_back("purchaseMadeShop " + std::string(itemName) + " " +
                         std::to_string(itemAmount) + " " + std::to_string(price) + " " +
                         std::string(Enums::Name(currencyType)) + " " +
                         (isDailyDeal ? "deal" : "shop"));
    }
    std::vector<std::string> events;
};

class ContentRecords : public ContentFixture {
protected:
    void SetUp() override {
        // The override replaces the base set-up, which therefore has to be called by hand.
        ContentFixture::SetUp();
        World().SetService<SaveRequester>(&saver);
        World().SetService<AnalyticsEvents>(&analytics);
    }
    RecordingSaver saver;
    RecordingAnalytics analytics;
};

TEST_F(ContentRecords, UnitPopulateKeepsOnlyLevelsOneToMax) {
    struct Case {
        int saved;
        int expected;
    };
    // A level outside 1 to 10 falls back to 1 and not to the nearest limit: a saved 11 gives 1,
    // not 10. The status is taken over even when the level is refused.
    for (const Case c : {Case{0, 1}, Case{-1, 1}, Case{11, 1}, Case{10, 10}, Case{4, 4}}) {
        UnitData& unit = Unit(0, 1);
        unit.Populate(c.saved, UnitData::UnitStatus::Owned);
        EXPECT_EQ(unit.Level, c.expected) << "saved level " << c.saved;
        EXPECT_EQ(unit.Status, UnitData::UnitStatus::Owned);
    }
}

TEST_F(ContentRecords, UpgradeSavesAndReportsUntilMaxLevel) {
    UnitData& unit = Unit(0, 0);
    // One below the top, so the first upgrade reaches level 10 and the second must be refused
    // without a save or an event.
    unit.Level = 9;
    EXPECT_TRUE(unit.Upgrade());
    EXPECT_EQ(unit.Level, 10);
    EXPECT_EQ(saver.saves, 1);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0], "unitUpgraded A0 10");

    EXPECT_FALSE(unit.Upgrade());
    EXPECT_EQ(unit.Level, 10);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_EQ(analytics.events.size(), 1u);
}

TEST_F(ContentRecords, BuyingAUnitOwnsItAndSavesAtOnce) {
    UnitData& unit = Unit(0, 1);
    unit.Status = UnitData::UnitStatus::Unlocked;
    unit.Buy();
    EXPECT_EQ(unit.Status, UnitData::UnitStatus::Owned);
    EXPECT_EQ(saver.saves, 1) << "a bought unit must survive a crash right after the purchase";
}

TEST_F(ContentRecords, FactionStarsAboveThreePerLevelChangeNothing) {
    Faction(0).Populate(13);  // four levels: at most 12
    // 13 is refused as a whole and not cut down to 12, and the game's total stays as it was too.
    EXPECT_EQ(Faction(0).StarsCollected, 0);
    EXPECT_EQ(game->TotalStarsCollectedAmount, 0);
    Faction(0).Populate(-1);
    EXPECT_EQ(game->TotalStarsCollectedAmount, 0);
    Faction(0).Populate(12);
    EXPECT_EQ(Faction(0).StarsCollected, 12);
    // An accepted value also goes into the total over all factions, here 0 + 12.
    EXPECT_EQ(game->TotalStarsCollectedAmount, 12);
}

TEST_F(ContentRecords, LevelPopulateUnlocksOnlyForOneToThreeStars) {
    struct Case {
        int stars;
        int expectedStars;
        bool opensNext;
    };
    // 0, 4 and -2 all count as no stars and open nothing. From one star on, the level itself and
    // the one it leads to are opened.
    for (const Case c : {Case{0, 0, false}, Case{4, 0, false}, Case{-2, 0, false}, Case{1, 1, true},
                         Case{3, 3, true}}) {
        SCOPED_TRACE(c.stars);
        // The cases share the same records, so both locks are shut again before each one.
        // Otherwise the case with three stars would find them already open.
        Level(0, 1).Unlocked = false;
        Level(0, 3).Unlocked = false;
        Level(0, 1).Populate(c.stars);
        EXPECT_EQ(Level(0, 1).StarsCollected, c.expectedStars);
        EXPECT_EQ(Level(0, 1).Unlocked, c.opensNext);
        EXPECT_EQ(Level(0, 3).Unlocked, c.opensNext);  // A2 opens A4
    }
}

TEST_F(ContentRecords, ProductQuantityIsNeverNegativeFromPopulate) {
    LevelProductData& bomb = *content->PlaceableItems[1];
    bomb.Populate(-3);
    // A negative quantity becomes 0, where a unit's bad level becomes 1.
    EXPECT_EQ(bomb.QuantityOwned, 0);
    bomb.Populate(7);
    EXPECT_EQ(bomb.QuantityOwned, 7);
}

// Both handlers write to one list, which makes their order visible. The second also notes the save
// count, and its 0 proves that saving comes after both events.
TEST_F(ContentRecords, ProductBuyRaisesBoughtThenPurchasedThenSaves) {
    SpecialAttackData& cannon = *content->SpecialAttacks[1];
    std::vector<std::string> order;
    auto bought = cannon.OnBought.Subscribe(
        [&](bool, Enums::CurrencyType, int, int) { order.push_back("bought"); });
    auto purchased = cannon.OnPurchased.Subscribe(
        [&] { order.push_back("purchased saves=" + std::to_string(saver.saves)); });
    engine::LogCapture log;
    // The quantity lines are written at debug level and would be dropped at info. The level is set
    // back right after the purchase, because the logger is shared with the tests that follow.
    engine::Log().set_level(spdlog::level::debug);
    // A daily deal of 2 pieces at a price of 7. The 5 owned before become 7, so in the event "2 7"
    // the 7 is the price and not the new quantity.
    cannon.Buy(true, Enums::CurrencyType::Special, 7, 2);
    engine::Log().set_level(spdlog::level::info);

    EXPECT_EQ(cannon.QuantityOwned, 7);
    EXPECT_EQ(order, (std::vector<std::string>{"bought", "purchased saves=0"}));
    EXPECT_EQ(saver.saves, 1);
    EXPECT_EQ(analytics.events,
              std::vector<std::string>{"purchaseMadeShop Cannon 2 7 Special deal"});
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Quantity Owned Before: 5", "Actual Quantity: 2",
                                        "Quantity Owned After: 7"}));
}

TEST_F(ContentRecords, ArenaStaysUnlockedWhenStarsAreBelowItsThreshold) {
    // Opened by hand without the stars it asks for. Loading the progress afterwards must not shut
    // it again.
    content->Arena->SetUnlocked(true);
    content->Arena->Populate(42);
    EXPECT_TRUE(content->Arena->Unlocked());
    EXPECT_EQ(content->Arena->LevelReached, 42);  // past the end: the ladder is done
}

// Levels are numbered from 1. The numbers just outside, 0 and 11, give a null pointer, so a caller
// can ask for the level after the last and test the result.
TEST_F(ContentRecords, ArenaLevelNumbersMapIntoChapters) {
    EXPECT_EQ(content->Arena->MaxLevel(), 10);
    EXPECT_EQ(content->Arena->LevelAt(1)->Name(), "Arena 1");
    EXPECT_EQ(content->Arena->LevelAt(10)->Name(), "Arena 10");
    EXPECT_EQ(content->Arena->LevelAt(0), nullptr);
    EXPECT_EQ(content->Arena->LevelAt(11), nullptr);
}

TEST_F(ContentRecords, CreativeResetLeavesNothingForTheSpawnerToChoose) {
    CreativeLevelData& creative = *content->CreativeLevel;
    // The settings are first moved away from their defaults, so that a reset which forgets one of
    // them is noticed.
    creative.SetLanes(4);
    creative.SetMap(LevelData::LevelMap::DwarfCastle);
    creative.EnemyLevel = 7;
    creative.EnemyCreativeCooldownTimeMultiplier = 0.5f;
    creative.PlayerCreativeCooldownTimeMultiplier = 2.0f;
    creative.PlacedCreativeItems.emplace_back(1, engine::Vec2{1.0f, 2.0f});
    creative.PlayerUnits = {&Unit(0, 0)};
    creative.ResetToDefault();

    EXPECT_EQ(creative.Name(), "Creative");
    EXPECT_EQ(creative.Lanes(), 1);
    EXPECT_EQ(creative.UnitsCrossedToWin(), 10);
    EXPECT_EQ(creative.Map(), LevelData::LevelMap::HumanMountains);
    EXPECT_EQ(creative.EnemyLevel, 1);
    EXPECT_FLOAT_EQ(creative.EnemyCreativeCooldownTimeMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(creative.PlayerCreativeCooldownTimeMultiplier, 1.0f);
    // The list had been cut to one unit, so the reset has to bring back its length of five as well
    // as empty the slots.
    EXPECT_EQ(creative.PlayerUnits, std::vector<UnitData*>(5, nullptr));
    ASSERT_EQ(creative.EnemySpawnConfiguration().size(), 5u);
    // The five entries stay, but none has a unit or a weight above 0, so a draw by weight finds
    // nothing.
    for (const auto& entry : creative.EnemySpawnConfiguration()) {
        EXPECT_EQ(entry.UnitData(), nullptr);
        EXPECT_LE(entry.SpawnProbability(), 0);
    }
    EXPECT_TRUE(creative.PlacedCreativeItems.empty());
    // The decorations placed in the level are gone, while the list of those on offer is catalogue
    // content and stays.
    EXPECT_EQ(creative.CreativeItemDB().size(), 2u);
}

}  // namespace
