// What scripted play learns about an element before tapping it.
#include "platform/ui/find_ui_element.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace {

namespace ui = engine::ui;

// Looks elements up by their path from the canvas and checks the report that comes back: whether
// the element exists, is shown, can be used, and where its centre is. The fixture builds a panel
// holding a button with a label, and the tests then change one condition at a time and look the
// element up again, because each report is a snapshot.
class FindElement : public ui_testing::UiFixture {
protected:
    FindElement() {
        panel = MakeRect(Root(), "Panel", {0, 0}, {800, 600});
        ui::RectTransform* rt = MakeRect(&panel->GetEntity(), "Play", {0, -200}, {300, 100});
        rt->GetEntity().AddComponent<ui::Image>();
        button = rt->GetEntity().AddComponent<ui::Button>();
        // Has no graphic and no button, yet is expected to count as shown.
        ui::RectTransform* label = MakeRect(&rt->GetEntity(), "Label", {0, 0}, {300, 100});
        (void)label;
    }
    ui::RectTransform* panel;
    ui::Button* button;
};

TEST_F(FindElement, ShownInteractableButtonWithItsCentreInReferencePixels) {
    // At half size the button is really at (480, 370) in the window, but the report must still say
    // (960, 740).
    ui.SetScreenSize({960, 540});  // the reference frame does not depend on the window
    const auto s = ui::FindUiElement(World(), "Canvas/Panel/Play");
    EXPECT_TRUE(s.found);
    EXPECT_TRUE(s.shown);
    EXPECT_TRUE(s.interactable);
    EXPECT_NEAR(s.centre.x, 960.0f, 1e-3f);
    EXPECT_NEAR(s.centre.y, 540.0f + 200.0f, 1e-3f);
}

TEST_F(FindElement, StatesFollowActivityGroupsAndFlags) {
    EXPECT_FALSE(ui::FindUiElement(World(), "Canvas/Panel/Missing").found);
    // Found but not a button.
    const auto label = ui::FindUiElement(World(), "Canvas/Panel/Play/Label");
    EXPECT_TRUE(label.shown);
    EXPECT_FALSE(label.interactable);

    button->SetInteractable(false);
    EXPECT_FALSE(ui::FindUiElement(World(), "Canvas/Panel/Play").interactable);
    button->SetInteractable(true);

    auto* group = panel->GetEntity().AddComponent<ui::CanvasGroup>();
    // The button's own flag is on again, so only the group's zero alpha can make it unusable.
    group->SetAlpha(0.0f);
    auto faded = ui::FindUiElement(World(), "Canvas/Panel/Play");
    EXPECT_FALSE(faded.shown);
    EXPECT_FALSE(faded.interactable);
    // Restored so that the next result comes from inactivity alone.
    group->SetAlpha(1.0f);

    panel->GetEntity().SetActive(false);
    auto hidden = ui::FindUiElement(World(), "Canvas/Panel/Play");
    EXPECT_TRUE(hidden.found);
    EXPECT_FALSE(hidden.shown);
    EXPECT_FALSE(hidden.interactable);
}

}  // namespace
