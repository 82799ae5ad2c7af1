// Text written straight by JsonTextWriter is the text Dump writes for the
// same values: nesting and commas, escaping, floats; and what Dump refuses
// leaves the writer not ok.
#include "platform/storage/json_text_writer.h"

#include "platform/storage/json_io.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::json::JsonTextWriter;
using Json = nlohmann::ordered_json;

// Writes a tree through the writer, value by value.
void Write(JsonTextWriter& out, const Json& value) {
    // The stored type picks the writer call, so containers recurse and the writer sees the values
    // in document order.
    switch (value.type()) {
        case Json::value_t::object:
            out.BeginObject();
            for (const auto& [key, member] : value.items()) {
                // The key must come directly before its value. Commas and colons are never passed
                // in: the writer places them from the order of the calls.
                out.Key(key);
                Write(out, member);
            }
            out.EndObject();
            break;
        case Json::value_t::array:
            out.BeginArray();
            for (const auto& element : value) {
                Write(out, element);
            }
            out.EndArray();
            break;
        case Json::value_t::boolean:
            out.Bool(value.get<bool>());
            break;
        // Both integer kinds go through a signed 64-bit value, so test cases must stay within that
        // range.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            out.Int(value.get<std::int64_t>());
            break;
        case Json::value_t::number_float:
            // The value goes in as a double, yet the text must still be the short 32-bit form that
            // Dump gives.
            out.Float(value.get<double>());
            break;
        case Json::value_t::string:
            out.String(value.get_ref<const std::string&>());
            break;
        // Of the kinds used in the cases, just null ends up here.
        default:
            out.Null();
    }
}

struct Case {
    const char* name;
    Json value;
};
// Lets GoogleTest print the case name, which it finds by argument type, when a test fails.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class JsonTextWriterSameAsDump : public ::testing::TestWithParam<Case> {};

TEST_P(JsonTextWriterSameAsDump, WritesTheSameText) {
    const Json& value = GetParam().value;
    JsonTextWriter out;
    Write(out, value);
    // Checked before Take, because comparing text makes sense only when the writer accepted each
    // value.
    ASSERT_TRUE(out.Ok());
    EXPECT_EQ(out.Take(), engine::json::Dump(value).text);
}

// The empty containers and the mixed nesting test where commas go, including after a nested value
// closes. The integer 1234567890123 does not fit in 32 bits, so it shows that Int keeps the wider
// range.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonTextWriterSameAsDump,
    ::testing::Values(
        Case{"EmptyContainers", Json::parse(R"({"a":{},"b":[],"c":[[],{}]})")},
        Case{"NestedWithCommas",
             Json::parse(R"({"x":1,"y":[1,2,{"z":null,"w":true}],"v":{"u":false}})")},
        Case{"Escapes", Json{{"q\"k", "line\nbreak\ttab \\ \"quoted\" \x01\x1f end"}}},
        Case{"Utf8PassesThrough", Json{{"name", "Kauf-ü-€-😀"}}},
        Case{"Floats", Json{0.1f, 0.0f, 1e-07f, -0.0f, 16777216.0f, 3.4028235e38f, 0.5}},
        Case{"Integers", Json{0, -1, std::numeric_limits<std::int32_t>::min(), 1234567890123LL}},
        Case{"TopLevelArray", Json::array({"a", Json::object()})}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(JsonTextWriter, ValuesDumpRefusesLeaveItNotOk) {
    struct Bad {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing and take
        // the writer as an argument.
        void (*write)(JsonTextWriter&);
    };
    // Each entry breaks one rule. 1e300 is finite as a double but too large for a float, c3 starts
    // a two-byte UTF-8 sequence that the bracket does not continue, and ff never occurs in UTF-8.
    for (const Bad& bad : {
             Bad{"nan", [](JsonTextWriter& w) { w.Float(std::nan("")); }},
             Bad{"infinity",
                 [](JsonTextWriter& w) { w.Float(std::numeric_limits<double>::infinity()); }},
             Bad{"beyond float", [](JsonTextWriter& w) { w.Float(1e300); }},
             Bad{"invalid utf-8 string", [](JsonTextWriter& w) { w.String("\xc3("); }},
             Bad{"invalid utf-8 key",
                 [](JsonTextWriter& w) {
                     w.BeginObject();
                     w.Key("\xff");
                     // The bad key still gets a value and a closed object, so the nesting is
                     // complete and the key is the one thing wrong.
                     w.Null();
                     w.EndObject();
                 }},
         }) {
        // A new writer for each case keeps one failure from carrying over to the next.
        JsonTextWriter out;
        out.BeginArray();
        bad.write(out);
        // Closing the array after the bad value shows that later valid calls do not bring the
        // writer back to ok.
        out.EndArray();
        EXPECT_FALSE(out.Ok()) << bad.name;
    }
}

}  // namespace
