/*
 * Exercises JsonReader, which walks a parsed document and hands out typed values, while problems
 * are collected in a JsonErrors list instead of being thrown. Object, Array and Element each
 * return a reader for a deeper place, and the path built up on the way appears in the messages.
 * Readers made from one root share its error list, so a test can do many reads first and check the
 * collected messages at the end. A failed read still returns a usable fallback.
 */
#include "platform/storage/json_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::json::JsonErrors;
using engine::json::JsonReader;
using Json = nlohmann::ordered_json;

Json Document(const char* text) {
    const engine::json::ParseResult parsed = engine::json::Parse(text);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    // After a failed parse the test is marked as failed but goes on with the value that Parse
    // returned.
    return parsed.value;
}

TEST(JsonReader, ReadsTypedMembers) {
    const Json doc = Document(R"({"i":-3,"u":7,"f":0.1,"whole":2,"b":true,"s":"x"})");
    JsonErrors errors;
    const JsonReader root(doc, errors);
    EXPECT_EQ(root.Int("i"), -3);
    EXPECT_EQ(root.Int("u"), 7);
    // The document holds 0.1 as a double; exact equality holds because narrowing it gives the same
    // float as the literal.
    EXPECT_EQ(root.Float("f"), 0.1f);
    // An integer in the document is accepted where a float is asked for; the reverse is refused,
    // as the 1.5 case below shows.
    EXPECT_EQ(root.Float("whole"), 2.0f);
    EXPECT_TRUE(root.Bool("b"));
    EXPECT_EQ(root.String("s"), "x");
    EXPECT_TRUE(errors.Empty());
}

TEST(JsonReader, WrongTypeErrorNamesTheFullPath) {
    const Json doc = Document(R"({"Factions":[{"Levels":[{},{},{},{"StarsCollected":"three"}]}]})");
    // The label given here is put in front of each message, so problems from several documents can
    // be told apart.
    JsonErrors errors("save.json");
    const int stars = JsonReader(doc, errors)
                          .Array("Factions")
                          .Element(0)
                          .Array("Levels")
                          .Element(3)
                          .Int("StarsCollected");
    // Without a default, a failed Int gives 0.
    EXPECT_EQ(stars, 0);
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0],
              "save.json: at Factions/0/Levels/3/StarsCollected: expected an integer, found a "
              "string");
}

TEST(JsonReader, MissingRequiredMemberIsReportedOptionalIsNot) {
    const Json doc = Document(R"({"present":1})");
    JsonErrors errors;
    const JsonReader root(doc, errors);
    // Passing a default is what makes a member optional; the same read without one, below, reports
    // it as missing.
    EXPECT_EQ(root.Int("arenaLevelReached", 1), 1);
    EXPECT_EQ(root.String("name", "none"), "none");
    EXPECT_TRUE(errors.Empty());
    EXPECT_EQ(root.Int("arenaLevelReached"), 0);
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0], "at arenaLevelReached: missing");
}

TEST(JsonReader, OptionalMemberOfWrongTypeIsStillReported) {
    const Json doc = Document(R"({"count":null,"flag":1})");
    JsonErrors errors;
    const JsonReader root(doc, errors);
    // A null member is present, so it counts as the wrong type and not as absent. The default is
    // returned, but the error is still recorded.
    EXPECT_EQ(root.Int("count", 5), 5);
    EXPECT_FALSE(root.Bool("flag", false));
    ASSERT_EQ(errors.Messages().size(), 2u);
    EXPECT_EQ(errors.Messages()[0], "at count: expected an integer, found null");
    EXPECT_EQ(errors.Messages()[1], "at flag: expected a boolean, found an integer");
}

TEST(JsonReader, RefusesNumbersOutOfRange) {
    const Json doc = Document(R"({"big":3000000000,"low":-3000000000,"frac":1.5,"huge":1e39})");
    JsonErrors errors;
    const JsonReader root(doc, errors);
    // The default of 9 shows that a refused number is neither clamped nor wrapped: 3000000000 is
    // above the int maximum of 2147483647.
    EXPECT_EQ(root.Int("big", 9), 9);
    EXPECT_EQ(root.Int("low", 9), 9);
    EXPECT_EQ(root.Int("frac", 9), 9);
    // 1e39 is an ordinary double but lies above the largest float, about 3.4e38.
    EXPECT_EQ(root.Float("huge", 9.0f), 9.0f);
    ASSERT_EQ(errors.Messages().size(), 4u);
    EXPECT_EQ(errors.Messages()[0],
              "at big: the integer 3000000000 is out of range (-2147483648 to 2147483647)");
    EXPECT_EQ(errors.Messages()[2], "at frac: expected an integer, found a number");
    EXPECT_EQ(errors.Messages()[3], "at huge: the number is out of 32-bit float range");
}

TEST(JsonReader, AProblemIsReportedOnceNotForEveryReadBelowIt) {
    const Json doc = Document(R"({"Levels":5})");
    JsonErrors errors;
    const JsonReader root(doc, errors);
    // The type error is recorded here and leaves an invalid reader, which stays silent for
    // everything done with it below.
    const JsonReader levels = root.Array("Levels");
    EXPECT_FALSE(levels.Valid());
    levels.Element(0).Int("StarsCollected");
    levels.ForEachElement([](const JsonReader&) { FAIL() << "an invalid reader has no elements"; });
    // A caller's own complaint is dropped too, because the array it speaks of was never there.
    levels.Fail("chapters hold ten levels");
    // The same holds for a missing member: this adds the second message, and the two reads below
    // it add none.
    const JsonReader units = root.Object("Units");
    units.Object("0").String("UnitName");
    ASSERT_EQ(errors.Messages().size(), 2u);
    EXPECT_EQ(errors.Messages()[0], "at Levels: expected an array, found an integer");
    EXPECT_EQ(errors.Messages()[1], "at Units: missing");
}

TEST(JsonReader, IteratesMembersAndElementsInDocumentOrder) {
    const Json doc = Document(R"({"Factions":{"2":{"n":"c"},"0":{"n":"a"}},"Amounts":[4,5,6]})");
    JsonErrors errors;
    const JsonReader root(doc, errors);
    std::vector<std::string> seen;
    // Member 2 comes before member 0 in the document and must be visited first. Each entry joins
    // key, value and path, as in 2=c@Factions/2.
    root.Object("Factions").ForEachMember([&](const std::string& key, const JsonReader& faction) {
        seen.push_back(key + "=" + faction.String("n") + "@" + faction.Path());
    });
    root.Array("Amounts").ForEachElement(
        [&](const JsonReader& amount) { seen.push_back(std::to_string(amount.AsInt())); });
    EXPECT_EQ(seen, (std::vector<std::string>{"2=c@Factions/2", "0=a@Factions/0", "4", "5", "6"}));
    EXPECT_EQ(root.Array("Amounts").Size(), 3u);
    EXPECT_TRUE(errors.Empty());
}

TEST(JsonReader, ElementOutOfRangeAndCallerProblemsNameTheirPath) {
    const Json doc = Document(R"({"Units":[{"Name":"Archer"}]})");
    JsonErrors errors("catalogue.json");
    const JsonReader units = JsonReader(doc, errors).Array("Units");
    // Asking for the element is enough to record the error; no value has to be read from it.
    units.Element(4);
    // The form with a name adds that member to the path, giving Units/0/Name, while the form with
    // one argument reports at the reader's own place.
    units.Element(0).Fail("Name", "is used by two units");
    units.Fail("at most five units a faction");
    EXPECT_EQ(
        errors.Messages(),
        (std::vector<std::string>{"catalogue.json: at Units/4: missing (the array has 1 elements)",
                                  "catalogue.json: at Units/0/Name: is used by two units",
                                  "catalogue.json: at Units: at most five units a faction"}));
}

TEST(JsonReader, RootOfTheWrongKindIsReportedAtTheRoot) {
    const Json doc = Document("[1]");
    JsonErrors errors;
    // ExpectObject records the mismatch, and the read of x after it adds no second message.
    JsonReader(doc, errors).ExpectObject().Int("x");
    ASSERT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(errors.Messages()[0], "at (root): expected an object, found an array");
}

}  // namespace
