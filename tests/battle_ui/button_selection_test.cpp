// A tap on a unit or item button shows it selected; a second tap shows it
// unselected again.
#include "hud_fixture.h"

#include <functional>
#include <ostream>

namespace battle_ui_test {
namespace {

// Runs one click test over two unrelated widget types. A case carries three functions: one builds
// the widget, one clicks it and one asks whether it counts as selected. They pass it around as a
// plain Component, and the Case template casts it back to its real type. The test checks the
// background sprite together with the widget's own answer, so the two cannot drift apart
// unnoticed.
class ButtonSelection;

struct SelectionCase {
    const char* name;
    // Builds and sets up the button; returns the widget.
    std::function<engine::Component*(ButtonSelection&)> make;
    // Takes the component base because the test body does not know which widget it holds.
    std::function<void(engine::Component&)> click;
    std::function<bool(const engine::Component&)> showsSelected;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

// Opens protected fixture members to the case lambdas, which are not members of the class.
class ButtonSelection : public HudFixture, public ::testing::WithParamInterface<SelectionCase> {
public:
    using HudFixture::defaultSprite;
    using HudFixture::game;
    using HudFixture::level;
    using HudFixture::MakeItemButton;
    using HudFixture::MakeUnitButton;
    using HudFixture::selectedSprite;
};

TEST_P(ButtonSelection, SwapsTheBackgroundAndBack) {
    const SelectionCase& c = GetParam();
    SelectFactionLevel(0, 0);
    Build(false);
    // Has to follow Build, since the unit case takes its unit from the built level.
    engine::Component* widget = c.make(*this);
    LayOutLanes();
    EXPECT_EQ(SpriteName(Background(*widget)), "ButtonDefault");
    EXPECT_FALSE(c.showsSelected(*widget));

    // Calls the widget's handler directly and not through the engine button, so a unit button
    // still in its opening cooldown answers too.
    c.click(*widget);
    EXPECT_EQ(SpriteName(Background(*widget)), "ButtonSelected");
    EXPECT_TRUE(c.showsSelected(*widget));

    c.click(*widget);
    EXPECT_EQ(SpriteName(Background(*widget)), "ButtonDefault");
    EXPECT_FALSE(c.showsSelected(*widget));
}

// T must be the type that make really returns: the static_casts are unchecked, and a wrong T would
// be undefined behaviour.
template <typename T>
SelectionCase Case(const char* name, std::function<engine::Component*(ButtonSelection&)> make) {
    return SelectionCase{
        name, std::move(make), [](engine::Component& w) { static_cast<T&>(w).ButtonClicked(); },
        [](const engine::Component& w) { return static_cast<const T&>(w).ShowsSelected(); }};
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonSelection,
    ::testing::Values(Case<ButtonUnitUI>("UnitButton",
                                         [](ButtonSelection& f) -> engine::Component* {
                                             ButtonUnitUI* b = f.MakeUnitButton();
                                             UnitData* unit = f.level->PlayerUnits()[0];
                                             // Set before Setup, because a unit that is not owned
                                             // gets a faded button that never sends.
                                             unit->Status = UnitData::UnitStatus::Owned;
                                             b->Setup(unit, f.defaultSprite, f.selectedSprite);
                                             return b;
                                         }),
                      Case<LevelPlaceableItemUI>("ItemButton",
                                                 [](ButtonSelection& f) -> engine::Component* {
                                                     LevelPlaceableItemUI* b = f.MakeItemButton(
                                                         *f.game->PlaceableItems[0]);
                                                     // Only the sprites are passed here; the item itself
                                                     // was wired in by MakeItemButton.
                                                     b->Setup(f.defaultSprite, f.selectedSprite);
                                                     return b;
                                                 })),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace battle_ui_test
