// The exact text of the save document: member order, integer-keyed maps,
// the float rule, date-times and null fields, against hand-written documents.
#include "persistence/date_time.h"
#include "persistence/save_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <utility>

namespace {

// Pins down the JSON text that ConvertToJson gives for a SaveData, mostly by comparing whole
// strings, so that a renamed, moved or reformatted member shows up as a failure. The document
// tests fill a SaveData in memory, convert it and, where reading matters, pass the text back
// through ConvertToSaveData. The date tests use DateTime directly, without a save document around
// it. No state is shared between the tests.
TEST(SaveTextForm, NewDocumentWritesEveryMemberInOrder) {
    SaveManager::SaveData data;
    // A fresh SaveData already holds the deal, coin and reward objects and an empty transaction
    // list, so these are written out in full, while the three lists that start unset become null.
    // An unset date is the first day of year 1, without a zone.
    EXPECT_EQ(SaveManager::ConvertToJson(data).value(),
              "{\"TotalPlaytime\":0.0,\"SpecialCurrencyAmount\":0,\"RegularCurrencyAmount\":0,"
              "\"Factions\":{},\"PlaceableItemsAmount\":null,\"SpecialAttacksAmount\":null,"
              "\"StarRewardsClaimed\":null,"
              "\"DailyDealSaveData\":{\"PurchasedIndex\":[false,false,false],"
              "\"DatePurchased\":\"0001-01-01T00:00:00\"},"
              "\"FreeCoinsSaveData\":{\"AdsWatched\":0,\"DateWatched\":\"0001-01-01T00:00:00\"},"
              "\"DailyRewardSaveData\":{\"Claimed\":false,\"DateClaimed\":\"0001-01-01T00:00:00\"},"
              "\"StoreTransactionIDs\":[],\"arenaLevelReached\":1}");
}

TEST(SaveTextForm, FilledDocumentKeepsMapOrderAndNulls) {
    SaveManager::SaveData data;
    data.TotalPlaytime = 5312.25f;
    data.SpecialCurrencyAmount = 7;
    data.RegularCurrencyAmount = 1200;
    SaveManager::FactionSaveData humans("Humans");
    // The first value is the index that becomes the member name: JSON names are text, so 0 is
    // written as "0".
    humans.Levels.emplace_back(0, SaveManager::LevelSaveData("Humans 1", 3));
    // A level without a name, built in place: moving a temporary with an
    // empty name in makes g++ 12 warn (falsely) at -O2 with the sanitizers.
    humans.Levels.emplace_back(std::piecewise_construct, std::forward_as_tuple(2),
                               std::forward_as_tuple());
    // The quotes inside the name must come out escaped, or they would end the JSON string early.
    humans.Units.emplace_back(1, SaveManager::UnitSaveData("Archer \"Bow\"", 2, 4));
    // The faction has to be complete before this line, because later changes to the local variable
    // would not reach the document.
    data.Factions.emplace_back(0, humans);
    data.Factions.emplace_back(10, SaveManager::FactionSaveData("Orcs"));
    data.PlaceableItemsAmount = std::vector<int>{1, -1, 0};
    data.StarRewardsClaimed = std::vector<bool>{true, false};
    // Clears a list inside an object that stays: PurchasedIndex becomes null and DatePurchased is
    // still written beside it.
    data.DailyDealSaveData->PurchasedIndex = std::nullopt;
    data.DailyDealSaveData->DatePurchased = *DateTime::ParseIso8601("2024-03-09T00:00:00Z");
    // Here the object itself is gone, so one null takes the place of all its members.
    data.FreeCoinsSaveData = nullptr;
    data.StoreTransactionIDs->push_back("GPA.1234");
    data.arenaLevelReached = 31;
    EXPECT_EQ(SaveManager::ConvertToJson(data).value(),
              "{\"TotalPlaytime\":5312.25,\"SpecialCurrencyAmount\":7,"
              "\"RegularCurrencyAmount\":1200,\"Factions\":{"
              "\"0\":{\"FactionName\":\"Humans\",\"Levels\":{"
              "\"0\":{\"LevelName\":\"Humans 1\",\"StarsCollected\":3},"
              "\"2\":{\"LevelName\":null,\"StarsCollected\":0}},"
              "\"Units\":{\"1\":{\"UnitName\":\"Archer \\\"Bow\\\"\",\"CurrentStatus\":2,"
              "\"CurrentLevel\":4}}},"
              "\"10\":{\"FactionName\":\"Orcs\",\"Levels\":{},\"Units\":{}}},"
              "\"PlaceableItemsAmount\":[1,-1,0],\"SpecialAttacksAmount\":null,"
              "\"StarRewardsClaimed\":[true,false],"
              "\"DailyDealSaveData\":{\"PurchasedIndex\":null,"
              "\"DatePurchased\":\"2024-03-09T00:00:00Z\"},"
              "\"FreeCoinsSaveData\":null,"
              "\"DailyRewardSaveData\":{\"Claimed\":false,\"DateClaimed\":\"0001-01-01T00:00:00\"},"
              "\"StoreTransactionIDs\":[\"GPA.1234\"],\"arenaLevelReached\":31}");
}

TEST(SaveTextForm, PlaytimeIsTheShortestFloatTextWithAPoint) {
    struct Case {
        float value;
        const char* text;
    };
    // A whole number gets ".0" (2 to the power 24 is written 16777216.0), but a text with an
    // exponent gets no point. 0.1 must not turn into 0.10000000149, which is what its digits look
    // like after widening to double.
    for (const Case c :
         {Case{0.0f, "0.0"}, Case{5312.25f, "5312.25"}, Case{0.1f, "0.1"},
          Case{16777216.0f, "16777216.0"}, Case{3e9f, "3e+09"}, Case{123.456f, "123.456"}}) {
        SaveManager::SaveData data;
        data.TotalPlaytime = c.value;
        const std::string text = SaveManager::ConvertToJson(data).value();
        // TotalPlaytime is the first member, so everything before the first comma is its name and
        // number, such as {"TotalPlaytime":0.1.
        EXPECT_EQ(text.substr(0, text.find(',')), std::string("{\"TotalPlaytime\":") + c.text);
        // Exact equality is meant: the shortest text still has enough digits to give back the same
        // float.
        EXPECT_EQ(SaveManager::ConvertToSaveData(text)->TotalPlaytime, c.value);
    }
}

TEST(SaveTextForm, DateTimesRoundTripWithFractionAndZone) {
    struct Case {
        const char* read;
        const char* written;
    };
    // Seven fraction digits are kept. Further ones are cut, not rounded (.123456789 gives
    // .1234567, not .1234568), and trailing zeros are dropped. An offset is turned into UTC: 01:00
    // at +02:00 is 23:00 on the day before, written with Z.
    for (const Case c : {
             Case{"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
             Case{"2024-05-01T10:20:30Z", "2024-05-01T10:20:30Z"},
             Case{"2024-05-01T10:20:30.5Z", "2024-05-01T10:20:30.5Z"},
             Case{"2024-05-01T10:20:30.1234567Z", "2024-05-01T10:20:30.1234567Z"},
             Case{"2024-05-01T10:20:30.1230000", "2024-05-01T10:20:30.123"},
             Case{"2024-05-01T10:20:30.123456789Z", "2024-05-01T10:20:30.1234567Z"},
             Case{"2024-05-01T01:00:00+02:00", "2024-04-30T23:00:00Z"},
             Case{"2024-02-29T23:59:59", "2024-02-29T23:59:59"},
             Case{"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z"},
         }) {
        const auto parsed = DateTime::ParseIso8601(c.read);
        ASSERT_TRUE(parsed.has_value()) << c.read;
        EXPECT_EQ(parsed->ToIso8601(), c.written) << c.read;
    }
    // Refused in turn: a leap day in a common year, a missing time, hour 24, a point without
    // digits, year 0, a space for the T, text after the end, and nothing at all.
    for (const char* bad :
         {"2023-02-29T00:00:00", "2024-05-01", "2024-05-01T24:00:00", "2024-05-01T10:20:30.Z",
          "0000-01-01T00:00:00", "2024-05-01 10:20:30", "2024-05-01T10:20:30Zjunk", ""}) {
        EXPECT_FALSE(DateTime::ParseIso8601(bad).has_value()) << bad;
    }
}

TEST(SaveTextForm, UtcTimesComeFromTheSystemClock) {
    using namespace std::chrono;
    const auto epoch = DateTime::FromUtc(DateTime::UtcTime(DateTime::Ticks(0)));
    // Checking the text as well as the way back matters, since equal and opposite errors in the
    // two conversions would cancel out in the count below.
    EXPECT_EQ(epoch.ToIso8601(), "1970-01-01T00:00:00Z");
    EXPECT_EQ(epoch.ToUtc().time_since_epoch().count(), 0);
}

TEST(SaveTextForm, UnwritableValuesFailWithoutText) {
    SaveManager::SaveData infinite;
    infinite.TotalPlaytime = std::numeric_limits<float>::infinity();
    SaveManager::SaveData badName;
    // 0xC3 opens a two-byte UTF-8 sequence, but "(" cannot be its second byte, so this name is not
    // valid UTF-8 and has no JSON form.
    badName.Factions.emplace_back(0, SaveManager::FactionSaveData("\xc3("));
    SaveManager::SaveData badId;
    badId.StoreTransactionIDs->push_back("id\xff");
    for (const SaveManager::SaveData* data : {&infinite, &badName, &badId}) {
        EXPECT_FALSE(SaveManager::ConvertToJson(*data).has_value());
    }
}

TEST(SaveTextForm, AnIndexGivenTwiceIsWrittenOnceSoTheDocumentReadsBack) {
    SaveManager::SaveData data;
    SaveManager::FactionSaveData humans("Humans");
    humans.Levels.emplace_back(4, SaveManager::LevelSaveData("first", 1));
    // Levels is a list of pairs, so nothing stops it from holding index 4 twice, whereas a JSON
    // object should name each member once.
    humans.Levels.emplace_back(4, SaveManager::LevelSaveData("second", 2));
    data.Factions.emplace_back(0, humans);
    const std::string text = SaveManager::ConvertToJson(data).value();
    // The later entry wins, and the earlier one leaves no trace in the text.
    EXPECT_NE(text.find(R"("Levels":{"4":{"LevelName":"second","StarsCollected":2}})"),
              std::string::npos)
        << text;
    EXPECT_NE(SaveManager::ConvertToSaveData(text), nullptr);
}

}  // namespace
