// What each placement pays when its ad is watched to the end: the numbers
// credited, the reward every listener receives, and the save that follows.
#include "monetisation/ad_manager.h"

#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "core/faction_level_data.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "monetisation/ad_fixture.h"
#include "monetisation/shop_server_date.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>

namespace {

using Type = AdManager::RewardType;

// The small catalogue with level rewards the worked examples need:
// A1 first win 30, A2 first win 80, A3 replay 25, A4 replay 50, arena
// level 1 pays 70.
class AdRewards : public AdFixture {
protected:
    void SetUp() override {
        // Must run first: the world, the data folder and the game used below come from it.
        AdFixture::SetUp();
        auto files = testing_support::SmallCatalogue();
        auto& levels = files["factions.json"]["Factions"][0]["Levels"];
        // Levels 0 and 1 get a first-win reward and levels 2 and 3 a replay reward, because a case
        // reads one or the other depending on the stars already collected.
        levels[0]["FirstWinRegularCurrencyReward"] = 30;
        levels[1]["FirstWinRegularCurrencyReward"] = 80;
        levels[2]["RegularCurrencyReward"] = 25;
        levels[3]["RegularCurrencyReward"] = 50;
        files["arena.json"]["Arena"]["Chapters"][0]["Levels"][0]["RegularCurrencyReward"] = 70;
        testing_support::WriteCatalogue(DataDir() / "rewards", files);
        CatalogueLoadResult loaded = CatalogueLoader::Load(DataDir() / "rewards");
        ASSERT_TRUE(loaded.Ok());
        // Moved into the fixture's member before wiring, since the game is wired to *content and
        // the local result ends with this method.
        content = std::move(loaded.Catalogue);
        game->WireContent(*content);
        StartAds();
    }

    // Returns a reference, so a test can both read the stock and add to it. Whatever is not
    // PlaceableItem is looked up among the special attacks, so callers must keep Currency and
    // LevelStartBoost out; index must lie within the chosen list.
    int& Owned(Type type, int index) {
        auto i = static_cast<std::size_t>(index);
        return type == Type::PlaceableItem ? game->PlaceableItems[i]->QuantityOwned
                                           : game->SpecialAttacks[i]->QuantityOwned;
    }
    void ExpectLastReward(Type type, int index, int amount) {
        // Guards the back() calls below, which need at least one reward. A fatal assertion leaves
        // just this helper, so the calling test carries on after it.
        ASSERT_FALSE(rewards.empty());
        EXPECT_EQ(rewards.back()->RewardType(), type);
        EXPECT_EQ(rewards.back()->Index(), index);
        EXPECT_EQ(rewards.back()->Amount(), amount);
    }
};

struct LevelWonCase {
    const char* name;
    GameManager::LevelType levelType;
    int level;        // faction A's level, or the arena level
    // Chooses the reward that applies: 0 stars makes the win a first win, while the replay cases
    // use 1 and 2.
    int starsBefore;  // of a faction level
    int total;        // the ad's whole reward
    // Differs from total by what the win itself paid. For a first win of 30 the total is 50, so
    // the ad adds 20; a creative level paid nothing, so the ad adds the full 50.
    int coinsGained;  // on top of what the win already paid
};

class LevelWonReward : public AdRewards, public ::testing::WithParamInterface<LevelWonCase> {};

TEST_P(LevelWonReward, PaysTheRestOfTheDoubledRewardAndAtLeastFifty) {
    const LevelWonCase& c = GetParam();
    switch (c.levelType) {
        case GameManager::LevelType::FactionLevel:
            // The stars are set before the level is selected, so the calculation sees a first win
            // or a replay as the case asks.
            Level(0, c.level).StarsCollected = c.starsBefore;
            game->SelectFactionLevel(&Level(0, c.level));
            break;
        case GameManager::LevelType::ArenaLevel:
            game->SelectArenaLevel(
                game->Arena->Chapters()[0]->Levels()[static_cast<std::size_t>(c.level)]);
            break;
        default:
            game->SelectCreativeLevel();
            break;
    }
    // Asked for on its own first, to tell a wrong calculation from a wrong credit when a case
    // fails.
    EXPECT_EQ(ads->CalculateLevelWonReward(), c.total);
    // A round balance set after the level is chosen, standing for the moment when the win has
    // already been paid. The ad must add the difference alone: a first win of 80 ends at 1080, not
    // 1160.
    game->SetRegularCurrencyAmount(1000);
    const int saves = backend.Requests();
    ASSERT_TRUE(WatchAd(AdManager::PlacementLevelWon));
    EXPECT_EQ(game->RegularCurrencyAmount(), 1000 + c.coinsGained);
    // Listeners get the whole total, not the part just credited. In the first win of 80 they see
    // 160 although the balance rose by 80.
    ExpectLastReward(Type::Currency, 0, c.total);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(backend.Requests(), saves + 1);
}

// The minimum goes by the undoubled reward: 30 gives 50, although doubling it would give 60, and
// 25 gives 50 as well. From 50 upwards the cases expect the double, so 50 gives 100 and 70 gives
// 140.
INSTANTIATE_TEST_SUITE_P(
    AdManager, LevelWonReward,
    ::testing::Values(
        LevelWonCase{"FirstWinOf30GivesFifty", GameManager::LevelType::FactionLevel, 0, 0, 50, 20},
        LevelWonCase{"FirstWinOf80IsDoubled", GameManager::LevelType::FactionLevel, 1, 0, 160, 80},
        LevelWonCase{"ReplayOf25GivesFifty", GameManager::LevelType::FactionLevel, 2, 2, 50, 25},
        LevelWonCase{"ReplayOf50IsDoubled", GameManager::LevelType::FactionLevel, 3, 1, 100, 50},
        LevelWonCase{"ArenaOf70IsDoubled", GameManager::LevelType::ArenaLevel, 0, 0, 140, 70},
        LevelWonCase{"CreativeGivesFifty", GameManager::LevelType::CreativeLevel, 0, 0, 50, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdRewards, LevelWonWithNoLevelSelectedGivesTheMinimum) {
    // Leaves the game on a faction level with no level behind it. The calculation has to log that
    // and fall back to the minimum rather than read a null level.
    game->SelectFactionLevel(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(ads->CalculateLevelWonReward(), 50);
    EXPECT_TRUE(log.Contains("no faction level is selected"));
}

TEST_F(AdRewards, LevelStartBoostIsLeftPendingForTheNextBattle) {
    // The balance is compared at the end, because a boost is not money: watching the ad leaves a
    // pending reward of amount 1 for later and credits nothing now.
    const int coins = game->RegularCurrencyAmount();
    ASSERT_TRUE(WatchAd(AdManager::PlacementLevelStartBoost));
    ASSERT_NE(ads->AdReward(), nullptr);
    EXPECT_EQ(ads->AdReward()->RewardType(), Type::LevelStartBoost);
    EXPECT_EQ(ads->AdReward()->Amount(), 1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], ads->AdReward()) << "listeners share the pending reward";
    EXPECT_EQ(game->RegularCurrencyAmount(), coins);
}

TEST_F(AdRewards, DailyRewardDoubledEndsTwoAboveAndListenersSeeTwo) {
    // Stands in for the preparation step: one unit of item 1 is pending when the ad starts.
    ads->SetAdReward(std::make_shared<AdManager::Reward>(Type::PlaceableItem, 1, 1));
    const int bombsBefore = Owned(Type::PlaceableItem, 1);
    // The count goes up by one here and by one more from the ad, which gives bombsBefore + 2.
    // Listeners still hear of 2, the doubled reward as the player sees it, although the ad
    // credited 1.
    Owned(Type::PlaceableItem, 1) += 1;  // the popup credits the daily reward when opened
    ASSERT_TRUE(WatchAd(AdManager::PlacementDailyReward));
    EXPECT_EQ(Owned(Type::PlaceableItem, 1), bombsBefore + 2);
    ExpectLastReward(Type::PlaceableItem, 1, 2);

    // No new reward was prepared, so this ad finds nothing pending: the stock stays put and no
    // second event reaches the listeners.
    ASSERT_TRUE(WatchAd(AdManager::PlacementDailyReward));
    EXPECT_EQ(Owned(Type::PlaceableItem, 1), bombsBefore + 2) << "one preparation pays once";
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdRewards, RandomDailyRewardIsOneOfAnyBattleItem) {
    std::map<std::pair<Type, int>, int> seen;
    // Six outcomes are possible, three items and three attacks. Were they equally likely, 600
    // draws would give about 100 of each, so a missing outcome points to the range of the draw and
    // not to chance.
    for (int i = 0; i < 600; ++i) {
        const auto reward = ads->CalculateAdRewardRandomPlaceableItemOrSpecialAttack();
        // A draw also becomes the pending reward, so the returned pointer and AdReward must be the
        // same object.
        ASSERT_EQ(reward, ads->AdReward());
        ASSERT_EQ(reward->Amount(), 1);
        ASSERT_TRUE(reward->RewardType() == Type::PlaceableItem ||
                    reward->RewardType() == Type::SpecialAttack);
        ASSERT_GE(reward->Index(), 0);
        ASSERT_LT(reward->Index(), 3);
        ++seen[{reward->RewardType(), reward->Index()}];
    }
    EXPECT_EQ(seen.size(), 6u) << "every item and attack can come up";
}

struct StarCase {
    const char* name;
    StarRewardType starType;
    Type type;
    int index;
};

class StarReward : public AdRewards, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarReward, OfferIsDoubledAndTheWholeOfferIsCredited) {
    const StarCase& c = GetParam();
    // The 3 is the offered amount and comes back doubled as 6. The result is also stored as the
    // pending reward, which is what the ad pays later.
    const auto offer = ads->CalculateAdStarReward({10, c.starType, 3, false});
    ASSERT_EQ(offer, ads->AdReward());
    EXPECT_EQ(offer->RewardType(), c.type);
    EXPECT_EQ(offer->Index(), c.index);
    EXPECT_EQ(offer->Amount(), 6);

    const int coins = game->RegularCurrencyAmount();
    const int crystals = game->SpecialCurrencyAmount();
    // Owned has no meaning for a currency and would read a special attack instead, so currency
    // cases take 0 and never use it.
    const int owned = c.type == Type::Currency ? 0 : Owned(c.type, c.index);
    ASSERT_TRUE(WatchAd(AdManager::PlacementStarReward));
    if (c.type == Type::Currency) {
        // Both balances are checked in either currency case: index 0 must raise the coins by 6 and
        // leave the crystals alone, index 1 the reverse.
        EXPECT_EQ(game->RegularCurrencyAmount(), coins + (c.index == 0 ? 6 : 0));
        EXPECT_EQ(game->SpecialCurrencyAmount(), crystals + (c.index == 1 ? 6 : 0));
    } else {
        // The full 6 is added, unlike the daily reward, where one half had been credited before
        // the ad.
        EXPECT_EQ(Owned(c.type, c.index), owned + 6);
    }
    ExpectLastReward(c.type, c.index, 6);
}

// Type and index together name the target: index 1 means crystals for Currency, the bomb for
// PlaceableItem and the cannon for SpecialAttack. Reordering one of those lists in the content
// would break these pairs.
INSTANTIATE_TEST_SUITE_P(
    AdManager, StarReward,
    ::testing::Values(
        StarCase{"RegularCurrency", StarRewardType::RegularCurrency, Type::Currency, 0},
        StarCase{"SpecialCurrency", StarRewardType::SpecialCurrency, Type::Currency, 1},
        StarCase{"MountedCrossbow", StarRewardType::MountedCrossbow, Type::PlaceableItem, 0},
        StarCase{"Bomb", StarRewardType::Bomb, Type::PlaceableItem, 1},
        StarCase{"Barricade", StarRewardType::Barricade, Type::PlaceableItem, 2},
        StarCase{"Charge", StarRewardType::Charge, Type::SpecialAttack, 0},
        StarCase{"Cannon", StarRewardType::Cannon, Type::SpecialAttack, 1},
        StarCase{"FreezeStrike", StarRewardType::FreezeStrike, Type::SpecialAttack, 2}),
    testing_support::CaseName());

TEST_F(AdRewards, UnknownStarRewardTypeLeavesThePendingReward) {
    // Kept in a local as well, so the test can compare the returned pointer and see afterwards
    // that the amount was not doubled: it must still be 4 after three calls.
    const auto pending = std::make_shared<AdManager::Reward>(Type::SpecialAttack, 2, 4);
    ads->SetAdReward(pending);
    for (int type : {-1, 8, 99}) {
        EXPECT_EQ(ads->CalculateAdStarReward({10, static_cast<StarRewardType>(type), 3, false}),
                  pending);
    }
    EXPECT_EQ(pending->Amount(), 4);
}

TEST_F(AdRewards, TimeBasedBoostCreditsThePreparedBattleItem) {
    // The prepared amount is paid as it stands, with no doubling: 2 pending gives 2 more
    // barricades and an event showing 2.
    ads->SetAdReward(std::make_shared<AdManager::Reward>(Type::PlaceableItem, 2, 2));
    const int barricades = Owned(Type::PlaceableItem, 2);
    ASSERT_TRUE(WatchAd(AdManager::PlacementLevelTimeBasedBoost));
    EXPECT_EQ(Owned(Type::PlaceableItem, 2), barricades + 2);
    ExpectLastReward(Type::PlaceableItem, 2, 2);

    // The first ad used up the offer, so the same placement now pays nothing and raises no event.
    ASSERT_TRUE(WatchAd(AdManager::PlacementLevelTimeBasedBoost));
    EXPECT_EQ(Owned(Type::PlaceableItem, 2), barricades + 2) << "one offer pays once";
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdRewards, TimeBasedBoostWithoutABattleItemPaysNothingButSaves) {
    // Four offers that cannot be credited as a battle item: none at all, a currency, a level start
    // boost, and a special attack whose index 7 lies beyond the three that exist.
    for (auto pending : {std::shared_ptr<AdManager::Reward>(),
                         std::make_shared<AdManager::Reward>(Type::Currency, 0, 100),
                         std::make_shared<AdManager::Reward>(Type::LevelStartBoost, 0, 1),
                         std::make_shared<AdManager::Reward>(Type::SpecialAttack, 7, 1)}) {
        ads->SetAdReward(pending);
        // The first attack is watched because it is where a bad index or a wrong type would land
        // if it were turned into 0.
        const int charges = Owned(Type::SpecialAttack, 0);
        const int saves = backend.Requests();
        ASSERT_TRUE(WatchAd(AdManager::PlacementLevelTimeBasedBoost));
        EXPECT_EQ(Owned(Type::SpecialAttack, 0), charges);
        // The save request still has to come once per watched ad, whatever the offer was.
        EXPECT_EQ(backend.Requests(), saves + 1);
    }
    EXPECT_TRUE(rewards.empty());
}

// The shop popup with the server date it last read.
class FakeShop final : public engine::Component, public ShopServerDate {
public:
    // The test adds this component to the world and never hands it to the ad manager, so the
    // manager has to find the date through the ShopServerDate interface.
    DateTime ServerDate() const override { return date; }
    DateTime date;
};

TEST_F(AdRewards, FreeCoinsAreCountedUnderTheShopsServerDate) {
    auto* shop = World().CreateEntity("Shop")->AddComponent<FakeShop>();
    shop->date = *DateTime::ParseIso8601("2024-03-05T10:00:00Z");
    auto& record = *saves->TempSaveData.FreeCoinsSaveData;
    // Starts at 3 so that the result of 4 shows a count going up, not one being set to a fixed
    // value.
    record.AdsWatched = 3;
    const int coins = game->RegularCurrencyAmount();
    ASSERT_TRUE(WatchAd(AdManager::PlacementFreeCoinsLevel));
    EXPECT_EQ(record.AdsWatched, 4);
    EXPECT_EQ(record.DateWatched, shop->date);
    ASSERT_EQ(rewards.size(), 1u);
    // The prize is drawn at random, so the expected balance is taken from the reward the listener
    // received.
    EXPECT_EQ(game->RegularCurrencyAmount(), coins + rewards[0]->Amount());
    ExpectLastReward(Type::Currency, 0, rewards[0]->Amount());
    // Looks into the saved text itself: the count has to be raised before the save is written, or
    // the file would still hold 3.
    EXPECT_NE(saves->GetSaveJson().find("\"AdsWatched\":4"), std::string::npos);
}

// The free-coin prizes: coins and the percent chance of each, in order.
struct FreeCoinPrize {
    int amount;
    double chance;
};
// The chances add up to exactly 100, so a draw has a row to land on over the whole range. Raising
// one chance means lowering another by the same amount. The average prize is about 247 coins.
constexpr FreeCoinPrize kFreeCoinPrizes[] = {
    {100, 5}, {125, 10}, {150, 20},   {175, 20}, {200, 20},   {250, 10},   {300, 5},
    {500, 3}, {600, 3},  {750, 2.25}, {1000, 1}, {2500, 0.5}, {5000, 0.25}};

TEST_F(AdRewards, FreeCoinDrawsMatchTheTableAndNeverComeUpEmpty) {
    const auto table = AdManager::FreeCoinRewards();
    ASSERT_EQ(table.size(), std::size(kFreeCoinPrizes));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].Amount, kFreeCoinPrizes[i].amount) << "row " << i;
        // The code's table is held against this separate copy first, so the statistics below
        // measure the draw and not a changed table.
        EXPECT_DOUBLE_EQ(table[i].Chance, kFreeCoinPrizes[i].chance) << "row " << i;
    }

    constexpr int kDraws = 100000;
    World().CreateEntity("Shop")->AddComponent<FakeShop>();
    // A fixed seed makes the run repeatable: the same draws come up each time, so the test does
    // not fail now and then by chance.
    World().Rand().Seed(20240305);
    for (int i = 0; i < kDraws; ++i) {
        // Called directly, without showing an ad, which keeps 100000 draws free of world steps.
        ads->GiveRewardFreeCoins();
    }
    ASSERT_EQ(rewards.size(), static_cast<std::size_t>(kDraws)) << "every draw grants a row";
    std::map<int, int> counts;
    for (const auto& r : rewards) {
        ++counts[r->Amount()];
    }
    for (const FreeCoinPrize& row : kFreeCoinPrizes) {
        const double p = row.chance / 100.0;
        const double expected = kDraws * p;
        const double sigma = std::sqrt(kDraws * p * (1.0 - p));
        // The spread of a count follows the binomial formula. For 5000 coins p is 0.0025, so 250
        // are expected with a sigma of about 15.8, and counts roughly 71 either side pass. For 150
        // coins it is 20000 with a margin of about 569.
        EXPECT_NEAR(counts[row.amount], expected, 4.5 * sigma) << row.amount << " coins";
        // Rows already checked are taken out, so whatever is left in the map is an amount the
        // table does not have.
        counts.erase(row.amount);
    }
    EXPECT_TRUE(counts.empty()) << "an amount outside the table was granted";
}

}  // namespace
