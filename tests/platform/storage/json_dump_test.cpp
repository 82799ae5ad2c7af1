/*
 * Compares the text Dump writes with exact expected strings and checks that documents it cannot
 * write come back as an error result. Accepted values go through DumpText, which also checks the
 * ok flag, while the refused ones run through one parameterized test that looks for a path or
 * reason in the error. Nested builds arrays of a chosen depth, so the same helper tests both sides
 * of the nesting limit.
 */
#include "platform/storage/json_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using engine::json::Dump;
using Json = nlohmann::ordered_json;

std::string DumpText(const Json& value) {
    // EXPECT is used because ASSERT cannot return from a function with a result; after a failure
    // the caller goes on to compare whatever text came back.
    const engine::json::DumpResult result = Dump(value);
    EXPECT_TRUE(result.ok) << result.error;
    return result.text;
}

TEST(JsonDump, NestedObjectsKeepMemberOrderWithoutSpaces) {
    Json document = Json::object();
    document["TotalPlaytime"] = 5312.25f;
    document["SpecialCurrencyAmount"] = 12;
    // The quoted "0" is a member name, so this builds an object keyed "0" and not an array.
    document["Factions"]["0"]["FactionName"] = "Humans";
    document["Factions"]["0"]["Levels"]["1"] = {{"LevelName", "Forest"}, {"StarsCollected", 3}};
    // The empty object is assigned explicitly, since a member that is merely touched would stay
    // null and be written as null.
    document["Factions"]["0"]["Units"] = Json::object();
    document["PlaceableItemsAmount"] = {2, 0, -1};
    document["StarRewardsClaimed"] = {true, false};
    document["Nothing"] = nullptr;
    document["Empty"] = Json::array();
    EXPECT_EQ(DumpText(document),
              R"({"TotalPlaytime":5312.25,"SpecialCurrencyAmount":12,)"
              R"("Factions":{"0":{"FactionName":"Humans","Levels":{"1":{"LevelName":"Forest",)"
              R"("StarsCollected":3}},"Units":{}}},"PlaceableItemsAmount":[2,0,-1],)"
              R"("StarRewardsClaimed":[true,false],"Nothing":null,"Empty":[]})");
}

TEST(JsonDump, FloatsAreWrittenAsShortest32BitText) {
    // A Json number holds a double, so 0.1f is stored as about 0.10000000149; writing 0.1 shows
    // that the value is narrowed to a float before it is formatted.
    const Json values = {0.1f, 0.0f, 1e-07f, -0.0f, 16777216.0f, 3.4028235e38f, 0.5};
    EXPECT_EQ(DumpText(values), "[0.1,0.0,1e-07,-0.0,16777216.0,3.4028235e+38,0.5]");
}

TEST(JsonDump, IntegersStayIntegers) {
    // The two limits need different types: the minimum fits just int64 and the maximum just
    // uint64, so both the signed and the unsigned path are covered.
    const Json values = {0, 5, -7, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::uint64_t>::max()};
    EXPECT_EQ(DumpText(values), "[0,5,-7,-9223372036854775808,18446744073709551615]");
}

TEST(JsonDump, StringsUseStandardEscaping) {
    const Json text = std::string("quote\" backslash\\ slash/ \b\f\n\r\t \x01\x1f\x7f é ✓ 😀");
    EXPECT_EQ(DumpText(text),
              "\"quote\\\" backslash\\\\ slash/ \\b\\f\\n\\r\\t \\u0001\\u001f\x7f é ✓ 😀\"");
    const Json keyed = {{"a\"b", 1}};
    EXPECT_EQ(DumpText(keyed), R"({"a\"b":1})");
}

TEST(JsonDump, MatchesNlohmannForDocumentsWithoutFloats) {
    std::string allBytes;
    // Stops at 127 because a lone byte from 128 up is not valid UTF-8 and would be refused.
    for (int c = 1; c < 128; ++c) {
        allBytes += static_cast<char>(c);
    }
    const Json document = {{"text", allBytes},
                           {"list", {1, -2, true, nullptr, "x", Json::object()}},
                           {"nested", {{"z", {{"y", Json::array()}}}}}};
    EXPECT_EQ(DumpText(document), document.dump());
}

struct RefusedCase {
    const char* name;
    Json document;
    const char* errorFragment;
};

class DumpRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(DumpRefuses, ReturnsAnErrorNamingThePathInsteadOfThrowing) {
    const engine::json::DumpResult result = Dump(GetParam().document);
    EXPECT_FALSE(result.ok);
    // No partial text may be left behind, even when the bad value comes after members that could
    // be written.
    EXPECT_TRUE(result.text.empty());
    EXPECT_NE(result.error.find(GetParam().errorFragment), std::string::npos) << result.error;
}

// The innermost empty array counts as one level, so the loop adds depth - 1 wrappers: Nested(3) is
// [[[]]].
Json Nested(int depth) {
    Json value = Json::array();
    for (int i = 1; i < depth; ++i) {
        value = Json::array({std::move(value)});
    }
    return value;
}

// The path joins member names and array indexes, so an infinity in second place under a and b is
// reported at a/b/1. 1e300 is a finite double but exceeds the largest float, about 3.4e38. The
// bytes c0 af are an overlong encoding and ed a0 80 encodes a surrogate, both forbidden in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    JsonDump, DumpRefuses,
    ::testing::Values(
        RefusedCase{"NaN",
                    {{"TotalPlaytime", std::numeric_limits<float>::quiet_NaN()}},
                    "at TotalPlaytime: NaN and infinity are not JSON numbers"},
        RefusedCase{"Infinity",
                    {{"a", {{"b", {1.0f, std::numeric_limits<float>::infinity()}}}}},
                    "at a/b/1: NaN and infinity"},
        RefusedCase{"DoubleBeyondFloatRange", {{"big", 1e300}}, "at big: the number is out of"},
        RefusedCase{"InvalidUtf8", {{"name", "caf\xe9"}}, "at name: the string is not valid UTF-8"},
        RefusedCase{"InvalidUtf8Key", {{"\xc0\xaf", 1}}, "not valid UTF-8"},
        RefusedCase{"Surrogate", Json("\xed\xa0\x80"), "at (root): the string is not valid"},
        RefusedCase{"Binary", Json::binary({1, 2}), "binary values"},
        RefusedCase{"TooDeep", Nested(engine::json::kMaxDepth + 1), "nested deeper than 256"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonDump, WritesNestingUpToTheLimit) {
    const engine::json::DumpResult result = Dump(Nested(engine::json::kMaxDepth));
    EXPECT_TRUE(result.ok) << result.error;
    // The 256 is spelled out, so changing kMaxDepth makes this test fail.
    EXPECT_EQ(result.text, std::string(256, '[') + std::string(256, ']'));
}

}  // namespace
