// Loading and applying save documents: failures end in OnError with nothing
// applied, stale entries are skipped, and a saved game loads back exactly.
#include "persistence/save_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace {

// Checks SaveManager in both directions: Load turns a text into a document, checks it and applies
// it to game and content, and GetSaveJson turns the current state back into text. A document with
// a malformed or out-of-range value is refused whole, while an entry that names something the
// content lacks is skipped and the rest applied. Tests load literal documents and then read the
// counters, the log and the content; those about saving use the recording backend or feed the
// written text to ConvertToSaveData. Loading completes within the call. The fixture's own empty
// load precedes its subscriptions, so the counters start at 0.
class SaveManagerTest : public SaveFixture {};

TEST_F(SaveManagerTest, RejectedTextsRaiseOnlyOnErrorAndChangeNothing) {
    struct Case {
        const char* what;
        // A std::string because one case has a NUL byte inside the text, where a plain char
        // pointer would end.
        std::string text;
        // Only the beginning of the first logged line, so the parser's own wording after it is
        // left open.
        const char* firstLine;
    };
    // Paths in the messages count from 0, so [true,1] fails at StarRewardsClaimed/1. 3000000000
    // exceeds the int maximum of 2147483647. "0" and "00" are different JSON names but the same
    // index, so they count as a duplicate. 4e9 seconds is about 127 years.
    const Case cases[] = {
        {"empty", "", "Save Manager: Load json is empty or null"},
        {"not JSON", "{\"RegularCurrencyAmount\":5,", "Save Manager: [json.exception.parse_error"},
        {"literal null", "null", "Save Manager: SaveDataObject is null"},
        {"not an object", "[1,2]", "Save Manager: at (root): expected an object, found an array"},
        {"wrong type late in the document",
         R"({"RegularCurrencyAmount":500,"Factions":{"0":{"Levels":{"0":{"StarsCollected":"3"}}}}})",
         "Save Manager: at Factions/0/Levels/0/StarsCollected: expected an integer"},
        {"integer out of range", R"({"SpecialCurrencyAmount":3000000000})",
         "Save Manager: at SpecialCurrencyAmount: the integer 3000000000 is out of range"},
        {"null where a number belongs", R"({"TotalPlaytime":null})",
         "Save Manager: at TotalPlaytime: expected a number, found null"},
        {"fractional integer", R"({"arenaLevelReached":2.5})",
         "Save Manager: at arenaLevelReached: expected an integer"},
        {"map key not an index", R"({"Factions":{"first":{}}})",
         "Save Manager: at Factions/first: expected a decimal index as member name"},
        {"index twice", R"({"Factions":{"0":{},"00":{}}})",
         "Save Manager: at Factions/00: index 0 appears twice"},
        {"bad date", R"({"DailyRewardSaveData":{"DateClaimed":"yesterday"}})",
         "Save Manager: at DailyRewardSaveData/DateClaimed: expected an ISO 8601 date-time"},
        {"element of wrong type", R"({"StarRewardsClaimed":[true,1]})",
         "Save Manager: at StarRewardsClaimed/1: expected a boolean, found an integer"},
        // Values the game never writes: as wrong as a wrong type.
        {"negative coins", R"({"RegularCurrencyAmount":-5})",
         "Save Manager: at RegularCurrencyAmount: expected a whole number from 0"},
        {"negative item count", R"({"PlaceableItemsAmount":[9,-1]})",
         "Save Manager: at PlaceableItemsAmount/1: expected a whole number from 0"},
        {"negative ads watched", R"({"FreeCoinsSaveData":{"AdsWatched":-1}})",
         "Save Manager: at FreeCoinsSaveData/AdsWatched: expected a whole number from 0"},
        {"four stars on a level", R"({"Factions":{"0":{"Levels":{"0":{"StarsCollected":4}}}}})",
         "Save Manager: at Factions/0/Levels/0/StarsCollected: expected a whole number from 0 "
         "to 3"},
        {"negative unit level",
         R"({"Factions":{"0":{"Units":{"0":{"CurrentStatus":2,"CurrentLevel":-3}}}}})",
         "Save Manager: at Factions/0/Units/0/CurrentLevel: expected a whole number from 0"},
        {"negative play time", R"({"TotalPlaytime":-1.0})",
         "Save Manager: at TotalPlaytime: expected seconds from 0 to a hundred years"},
        {"play time past a hundred years", R"({"TotalPlaytime":4e9})",
         "Save Manager: at TotalPlaytime: expected seconds from 0 to a hundred years"},
        {"duplicate key", R"({"RegularCurrencyAmount":5000,"RegularCurrencyAmount":120})",
         "Save Manager: member \"RegularCurrencyAmount\" appears twice"},
        {"text after a NUL", std::string("{\"RegularCurrencyAmount\":5}\0{}", 29),
         "Save Manager: the text holds a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that Lines()[0] is the first line of this load and not
        // of an earlier one.
        engine::LogCapture log;
        // All cases share one fixture, so the counters are cleared before each load.
        populatedCount = errorCount = 0;
        saves->Load(c.text);
        EXPECT_EQ(errorCount, 1);
        EXPECT_EQ(populatedCount, 0);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines()[0].rfind(c.firstLine, 0), 0u) << log.Lines()[0];
        // The empty text has a line of its own and is not held to the checks below.
        if (c.text.empty()) {
            continue;
        }
        // For the literal null this is the first line itself; for the other texts it follows the
        // line that gives the reason.
        EXPECT_TRUE(log.Contains("Save Manager: SaveDataObject is null"));
        // The document with the late wrong type holds 500 valid coins ahead of the bad member, so
        // 0 here shows that nothing is applied until the whole text has been accepted.
        EXPECT_EQ(game->RegularCurrencyAmount(), 0);
        EXPECT_EQ(game->TotalStarsCollectedAmount, 0);
        EXPECT_EQ(Level(0, 0).StarsCollected, 0);
    }
}

TEST_F(SaveManagerTest, MissingOrNullAmountArraysKeepContentValues) {
    // The arrays are absent, null or empty in turn. None of these may be read as amounts of zero.
    for (const char* text : {R"({"RegularCurrencyAmount":1})",
                             R"({"PlaceableItemsAmount":null,"SpecialAttacksAmount":null,)"
                             R"("StarRewardsClaimed":null})",
                             R"({"PlaceableItemsAmount":[],"StarRewardsClaimed":[]})"}) {
        SCOPED_TRACE(text);
        populatedCount = 0;
        saves->Load(text);
        EXPECT_EQ(populatedCount, 1);
        // The 3 here and the 4 below are the quantities the content started with.
        EXPECT_EQ(content->PlaceableItems[2]->QuantityOwned, 3);
        EXPECT_EQ(content->SpecialAttacks[0]->QuantityOwned, 4);
        EXPECT_FALSE(game->StarRewards[0].IsRewardClaimed);
    }
}

// Declared ahead because the two types need each other: the case holds a function that takes the
// fixture, and the fixture takes its parameter type from the case.
class MissingKey;

// One member left out of a document that sets every member away from its
// default: what the game holds after loading it.
struct MissingKeyCase {
    const char* name;  // the member left out
    // Reduces the member to one int so that all cases share a table. It is a plain function
    // pointer, so the lambdas below cannot capture anything.
    int (*read)(MissingKey&);
    int whenPresent;
    int whenMissing;
};

// These members are protected in the base. They are made public because the readers are lambdas
// outside the class and reach them through a reference.
class MissingKey : public SaveFixture, public ::testing::WithParamInterface<MissingKeyCase> {
public:
    using SaveFixture::content;
    using SaveFixture::game;
    using SaveFixture::saves;
};

TEST_P(MissingKey, TakesTheDefaultNotWhatTheLastDocumentSaid) {
    const MissingKeyCase& c = GetParam();
    nlohmann::json document = nlohmann::json::parse(
        R"({"TotalPlaytime":300.5,"SpecialCurrencyAmount":35,"RegularCurrencyAmount":1870,)"
        R"("DailyDealSaveData":{"PurchasedIndex":[true,true,true],)"
        R"("DatePurchased":"2024-03-09T00:00:00Z"},)"
        R"("FreeCoinsSaveData":{"AdsWatched":2,"DateWatched":"2024-03-09T17:45:12Z"},)"
        R"("DailyRewardSaveData":{"Claimed":true,"DateClaimed":"2024-03-08T23:59:59Z"},)"
        R"("StoreTransactionIDs":["GPA.3312"],"arenaLevelReached":7})");
    saves->Load(document.dump());
    // Confirms that the first load really moved the value away from its default; without this, a
    // value that was never applied would pass the last check.
    ASSERT_EQ(c.read(*this), c.whenPresent);
    // The second document differs only by this one member, so a value left over from the first
    // load would still equal whenPresent. For arenaLevelReached the result must go from 7 to 1.
    document.erase(c.name);
    saves->Load(document.dump());
    // Both loads must succeed: a missing member is no error.
    EXPECT_EQ(populatedCount, 2);
    EXPECT_EQ(c.read(*this), c.whenMissing);
}

INSTANTIATE_TEST_SUITE_P(
    SaveManager, MissingKey,
    ::testing::Values(
        MissingKeyCase{"arenaLevelReached",
                       [](MissingKey& f) { return f.content->Arena->LevelReached; }, 7, 1},
        MissingKeyCase{"RegularCurrencyAmount",
                       [](MissingKey& f) { return f.game->RegularCurrencyAmount(); }, 1870, 0},
        MissingKeyCase{"SpecialCurrencyAmount",
                       [](MissingKey& f) { return f.game->SpecialCurrencyAmount(); }, 35, 0},
        MissingKeyCase{
            "TotalPlaytime",
            [](MissingKey& f) { return static_cast<int>(f.saves->TempSaveData.TotalPlaytime); },
            300, 0},
        MissingKeyCase{"StoreTransactionIDs",
                       [](MissingKey& f) {
                           // Dereferenced without a check even when the member is left out,
                           // because a load puts an empty list there and not a null pointer.
                           return static_cast<int>(
                               f.saves->TempSaveData.StoreTransactionIDs->size());
                       },
                       1, 0},
        MissingKeyCase{
            "FreeCoinsSaveData",
            [](MissingKey& f) { return f.saves->TempSaveData.FreeCoinsSaveData->AdsWatched; }, 2,
            0},
        MissingKeyCase{"DailyRewardSaveData",
                       [](MissingKey& f) {
                           // A missing record becomes a new one, in which nothing is claimed.
                           return f.saves->TempSaveData.DailyRewardSaveData->Claimed ? 1 : 0;
                       },
                       1, 0},
        MissingKeyCase{"DailyDealSaveData",
                       [](MissingKey& f) {
                           // The record and its flags both exist after the load without this
                           // member, with every flag false, so the count falls from 3 to 0.
                           const auto& bought =
                               *f.saves->TempSaveData.DailyDealSaveData->PurchasedIndex;
                           return static_cast<int>(std::count(bought.begin(), bought.end(), true));
                       },
                       3, 0}),
    testing_support::CaseName());

TEST_F(SaveManagerTest, TheWriterNeverEmitsWhatTheReaderRefuses) {
    // The largest purse, and a play time a hundred years long: both stay in
    // range, so the next start reads the save back.
    game->SetRegularCurrencyAmount(std::numeric_limits<int>::max());
    // 2147483647 + 500 does not fit an int, so the purse has to stay at the maximum and not wrap
    // to a negative amount, which the reader refuses.
    game->AddRegularCurrencyAmount(500);
    // Starts from 0, so a plain sum would be -20, another value the reader turns down.
    game->AddSpecialCurrencyAmount(-20);
    // About 127 years, beyond the hundred the reader accepts, so writing it unchanged would make
    // the whole save unreadable.
    saves->TempSaveData.TotalPlaytime = 4.0e9f;
    const auto read = SaveManager::ConvertToSaveData(saves->GetSaveJson());
    // ConvertToSaveData returns null for a text it refuses, so this is the main check, and the
    // values are looked at only after it.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->RegularCurrencyAmount, std::numeric_limits<int>::max());
    EXPECT_EQ(read->SpecialCurrencyAmount, 0);
    // A hundred years is about 3.15e9 seconds. The bound shows that the time was cut to the limit
    // and not reset to 0.
    EXPECT_GT(read->TotalPlaytime, 3.1e9f);
}

TEST_F(SaveManagerTest, NothingIsSavedUntilTheStoredProgressHasBeenRead) {
    SaveManager::SaveData progress;
    progress.RegularCurrencyAmount = 5000;
    // Withdraws the permission to save that the fixture's empty load gave. An empty store means
    // there is nothing to lose; a failed read means progress may exist that a save would
    // overwrite.
    saves->LoadFailed("the saved game did not open", false);
    EXPECT_TRUE(saves->StoredProgressUnreadable());
    EXPECT_EQ(errorCount, 1);
    saves->Save();
    // The request is stopped inside SaveManager and never gets to the backend.
    EXPECT_EQ(backend.Requests(), 0);
    // A retry that reads brings saving back.
    saves->PopulateData(progress);
    saves->Save();
    EXPECT_EQ(backend.Requests(), 1);
}

TEST_F(SaveManagerTest, AFailedSaveIsRaisedEveryTimeAndCounted) {
    int failures = 0;
    auto failed = saves->OnSaveFailed.Subscribe([&] { ++failures; });
    saves->DocumentNotStored("No space left on device");
    // The same text again on purpose: a repeated message is raised and counted like a new one.
    saves->DocumentNotStored("No space left on device");
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(saves->SaveFailures(), 2);
}

TEST_F(SaveManagerTest, AmountArraysApplyUpToTheShorterLength) {
    // Two amounts reach only the first two items, so item 2 keeps the 3 from the content. The
    // explicit 0 is an amount to apply and not a gap. The arrays have different lengths, and each
    // is matched to its own list.
    saves->Load(R"({"PlaceableItemsAmount":[9,0],"SpecialAttacksAmount":[1,2,3,4],)"
                R"("StarRewardsClaimed":[true,false,true,true]})");
    EXPECT_EQ(content->PlaceableItems[0]->QuantityOwned, 9);
    EXPECT_EQ(content->PlaceableItems[1]->QuantityOwned, 0);
    EXPECT_EQ(content->PlaceableItems[2]->QuantityOwned, 3);
    EXPECT_EQ(content->SpecialAttacks[2]->QuantityOwned, 3);
    EXPECT_TRUE(game->StarRewards[2].IsRewardClaimed);
}

TEST_F(SaveManagerTest, IndicesTheContentLacksAreSkippedWithAWarning) {
    engine::LogCapture log;
    // One document mixes valid and stale entries. "-1" is a decimal index and so passes the
    // parser, unlike "first", which has the whole document refused; it is then skipped because no
    // such level exists.
    saves->Load(R"({"RegularCurrencyAmount":50,"Factions":{)"
                R"("0":{"Levels":{"0":{"StarsCollected":3},"7":{"StarsCollected":3},)"
                R"("-1":{"StarsCollected":2}},)"
                R"("Units":{"1":{"CurrentStatus":2,"CurrentLevel":5},"9":{"CurrentStatus":2},)"
                R"("0":{"CurrentStatus":7,"CurrentLevel":3}}},)"
                R"("5":{"Levels":{"0":{"StarsCollected":3}}}}})");
    // Stale entries lead to warnings only, so the load counts as a success.
    EXPECT_EQ(populatedCount, 1);
    EXPECT_EQ(errorCount, 0);
    EXPECT_EQ(game->RegularCurrencyAmount(), 50);
    EXPECT_EQ(Level(0, 0).StarsCollected, 3);
    EXPECT_EQ(Faction(0).StarsCollected, 3);  // skipped levels add no stars
    EXPECT_EQ(game->TotalStarsCollectedAmount, 3);
    EXPECT_EQ(Unit(0, 1).Status, UnitData::UnitStatus::Owned);
    // The valid unit is applied although its neighbours in the same map are skipped.
    EXPECT_EQ(Unit(0, 1).Level, 5);
    // The unknown status drops the whole entry, so its level 3 is not taken either.
    EXPECT_EQ(Unit(0, 0).Level, 1);  // status 7 does not exist: unit left as it was
    EXPECT_TRUE(log.Contains("Save Manager: level 7 of faction 0 is not in the content; skipped"));
    EXPECT_TRUE(log.Contains("Save Manager: level -1 of faction 0 is not in the content; skipped"));
    EXPECT_TRUE(log.Contains("Save Manager: unit 9 of faction 0 is not in the content; skipped"));
    EXPECT_TRUE(log.Contains("Save Manager: unit 0 of faction 0 has no status 7; skipped"));
    EXPECT_TRUE(log.Contains("Save Manager: faction 5 is not in the content; skipped"));
}

TEST_F(SaveManagerTest, FactionStarSumAboveItsLevelsKeepsTheTotal) {
    // Faction A has four levels; a document claiming 5 x 3 stars is stale.
    saves->Load(R"({"Factions":{"0":{"Levels":{"0":{"StarsCollected":3},"1":{"StarsCollected":3},)"
                R"("2":{"StarsCollected":3},"3":{"StarsCollected":3}}}}})");
    // Four levels with 3 stars each give 12, for the faction and for the total alike.
    EXPECT_EQ(game->TotalStarsCollectedAmount, 12);
    EXPECT_EQ(Faction(0).StarsCollected, 12);
}

TEST_F(SaveManagerTest, FactionStarSumPastTheIntegerRangeKeepsTheFactionAsItWas) {
    saves->Load(R"({"Factions":{"0":{"Levels":{"0":{"StarsCollected":3}}}}})");
    // 2 x 2147483647 + 2 stars: summed in int it would come round to 0 and
    // wipe the faction's 3 stars; no level holds more than 3, so the
    // document is refused whole.
    saves->Load(R"({"Factions":{"0":{"Levels":{"0":{"StarsCollected":2147483647},)"
                R"("1":{"StarsCollected":2147483647},"2":{"StarsCollected":2}}}}})");
    // Only the first load counts as populated, and the 3 stars it brought are still there.
    EXPECT_EQ(populatedCount, 1);
    EXPECT_EQ(Faction(0).StarsCollected, 3);
    EXPECT_EQ(game->TotalStarsCollectedAmount, 3);
}

TEST_F(SaveManagerTest, ASecondLoadDoesNotCountStarsTwice) {
    const std::string text = R"({"Factions":{"0":{"Levels":{"0":{"StarsCollected":2}}}}})";
    saves->Load(text);
    saves->Load(text);
    // The total is worked out anew by each load; adding to the earlier one would give 4.
    EXPECT_EQ(game->TotalStarsCollectedAmount, 2);
    EXPECT_EQ(populatedCount, 2);
}

TEST_F(SaveManagerTest, NullRecordsBecomeNewOnesAndDealFlagsCoverThreeSlots) {
    // Null is accepted for a record or a list and gives a new, empty one, whereas null in place of
    // a number is refused.
    saves->Load(R"({"DailyDealSaveData":{"PurchasedIndex":[true]},"FreeCoinsSaveData":null,)"
                R"("DailyRewardSaveData":null,"StoreTransactionIDs":null})");
    ASSERT_NE(saves->TempSaveData.DailyDealSaveData, nullptr);
    // One stored flag is filled up to three with false, so code that indexes the three deals stays
    // within the vector.
    EXPECT_EQ(*saves->TempSaveData.DailyDealSaveData->PurchasedIndex,
              (std::vector<bool>{true, false, false}));
    ASSERT_NE(saves->TempSaveData.FreeCoinsSaveData, nullptr);
    ASSERT_NE(saves->TempSaveData.DailyRewardSaveData, nullptr);
    ASSERT_NE(saves->TempSaveData.StoreTransactionIDs, nullptr);
    EXPECT_TRUE(saves->TempSaveData.StoreTransactionIDs->empty());
}

TEST_F(SaveManagerTest, UnknownMembersAreIgnored) {
    // Extra members are tried at the top level and inside a level entry, so a document with
    // additions still loads at either depth.
    saves->Load(R"({"RegularCurrencyAmount":3,"FutureFeature":{"x":[1,2]},)"
                R"("Factions":{"0":{"Levels":{"0":{"StarsCollected":1,"Extra":true}}}}})");
    EXPECT_EQ(populatedCount, 1);
    EXPECT_EQ(game->RegularCurrencyAmount(), 3);
}

TEST_F(SaveManagerTest, EmptyFirstStartKeepsContentDefaults) {
    saves->Load("");
    // Counts only the load above, because the fixture's own empty load ran before the counter was
    // subscribed.
    EXPECT_EQ(errorCount, 1);
    EXPECT_EQ(game->RegularCurrencyAmount(), 0);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
    EXPECT_EQ(game->TotalStarsCollectedAmount, 0);
    EXPECT_EQ(content->PlaceableItems[1]->QuantityOwned, 2);
}

TEST_F(SaveManagerTest, SaveHandsTheCurrentDocumentToTheBackend) {
    game->SetRegularCurrencyAmount(77);
    Unit(0, 0).Level = 3;
    // Takes the level from 3 to 4 and asks for a save by itself. Save is not called here, and
    // setting the coins asks for none, so exactly one request is expected.
    Unit(0, 0).Upgrade();  // records ask through the registered save service
    // Stops the test if nothing was recorded, since the next lines index the first document.
    ASSERT_EQ(backend.Requests(), 1);
    EXPECT_NE(backend.Documents()[0].find("\"RegularCurrencyAmount\":77"), std::string::npos);
    EXPECT_NE(backend.Documents()[0].find("\"CurrentLevel\":4"), std::string::npos);
}

TEST_F(SaveManagerTest, LockedRecordsAreNotWrittenAndPlaytimeGrowsWithTheRun) {
    // Sets the base that the running time is added to: 100 seconds stored plus 2 of run gives 102.
    saves->Load(R"({"TotalPlaytime":100.0})");
    RunSeconds(2.0);
    const std::string first = saves->GetSaveJson();
    RunSeconds(1.0);
    const std::string second = saves->GetSaveJson();
    const auto playtime = [](const std::string& text) {
        return SaveManager::ConvertToSaveData(text)->TotalPlaytime;
    };
    EXPECT_NEAR(playtime(first), 102.0f, 0.05f);
    // Writing must not move the base. If the first text had added its 2 seconds to it, the second
    // would come to about 105 and the difference to 3.
    EXPECT_NEAR(playtime(second) - playtime(first), 1.0f, 0.05f);
    // Searching the text directly depends on the order in which members are written: index, name,
    // then levels.
    EXPECT_NE(first.find("\"Factions\":{\"0\":{\"FactionName\":\"A\",\"Levels\":{\"0\":"),
              std::string::npos);
    // Faction B and unit A1 are still locked, so they must not appear at all.
    EXPECT_EQ(first.find("\"1\":{\"FactionName\":\"B\""), std::string::npos);
    EXPECT_EQ(first.find("\"UnitName\":\"A1\""), std::string::npos);
}

// A whole game saved and loaded onto fresh content, as the next start does.
class SaveRoundTrip : public SaveFixture {};

TEST_F(SaveRoundTrip, ProgressLoadsBackToTheSameDocument) {
    // Progress: stars in both factions, purchases, upgrades, claims, dates.
    saves->Load(R"({"TotalPlaytime":12.5})");
    // The levels get 3, 3, 3 and 1 stars, which makes the 10 given to the faction below. With the
    // 2 of the second faction the total is 12, checked again after loading.
    for (int l = 0; l < 4; ++l) {
        Level(0, l).Populate(l == 3 ? 1 : 3);
    }
    Faction(0).Populate(10);
    game->CheckUnlockFactionUnitsArena();
    Level(1, 0).Populate(2);
    Faction(1).Populate(2);
    game->CheckUnlockFactionUnitsArena();
    // Buying and then upgrading moves both the unit's status and its level away from what fresh
    // content holds, so both must come from the document.
    Unit(0, 1).Buy();
    Unit(0, 1).Upgrade();
    game->SetRegularCurrencyAmount(1234);
    game->SetSpecialCurrencyAmount(56);
    content->SpecialAttacks[2]->QuantityOwned = 0;
    game->StarRewards[1].IsRewardClaimed = true;
    content->Arena->LevelReached = 4;
    saves->TempSaveData.DailyRewardSaveData->Claimed = true;
    // The quarter second is there so that a date cut to whole seconds would change the text and
    // fail the comparison.
    saves->TempSaveData.DailyRewardSaveData->DateClaimed =
        *DateTime::ParseIso8601("2024-06-01T08:15:00.25Z");
    // Only the middle flag is set, so a shifted or filled-up list would show.
    saves->TempSaveData.DailyDealSaveData->PurchasedIndex = std::vector<bool>{false, true, false};
    saves->TempSaveData.StoreTransactionIDs->push_back("T-1");
    // Taken before the managers are destroyed, since game and saves belong to that entity.
    const std::string saved = saves->GetSaveJson();

    // A fresh run: new content, new managers, the start-up flow.
    World().DestroyImmediate(managers);
    // GameManager publishes itself through a static pointer, so the old one has to be gone before
    // the new run creates its own.
    ASSERT_EQ(GameManager::Instance, nullptr);
    testing_support::TestWorld run;
    // Read again from the same catalogue, so no quantity, level or status set above carries over
    // except through the saved text.
    auto freshContent = CatalogueLoader::Load(DataDir() / "catalogue").Catalogue;
    engine::Entity* freshManagers = run.World().CreateEntity("Managers");
    auto* freshGame = freshManagers->AddComponent<GameManager>();
    auto* freshSaves = freshManagers->AddComponent<SaveManager>();
    // Wired before the load, because loading writes amounts, stars and statuses into the content.
    freshGame->WireContent(*freshContent);
    int freshPopulated = 0;
    auto s = freshSaves->OnDataPopulated.Subscribe([&] { ++freshPopulated; });
    freshSaves->Load(saved);
    // Run after the load, once the stars are in place, as the first run does after setting them.
    freshGame->CheckUnlockFactionUnitsArena();
    EXPECT_EQ(freshPopulated, 1);
    EXPECT_EQ(freshGame->TotalStarsCollectedAmount, 12);
    EXPECT_TRUE(freshContent->Arena->Unlocked());
    // The whole text must match, play time included: the new world has run no frames, so nothing
    // is added to the stored seconds.
    EXPECT_EQ(freshSaves->GetSaveJson(), saved);
    // freshContent was declared after run and is therefore destroyed before it, so the managers
    // wired to it are removed first.
    run.World().DestroyImmediate(freshManagers);
}

}  // namespace
