/*
 * Checks which texts Parse accepts and what error it returns for the rest. Accepted documents must
 * keep their member order and survive a trip back through Dump. Refusals fall into three groups,
 * each with its own kind of message: syntax errors, nesting beyond kMaxDepth, and texts that parse
 * but would lose data. The two nesting helpers build input exactly at the limit or one level past
 * it.
 */
#include "platform/storage/json_io.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::json::kMaxDepth;
using engine::json::Parse;

std::string NestedArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Each level opens an object with one member and the number at the centre adds no level:
// NestedObjects(2) is {"a":{"a":1}}.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    text += "1";
    text += std::string(depth, '}');
    return text;
}

TEST(JsonParse, ReadsADocumentKeepingMemberOrder) {
    const engine::json::ParseResult result = Parse(R"({"z":1,"a":[true,null,0.5],"m":"x"})");
    ASSERT_TRUE(result.ok) << result.error;
    std::string order;
    for (const auto& [key, value] : result.value.items()) {
        order += key;
    }
    // Sorted members would give amz, so this order shows that the document's own order is kept.
    EXPECT_EQ(order, "zam");
    EXPECT_EQ(result.value["a"][2].get<double>(), 0.5);
}

TEST(JsonParse, NullDocumentIsADocument) {
    const engine::json::ParseResult result = Parse("null");
    // The ok flag is what tells a parsed null from a failure; the value alone could not.
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.value.is_null());
}

TEST(JsonParse, DumpOfParsedTextGivesTheSameText) {
    const std::string text = R"({"TotalPlaytime":0.1,"Factions":{"0":{"Levels":{}}},"ids":["a"]})";
    const engine::json::ParseResult parsed = Parse(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // The 0.1 is read as a double and written as the shortest 32-bit text, which is again 0.1.
    EXPECT_EQ(engine::json::Dump(parsed.value).text, text);
}

struct BadJson {
    const char* name;
    const char* text;
};

class ParseRefuses : public ::testing::TestWithParam<BadJson> {};

TEST_P(ParseRefuses, ReturnsTheReadersMessageInsteadOfThrowing) {
    const engine::json::ParseResult result = Parse(GetParam().text);
    EXPECT_FALSE(result.ok);
    // The prefix comes from the JSON library's own exception text, so these cases show that its
    // message is passed on.
    EXPECT_NE(result.error.find("parse error"), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    JsonParse, ParseRefuses,
    ::testing::Values(BadJson{"Empty", ""}, BadJson{"UnclosedObject", "{"},
                      BadJson{"MissingValue", "{\"a\":}"}, BadJson{"UnclosedArray", "[1,2"},
                      BadJson{"TruncatedLiteral", "nul"}, BadJson{"TrailingText", "{} trailing"},
                      BadJson{"TrailingComma", "{\"a\":1,}"}, BadJson{"Comment", "// comment\n{}"},
                      BadJson{"NotUtf8", "\"caf\xe9\""}, BadJson{"BadExponent", "[1e]"}),
    testing_support::CaseName());

TEST(JsonParse, AcceptsNestingUpToTheLimit) {
    EXPECT_TRUE(Parse(NestedArrays(kMaxDepth)).ok);
    EXPECT_TRUE(Parse(NestedObjects(kMaxDepth)).ok);
}

TEST(JsonParse, RefusesNestingBeyondTheLimit) {
    // Both kinds of container are tried, since arrays and objects must count towards the same
    // limit.
    for (const std::string& text : {NestedArrays(kMaxDepth + 1), NestedObjects(kMaxDepth + 1)}) {
        const engine::json::ParseResult result = Parse(text);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "the document is nested deeper than 256 levels");
    }
}

TEST(JsonParse, HostileDeepNestingStopsEarlyWithoutCrashing) {
    // The brackets are never closed, so the text is also a syntax error. Getting the depth message
    // instead shows that reading stopped at level 257 and did not run through the ten million
    // characters.
    const std::string hostile(10'000'000, '[');
    const engine::json::ParseResult result = Parse(hostile);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "the document is nested deeper than 256 levels");
}

// Texts the reader would otherwise read as less than they say: the last of
// two equal names silently wins, and a NUL ends the text early.
struct LossyText {
    const char* name;
    // A std::string is needed here because a plain C string would end at the NUL byte under test.
    std::string text;
    const char* reason;
};

class ParseRefusesLossyText : public ::testing::TestWithParam<LossyText> {};

TEST_P(ParseRefusesLossyText, SaysWhy) {
    const engine::json::ParseResult result = Parse(GetParam().text);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
}

// Texts with a NUL are given their length, or the constructor would stop at it. The first is 7
// bytes, the NUL and 7 more, making 15, so the NUL is at offset 7. The nested duplicate has
// another member between the two equal names, so comparing neighbours alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    JsonParse, ParseRefusesLossyText,
    ::testing::Values(
        LossyText{"DuplicateTopLevelMember", R"({"a":1,"a":2})", "\"a\" appears twice"},
        LossyText{"DuplicateNestedMember", R"({"f":{"0":{"x":1,"y":2,"x":3}}})",
                  "\"x\" appears twice"},
        LossyText{"TextAfterNul", std::string("{\"a\":1}\0{\"b\":2}", 15), "NUL byte at offset 7"},
        LossyText{"NulInsideAString", std::string("{\"a\":\"x\0y\"}", 11), "NUL byte"}),
    [](const ::testing::TestParamInfo<LossyText>& info) { return info.param.name; });

// Names are compared within one object at a time: x occurs four times here, once in each of four
// objects.
TEST(JsonParse, EqualNamesInSeparateObjectsAreFine) {
    const engine::json::ParseResult result =
        Parse(R"({"a":{"x":1},"b":{"x":2},"c":[{"x":3},{"x":4}]})");
    EXPECT_TRUE(result.ok) << result.error;
}

}  // namespace
