// The toast: each showing starts from the reset state with its own text,
// runs on real time, and hides itself when its text has faded.
#include "presentation/toast_ui.h"

#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

using engine::ui::RectTransform;

class ToastTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    ToastTest() {
        engine::Entity* e = World().CreateEntity("Toast");
        e->SetActive(false);
        rect = e->AddComponent<RectTransform>();
        background = e->AddComponent<engine::ui::Image>();
        engine::Entity* label = World().CreateEntity("Message", e);
        label->AddComponent<RectTransform>();
        text = label->AddComponent<engine::ui::Text>();
        toast = e->AddComponent<ToastUI>();
        toast->_newSize = 1.2f;
        toast->_pulseDuration = 0.2f;
        toast->_startPosition = {0.0f, -100.0f};
        toast->_endPosition = {0.0f, 0.0f};
        toast->_moveDuration = 1.0f;
        toast->_fadeStartDelay = 1.0f;
        toast->_fadeDuration = 1.0f;
    }
    bool Shown() const { return toast->GetEntity().ActiveSelf(); }

    RectTransform* rect;
    engine::ui::Image* background;
    engine::ui::Text* text;
    ToastUI* toast;
};

TEST_F(ToastTest, ShowingAgainWhileFadingRestartsFromRestWithTheNewText) {
    toast->Show("Not enough coins");
    EXPECT_EQ(text->GetText(), "Not enough coins");
    RunSeconds(1.5);  // halfway through the fade
    ASSERT_TRUE(Shown());
    ASSERT_LT(text->GetColor().a, 0.7f);
    ASSERT_GT(rect->AnchoredPosition().y, -10.0f);

    toast->Show("Network error");
    EXPECT_EQ(text->GetText(), "Network error");
    EXPECT_EQ(background->GetColor(), ToastUI::kBackgroundColor);
    EXPECT_EQ(text->GetColor(), ToastUI::kTextColor);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -100.0f);
    EXPECT_FLOAT_EQ(toast->GetTransform().LocalScale().x, 1.0f);

    // The first showing's fade is gone: the second one runs its full course.
    RunSeconds(1.5);
    EXPECT_TRUE(Shown());
    // Halfway through its fade on the default ease (out quad: 3/4 of the way).
    EXPECT_NEAR(text->GetColor().a, 0.25f, 0.05f);
    RunSeconds(0.6);
    EXPECT_FALSE(Shown());
}

TEST_F(ToastTest, InAPausedBattleItPopsDriftsFadesAndHidesItself) {
    World().GetTime().SetTimeScale(0.0f);
    toast->Show("No units selected");
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(toast->GetTransform().LocalScale().x, 1.2f);
    EXPECT_GT(rect->AnchoredPosition().y, -100.0f);
    RunSeconds(1.3);
    EXPECT_LT(background->GetColor().a, 0.75f);
    EXPECT_LT(text->GetColor().a, 1.0f);
    RunSeconds(0.5);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(text->GetColor().a, 0.0f);
}

}  // namespace
