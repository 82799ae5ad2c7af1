// Rich-text markup: what becomes style, icons and breaks, and what stays text.
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ui::ParseRichText;
using engine::ui::RichTextRun;
using Kind = RichTextRun::Kind;

// Each case hands one markup string to ParseRichText and compares the whole returned vector, so
// the order of the runs, where they split, their colour and their boldness must all match. The
// three small builders spell out the expected runs. The table relies on the parser's default
// second argument, while the last test passes false to turn markup off.
RichTextRun T(std::string s, std::optional<Color> c = std::nullopt, bool bold = false) {
    return {Kind::Text, std::move(s), c, bold};
}
RichTextRun S(std::string name) {
    // The sprite's name travels in the string field that holds the words of a text run.
    return {Kind::Sprite, std::move(name), std::nullopt, false};
}
RichTextRun Br() {
    return {Kind::LineBreak, "", std::nullopt, false};
}

struct ParseCase {
    const char* name;
    const char* source;
    std::vector<RichTextRun> expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, GivesRuns) {
    EXPECT_EQ(ParseRichText(GetParam().source), GetParam().expected);
}

const Color kGold = Color::Hex(0xFFCC00);

// Alpha is the fourth hex pair: 80 is 128, hence 128/255. Rejected markup joins the text around it
// in a single run, so "a <i>b</i>" gives one run, not several. In "1<2 <b>x</b>" the stray bracket
// must not swallow the real tag after it.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(
        ParseCase{"Plain", "Hello world", {T("Hello world")}},
        ParseCase{"Bold", "a<b>b</b>c", {T("a"), T("b", std::nullopt, true), T("c")}},
        ParseCase{"Colour", "<color=#FFCC00>50</color> gold", {T("50", kGold), T(" gold")}},
        ParseCase{"ColourWithAlpha",
                  "<color=#FFCC0080>x</color>",
                  {T("x", kGold.WithAlpha(128.0f / 255.0f))}},
        ParseCase{"NestedColourAndBold",
                  "<color=#FFCC00><b>x</b>y</color>",
                  {T("x", kGold, true), T("y", kGold)}},
        ParseCase{"SpriteQuoted",
                  "Buy <sprite name=\"regularCurrency\"> 20",
                  {T("Buy "), S("regularCurrency"), T(" 20")}},
        ParseCase{"SpriteUnquoted", "<sprite name=starFilled>", {S("starFilled")}},
        ParseCase{"LineBreaks", "one\ntwo<br>three", {T("one"), Br(), T("two"), Br(), T("three")}},
        ParseCase{"UnknownTagStaysText", "a <i>b</i>", {T("a <i>b</i>")}},
        ParseCase{"BadColourStaysText", "<color=gold>x</color>", {T("<color=gold>x</color>")}},
        ParseCase{"UnopenedCloseStaysText", "x</b>", {T("x</b>")}},
        ParseCase{"UnclosedBracketStaysText", "5 < 6 and <b", {T("5 < 6 and <b")}},
        ParseCase{"SpriteWithoutNameStaysText", "<sprite name=\"\">", {T("<sprite name=\"\">")}},
        ParseCase{"LessThanBeforeTag", "1<2 <b>x</b>", {T("1<2 "), T("x", std::nullopt, true)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Tags stay as typed here, yet the newline still splits the text into two runs around a break.
TEST(RichTextParse, WithoutRichTextOnlyNewlinesBreak) {
    EXPECT_EQ(ParseRichText("<b>x</b>\ny", false),
              (std::vector<RichTextRun>{T("<b>x</b>"), Br(), T("y")}));
}

}  // namespace
