// Which element a pointer reaches, and when a button counts a click.
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// Puts images on canvases and checks what a pointer at a given screen position does with them.
// Hits lays out the interface, casts a ray at a point and compares the frontmost result, so draw
// order, groups and canvas order all show up in one answer. Clicks keeps a single 300 × 120 button
// at the canvas centre and counts its click events while taps, presses, moves and drags are fed
// in. Positions given to elements run upwards from the centre at (960, 540), while pointer
// positions run downwards from the top.
class Hits : public ui_testing::UiFixture {
protected:
    engine::Entity* TopmostAt(Vec2 screen) {
        // Brings rectangles up to date before the ray is cast, since the tests create and change
        // elements just before asking.
        ui.UpdateLayout();
        std::vector<engine::ui::UiSystem::Hit> hits;
        ui.Raycast(screen, hits);
        // Relies on the hits being ordered front to back; with no hit the answer is null.
        return hits.empty() ? nullptr : &hits.front().graphic->GetEntity();
    }
};

TEST_F(Hits, LaterSiblingIsOnTopAndChildrenAboveParents) {
    engine::ui::Image* back = MakeImage(Root(), "Back", {0, 0}, {400, 400});
    engine::ui::Image* front = MakeImage(Root(), "Front", {0, 0}, {200, 200});
    engine::ui::Image* child = MakeImage(&back->GetEntity(), "Child", {150, 150}, {50, 50});
    EXPECT_EQ(TopmostAt({960, 540}), &front->GetEntity());
    // Child sits 150 up and right, beyond Front's reach of 100 but within Back's 200. Up means a
    // smaller screen y, hence 540 - 150.
    EXPECT_EQ(TopmostAt({960 + 150, 540 - 150}), &child->GetEntity());
    EXPECT_EQ(TopmostAt({960 - 180, 540}), &back->GetEntity());
    EXPECT_EQ(TopmostAt({10, 10}), nullptr);
}

TEST_F(Hits, SkipsNonTargetsInactiveAndPassThroughGroups) {
    engine::ui::Image* back = MakeImage(Root(), "Back", {0, 0}, {400, 400});
    engine::ui::Image* label = MakeImage(Root(), "Label", {0, 0}, {400, 400});
    // Label covers Back and comes later, so it would win here if it were still a target.
    label->SetRaycastTarget(false);
    EXPECT_EQ(TopmostAt({960, 540}), &back->GetEntity());

    engine::ui::Image* hidden = MakeImage(Root(), "Hidden", {0, 0}, {400, 400});
    hidden->GetEntity().SetActive(false);
    engine::ui::Image* ghost = MakeImage(Root(), "Ghost", {0, 0}, {400, 400});
    // Hidden and Ghost both lie over Back, so Back is the answer only if both are skipped.
    ghost->GetEntity().AddComponent<engine::ui::CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(TopmostAt({960, 540}), &back->GetEntity());
}

TEST_F(Hits, HigherSortingOrderCanvasWinsOverHierarchy) {
    engine::ui::Canvas* popup = MakeCanvas("Popup", 10);
    engine::ui::Image* onPopup = MakeImage(&popup->GetEntity(), "Panel", {0, 0}, {200, 200});
    // Made later on the lower canvas, still below the popup.
    MakeImage(Root(), "Late", {0, 0}, {400, 400});
    EXPECT_EQ(TopmostAt({960, 540}), &onPopup->GetEntity());
    // Only the order changes between the two checks, so the root canvas's order must lie between
    // -1 and 10.
    popup->SetSortingOrder(-1);
    EXPECT_EQ(TopmostAt({960, 540})->Name(), "Late");
}

TEST_F(Hits, PointerOverInterfaceOnlyAboveATarget) {
    MakeImage(Root(), "Panel", {0, 0}, {200, 200});
    Press({960, 540});
    EXPECT_TRUE(Events().IsPointerOverGameObject());
    Release({960, 540});
    // Outside the panel, which spans 860 to 1060 across and 440 to 640 down.
    Press({50, 50});
    EXPECT_FALSE(Events().IsPointerOverGameObject());
    Release({50, 50});
}

class Clicks : public ui_testing::UiFixture {
protected:
    Clicks() {
        engine::ui::Image* image = MakeImage(Root(), "Button", {0, 0}, {300, 120});
        button = image->GetEntity().AddComponent<engine::ui::Button>();
        // The handler captures this, so the subscription is held in a member for as long as the
        // test runs.
        sub = button->OnClick.Subscribe([this] { ++clicks; });
    }
    engine::ui::Button* button;
    engine::Subscription sub;
    int clicks = 0;
};

TEST_F(Clicks, TapOnButtonClicksOnce) {
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Clicks, DisabledButtonGetsNoClickAndShowsDisabledColour) {
    button->SetInteractable(false);
    Tap({960, 540});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSelectionState(), engine::ui::Selectable::SelectionState::Disabled);
    // The state is checked straight after the tap, the tint only after ten more frames.
    Step(10);
    EXPECT_EQ(button->TargetGraphic()->Tint(), button->Colors().disabledColor);
}

TEST_F(Clicks, CanvasGroupThatIsNotInteractableDisablesIt) {
    // The group sits on the root and the button's own flag stays set, so the block has to come
    // down from an ancestor.
    Root()->AddComponent<engine::ui::CanvasGroup>()->SetInteractable(false);
    Tap({960, 540});
    EXPECT_EQ(clicks, 0);
}

TEST_F(Clicks, ReleaseOutsideTheButtonIsNoClick) {
    Press({960, 540});
    // The button ends at y = 600, so 900 is well outside it.
    Move({960, 900});
    Release({960, 900});
    EXPECT_EQ(clicks, 0);
}

TEST_F(Clicks, ReleaseOverAnotherButtonClicksNeither) {
    engine::ui::Image* other = MakeImage(Root(), "Other", {0, 300}, {300, 120});
    int otherClicks = 0;
    // s is declared after otherClicks and so is destroyed before the counter its handler refers
    // to.
    auto s = other->GetEntity().AddComponent<engine::ui::Button>()->OnClick.Subscribe(
        [&] { ++otherClicks; });
    Press({960, 540});
    Move({960, 240});
    Release({960, 240});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(Clicks, PressedColourWhileHeldOverTheButton) {
    Press({960, 540});
    EXPECT_EQ(button->CurrentSelectionState(), engine::ui::Selectable::SelectionState::Pressed);
    EXPECT_EQ(button->TargetGraphic()->Tint(), button->Colors().pressedColor);
    Move({960, 900});
    EXPECT_NE(button->CurrentSelectionState(), engine::ui::Selectable::SelectionState::Pressed);
    Release({960, 900});
}

TEST_F(Clicks, DraggingAScrollViewTakesThePressFromItsButton) {
    // The button lives inside a scroll view's content: a drag scrolls, no click.
    engine::ui::Image* view = MakeImage(Root(), "View", {0, 0}, {800, 800});
    auto* scroll = view->GetEntity().AddComponent<engine::ui::ScrollRect>();
    engine::ui::RectTransform* content =
        MakeRect(&view->GetEntity(), "Content", {0, 0}, {800, 2000});
    scroll->SetContent(content);
    // View was made after the button and would cover it as a sibling; as a descendant, the button
    // lies on top and receives the press.
    button->GetEntity().SetParent(&content->GetEntity(), false);
    button->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0, 0});
    // Moves 200 pixels up. The check below asks for just over half of that, leaving room for
    // travel used up before scrolling starts.
    Drag({960, 540}, {960, 340});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(content->AnchoredPosition().y, 100.0f);
}

}  // namespace
