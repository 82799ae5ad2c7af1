// The replay file and the running battle's log: what is written reads back
// the same, a log cut short by a kill loses only its unfinished line, and
// anything damaged is refused with its reason.
#include "battle/battle_replay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The damaged cases cut and replace pieces of this sample's JSON text, such as the first random
// number and the boost command, so changing a value here can break them.
BattleReplay Sample() {
    BattleReplay r;
    r.GameVersion = "0.1.0";
    r.Randomness = {0x0123456789abcdefull, 0xfedcba9876543210ull};
    // The phase is compared for exact equality later, so the written text must keep enough digits
    // to restore the same double.
    r.PhysicsPhase = 0.0033333394676446915;
    r.LevelType = 1;
    r.Faction = 0;
    r.Level = 3;
    r.ContentHash = "cf357029e6c8b0d6";
    // Quotes and a line break inside the document check that it is escaped; in the log an
    // unescaped break would split the header line.
    r.SaveDocument = R"({"coins": 5, "text": "with \"quotes\"\nand a line"})";
    // Ticks rise from entry to entry, and members left out take their defaults. Every kind of
    // command appears except Restart.
    r.Commands = {{181, BattleCommand::Kind::Unit, 0, 2},
                  {351, BattleCommand::Kind::Item, 1, 0, -5.333333969116211f},
                  {400, BattleCommand::Kind::Pause},
                  {401, BattleCommand::Kind::Resume},
                  {402, BattleCommand::Kind::Special, 2},
                  {403, BattleCommand::Kind::Boost}};
    r.Result = "won";
    r.Checksum = "edc5d90b2b67c7ba";
    r.EndTick = 3246;
    return r;
}

// Only what both the replay file and the log carry is compared. Result, checksum and end tick are
// left to the callers, because a log describes a battle that has not finished.
void ExpectSameBattle(const BattleReplay& a, const BattleReplay& b) {
    EXPECT_EQ(a.GameVersion, b.GameVersion);
    EXPECT_EQ(a.Randomness.a, b.Randomness.a);
    EXPECT_EQ(a.Randomness.b, b.Randomness.b);
    EXPECT_EQ(a.PhysicsPhase, b.PhysicsPhase);
    EXPECT_EQ(a.LevelType, b.LevelType);
    EXPECT_EQ(a.Faction, b.Faction);
    EXPECT_EQ(a.Level, b.Level);
    EXPECT_EQ(a.ContentHash, b.ContentHash);
    EXPECT_EQ(a.SaveDocument, b.SaveDocument);
    EXPECT_EQ(a.Commands, b.Commands);
}

TEST(BattleReplay, AReplayReadsBackExactly) {
    const BattleReplay written = Sample();
    std::string error;
    const auto read = BattleReplay::FromJson(written.ToJson(), error);
    ASSERT_TRUE(read) << error;
    ExpectSameBattle(*read, written);
    EXPECT_EQ(read->Result, "won");
    EXPECT_EQ(read->Checksum, written.Checksum);
    EXPECT_EQ(read->EndTick, 3246);
}

TEST(BattleReplay, ALogReadsBackAsTheBattleSoFar) {
    const BattleReplay written = Sample();
    std::string log = written.LogHeader();
    for (const BattleCommand& c : written.Commands) {
        log += BattleReplay::LogLine(c);
    }
    std::string error;
    const auto read = BattleReplay::FromLog(log, error);
    ASSERT_TRUE(read) << error;
    ExpectSameBattle(*read, written);
    // The sample says "won", but the log does not carry the outcome, so reading it back gives
    // "none".
    EXPECT_EQ(read->Result, "none");
}

TEST(BattleReplay, ALogCutShortLosesOnlyTheUnfinishedCommand) {
    const BattleReplay written = Sample();
    std::string log = written.LogHeader() + BattleReplay::LogLine(written.Commands[0]);
    const std::string next = BattleReplay::LogLine(written.Commands[1]);
    // Half a line without its line break stands for a write that was interrupted. The reader must
    // drop it and still succeed, with the first command intact.
    log += next.substr(0, next.size() / 2);
    std::string error;
    const auto read = BattleReplay::FromLog(log, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->Commands.size(), 1u);
    EXPECT_EQ(read->Commands[0], written.Commands[0]);
}

struct Damaged {
    std::string name;
    bool log;
    std::string text;
    const char* reason;
};

// The test framework finds this by argument-dependent lookup and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const Damaged& c, std::ostream* os) {
    *os << c.name;
}

class BattleReplayDamaged : public ::testing::TestWithParam<Damaged> {};

// Refusal alone is not enough: the error must contain the case's reason, so a text rejected for
// some other fault fails the test.
TEST_P(BattleReplayDamaged, IsRefusedWithItsReason) {
    const Damaged& c = GetParam();
    std::string error;
    const auto read =
        c.log ? BattleReplay::FromLog(c.text, error) : BattleReplay::FromJson(c.text, error);
    EXPECT_FALSE(read);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// Only the first occurrence is replaced. If the searched text is absent, the expectation fails,
// since the case would otherwise run on undamaged JSON.
std::string SampleJsonWith(const std::string& from, const std::string& to) {
    std::string text = Sample().ToJson();
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The closing line break marks the extra line as complete, so its damage is an error and not a
// cut-off tail to be forgiven.
std::string SampleLogWith(const std::string& extraLine) {
    const BattleReplay r = Sample();
    return r.LogHeader() + BattleReplay::LogLine(r.Commands[0]) + extraLine + "\n";
}

// Each case damages one thing. The "g" is not a hexadecimal digit, and the misspelt "levle" leaves
// the level key missing. The damaged log header ends in a line break, so it counts as a finished
// but broken first line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleReplayDamaged,
    ::testing::Values(
        Damaged{"NotJson", false, "{\"format\": 1,", "not JSON"},
        Damaged{"OtherFormat", false, SampleJsonWith("\"format\": 1", "\"format\": 2"), "format 2"},
        Damaged{"RandomNotHex", false, SampleJsonWith("0123456789abcdef", "0123456789abcdeg"),
                "random"},
        Damaged{"NoLevel", false, SampleJsonWith("\"level\"", "\"levle\""), "its level"},
        Damaged{"UnknownCommand", false, SampleJsonWith("\"boost\"", "\"dance\""),
                "unknown command \"dance\""},
        Damaged{"EmptyLog", true, "", "empty"},
        Damaged{"LogHeaderDamaged", true, "{\"format\"\n", "first line"},
        Damaged{"LogCommandDamaged", true, SampleLogWith("{\"tick\": 5, \"do\""), "command line"},
        Damaged{"LogCommandWithoutTick", true, SampleLogWith("{\"do\": \"unit\"}"),
                "needs \"tick\""}),
    [](const auto& info) { return info.param.name; });

// Together the two loops cover seven kinds. A new kind should be added to one of them, according
// to whether it changes the battle's course.
TEST(BattleCommand, PauseAndResumeChangeNothingOfTheBattle) {
    for (const auto kind : {BattleCommand::Kind::Pause, BattleCommand::Kind::Resume}) {
        EXPECT_FALSE((BattleCommand{0, kind}.Simulated()));
    }
    for (const auto kind :
         {BattleCommand::Kind::Unit, BattleCommand::Kind::Item, BattleCommand::Kind::Special,
          BattleCommand::Kind::Boost, BattleCommand::Kind::Restart}) {
        EXPECT_TRUE((BattleCommand{0, kind}.Simulated()));
    }
}

}  // namespace
