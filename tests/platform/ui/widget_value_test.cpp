// Values of sliders, toggles and input fields as a player changes them.
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/case_name.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
namespace ui = engine::ui;

// Widgets are built on a live canvas and driven by queued mouse, text and key input, with a step
// after each action so that the UI handles it before the checks. Callbacks append what they
// receive to vectors, which lets a test check how many notifications came and in what order, as
// well as the final value. The slider and input field hierarchies come from fixture constructors
// that the parameterised suites reuse; the toggle test builds its own pair.
class Sliders : public ui_testing::UiFixture {
protected:
    Sliders() {
        ui::Image* track = MakeImage(Root(), "Slider", {0, 0}, {1000, 40});
        slider = track->GetEntity().AddComponent<ui::Slider>();
        // The area is stretched over the track, so the handle's anchor can be read as a fraction
        // of the track's width.
        ui::RectTransform* area = MakeRect(&track->GetEntity(), "HandleArea", {0, 0}, {0, 0});
        area->Stretch();
        handle = MakeRect(&area->GetEntity(), "Handle", {0, 0}, {40, 40});
        slider->SetHandleRect(handle);
        slider->SetMaxValue(10.0f);
        // Subscribing comes last, so nothing the setup does can end up in values.
        sub = slider->OnValueChanged.Subscribe([this](float v) { values.push_back(v); });
    }
    ui::Slider* slider;
    ui::RectTransform* handle;
    engine::Subscription sub;
    std::vector<float> values;
};

struct RoundCase {
    const char* name;
    float set;
    float expected;
};

// UiFixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SliderWholeNumbers : public Sliders, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(SliderWholeNumbers, RoundsAndClamps) {
    slider->SetWholeNumbers(true);
    slider->SetValue(GetParam().set);
    EXPECT_EQ(slider->Value(), GetParam().expected);
}

// The range is 0 to 10, so -2 stops at 0 and 12.7 at 10. Whole results are exact in a float, which
// allows the plain equality check.
INSTANTIATE_TEST_SUITE_P(Values, SliderWholeNumbers,
                         ::testing::Values(RoundCase{"RoundsDown", 3.4f, 3.0f},
                                           RoundCase{"RoundsUp", 3.6f, 4.0f},
                                           RoundCase{"ClampedToTheMinimum", -2.0f, 0.0f},
                                           RoundCase{"ClampedToTheMaximum", 12.7f, 10.0f},
                                           RoundCase{"HalfwayRoundsUp", 9.5f, 10.0f}),
                         testing_support::CaseName());

TEST_F(Sliders, PressingTheTrackJumpsAndDraggingFollows) {
    slider->SetWholeNumbers(true);
    // The track spans x 460..1460 on screen.
    Press({460 + 700, 540});
    // 700 of 1000 pixels along a range of 10 gives 7; the press alone sets it, before any
    // movement.
    EXPECT_EQ(slider->Value(), 7.0f);
    Move({460 + 300, 540});
    EXPECT_EQ(slider->Value(), 3.0f);
    Release({460 + 300, 540});
    // Two changes, two notifications: releasing where the pointer already was adds no third.
    EXPECT_EQ(values, (std::vector<float>{7.0f, 3.0f}));
    // The handle sits at 30 % of the track.
    EXPECT_EQ(handle->AnchorMin().x, 0.3f);
}

TEST_F(Sliders, NotInteractableIgnoresPointers) {
    slider->SetInteractable(false);
    // On an interactable slider this path would run from 1 to 9, so an unchanged 0 and no
    // notification show that the whole gesture was ignored.
    Drag({460 + 100, 540}, {460 + 900, 540});
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_TRUE(values.empty());
}

}  // namespace

namespace {

using engine::Vec2;
namespace ui = engine::ui;

class Toggles : public ui_testing::UiFixture {};

// The toggles sit 200 pixels either side of the screen's centre at x 960, so the taps at 760 and
// 1160 hit A and B in the middle.
TEST_F(Toggles, ClickFlipsAndGroupKeepsOneOn) {
    ui::ToggleGroup* group = Root()->AddComponent<ui::ToggleGroup>();
    ui::Toggle* a =
        MakeImage(Root(), "A", {-200, 0}, {100, 100})->GetEntity().AddComponent<ui::Toggle>();
    ui::Toggle* b =
        MakeImage(Root(), "B", {200, 0}, {100, 100})->GetEntity().AddComponent<ui::Toggle>();
    ui::Image* check = MakeImage(&a->GetEntity(), "Check", {0, 0}, {50, 50});
    a->SetGraphic(check);
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<bool> changes;
    auto s = a->OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    Tap({760, 540});
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(check->Enabled());
    Tap({760, 540});  // the only one on stays on
    EXPECT_TRUE(a->IsOn());
    Tap({1160, 540});
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    EXPECT_FALSE(check->Enabled());
    // Only A is recorded. The refused second tap leaves no entry, and the false comes from B being
    // switched on, not from a tap on A.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

class InputFields : public ui_testing::UiFixture {
protected:
    InputFields() {
        ui::Image* box = MakeImage(Root(), "Field", {0, 0}, {600, 100});
        field = box->GetEntity().AddComponent<ui::InputField>();
        ui::RectTransform* textRect = MakeRect(&box->GetEntity(), "Text", {0, 0}, {0, 0});
        textRect->Stretch();
        text = textRect->GetEntity().AddComponent<ui::Text>();
        field->SetTextComponent(text);
        changed =
            field->OnValueChanged.Subscribe([this](const std::string& s) { values.push_back(s); });
        ended = field->OnEndEdit.Subscribe([this](const std::string& s) { endings.push_back(s); });
    }
    // The whole string arrives as one text event, so filters and limits have to work through it
    // character by character.
    void Type(const std::string& s) {
        input.Enqueue(engine::InputEvent::Text(s));
        Step();
    }
    // Down and up are queued together, so each call is a complete keystroke and no key stays held
    // for the next one.
    void Key(engine::Key k) {
        input.Enqueue(engine::InputEvent::KeyDown(k));
        input.Enqueue(engine::InputEvent::KeyUp(k));
        Step(2);
    }
    ui::InputField* field;
    ui::Text* text;
    engine::Subscription changed, ended;
    std::vector<std::string> values, endings;
};

TEST_F(InputFields, TypingNeedsFocusFromATap) {
    // Text sent before the tap is dropped, not kept for later: the field holds only "héllo" after
    // focus.
    Type("abc");
    EXPECT_EQ(field->GetText(), "");
    Tap({960, 540});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(input.TextInputActive());
    Type("héllo");
    EXPECT_EQ(field->GetText(), "héllo");
    EXPECT_EQ(text->GetText(), "héllo");
    Key(engine::Key::Backspace);
    EXPECT_EQ(field->GetText(), "héll");
    Key(engine::Key::Return);
    EXPECT_FALSE(field->IsFocused());
    // Return reports the edit once, with the text as Backspace left it.
    EXPECT_EQ(endings, (std::vector<std::string>{"héll"}));
}

// A limit of 0 means no limit: the "1234" case keeps four digits with it.
struct FilterCase {
    const char* name;
    ui::InputField::ContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

class InputFilter : public InputFields, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InputFilter, KeepsWhatTheContentTypeAllows) {
    const FilterCase& c = GetParam();
    field->SetContentType(c.type);
    field->SetCharacterLimit(c.limit);
    Tap({960, 540});
    Type(c.typed);
    EXPECT_EQ(field->GetText(), c.expected);
}

using CT = ui::InputField::ContentType;
// A minus counts only at the front, so "-12-3" becomes "-123"; a second point is dropped while the
// digits after it stay, so "1.2.3" becomes "1.23". Alphanumeric refuses é as well as the space and
// underscore. The last case keeps four é, which are eight bytes in UTF-8, so the limit cannot be
// counting bytes.
INSTANTIATE_TEST_SUITE_P(
    Types, InputFilter,
    ::testing::Values(FilterCase{"DigitsOnly", CT::DigitsOnly, 0, "a1b2-3.4", "1234"},
                      FilterCase{"DigitsWithLimit", CT::DigitsOnly, 3, "98765", "987"},
                      FilterCase{"Integer", CT::IntegerNumber, 0, "-12-3", "-123"},
                      FilterCase{"Decimal", CT::DecimalNumber, 0, "1.2.3", "1.23"},
                      FilterCase{"Alphanumeric", CT::Alphanumeric, 0, "ab c_9é", "abc9"},
                      FilterCase{"StandardLimitCountsCharacters", CT::Standard, 4, "ééééé",
                                 "éééé"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text set before the tap is what Escape brings back. The end of the edit is still announced,
// with the restored "42" and not the abandoned typing.
TEST_F(InputFields, EscapeRestoresTheTextItHadWhenFocused) {
    field->SetText("42");
    Tap({960, 540});
    Type("7");
    Key(engine::Key::Escape);
    EXPECT_EQ(field->GetText(), "42");
    EXPECT_EQ(endings, (std::vector<std::string>{"42"}));
}

TEST_F(InputFields, TappingElsewhereEndsTheEdit) {
    Tap({960, 540});
    Type("5");
    // The field covers x 660 to 1260 and y 490 to 590, so this point is well outside. Losing focus
    // this way keeps the typed text, unlike Escape.
    Tap({100, 100});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(endings, (std::vector<std::string>{"5"}));
}

}  // namespace
