// The game program's flags: good ones set options, bad ones give a message.
#include "platform/app/command_line.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

namespace {

using engine::ParseCommandLine;

// Feeds argument lists to ParseCommandLine and looks at the two parts of its result. A good list
// fills options, whose fields are compared one by one; a bad list leaves options empty and
// explains itself in error. The bad lists form a table run through one parameterised test.
TEST(CommandLine, ReadsEveryFlag) {
    const auto r = ParseCommandLine(
        {"--headless",   "--size",      "800x600", "--data-dir",    "/tmp/d", "--max-seconds",
         "2.5",          "--script",    "s.json",  "--seed",        "7",      "--report",
         "r.json",       "--log-level", "debug",   "--start-level", "1:3",    "--autoplay",
         "--fullscreen", "--scene",     "5"});
    // Ends the test with the parser's own message, because the lines below dereference options.
    ASSERT_TRUE(r.options) << r.error;
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_DOUBLE_EQ(*o.maxSeconds, 2.5);
    EXPECT_EQ(o.scriptFile, "s.json");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.reportFile, "r.json");
    EXPECT_EQ(o.logLevel, "debug");
    EXPECT_EQ(o.startLevel, std::make_pair(1, 3));
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.startScene, 5);
    EXPECT_EQ(o.windowMode, engine::GameOptions::WindowMode::Fullscreen);
}

TEST(CommandLine, ReadsTheDisplayRateAndReplayFlags) {
    const auto r = ParseCommandLine({"--fps", "144", "--frame-jitter", "--record", "rec.json",
                                     "--replay", "old.json", "--replay-speed", "4"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->fps, 144);
    EXPECT_TRUE(r.options->frameJitter);
    EXPECT_EQ(r.options->recordFile, "rec.json");
    EXPECT_EQ(r.options->replayFile, "old.json");
    EXPECT_EQ(r.options->replaySpeed, 4);
}

// One bad argument list with a piece of the message it must give; the rest of the wording is free
// to change.
struct BadFlags {
    std::vector<std::string> args;
    const char* message;
};

// GoogleTest finds this overload by the type of its argument and uses it to show the case in its
// output.
void PrintTo(const BadFlags& c, std::ostream* os) {
    *os << testing_support::Identifier(c.args);
}

class CommandLineErrors : public ::testing::TestWithParam<BadFlags> {};

TEST_P(CommandLineErrors, SayWhatIsWrong) {
    const auto r = ParseCommandLine(GetParam().args);
    EXPECT_FALSE(r.options);
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// --size fails in three ways: no value, an unreadable one and one out of range. "nan" has its own
// case because it compares false with every number, so a test like "value <= 0" would let it pass.
// Test names come from the arguments, so two cases must not have the same ones.
INSTANTIATE_TEST_SUITE_P(
    App, CommandLineErrors,
    ::testing::Values(BadFlags{{"--frobnicate"}, "unknown flag --frobnicate"},
                      BadFlags{{"--size"}, "--size needs WxH"},
                      BadFlags{{"--size", "big"}, "--size big"},
                      BadFlags{{"--size", "10x10"}, "between 320x200"},
                      BadFlags{{"--max-seconds", "-1"}, "positive number"},
                      BadFlags{{"--max-seconds", "nan"}, "positive number"},
                      BadFlags{{"--seed", "x"}, "non-negative integer"},
                      BadFlags{{"--log-level", "loud"}, "debug, info, warning or error"},
                      BadFlags{{"--start-level", "3"}, "expected F:L"},
                      BadFlags{{"--start-level", "1:-2"}, "expected F:L"},
                      BadFlags{{"--script"}, "--script needs a file"},
                      BadFlags{{"--scene", "menu"}, "build index"},
                      BadFlags{{"--fps", "0"}, "1 to 1000"},
                      BadFlags{{"--replay-speed", "3"}, "1, 2 or 4"}),
    [](const auto& info) { return testing_support::Identifier(info.param.args); });

}  // namespace
