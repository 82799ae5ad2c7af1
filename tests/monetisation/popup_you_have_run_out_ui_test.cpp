// The popup for a battle product the player has none of: it shows the
// product's icon and leads to the shop category of the product's kind;
// until the shop opens, a wired toast says so.
#include "monetisation/popup_you_have_run_out_ui.h"

#include "platform/ui/text.h"
#include "popup_fixture.h"
#include "presentation/toast_ui.h"

namespace {

using Focus = PopupYouHaveRunOutUI::ShopFocus;

class RunOutTest : public PopupFixture {
protected:
    RunOutTest() {
        engine::Entity* root = World().CreateEntity("PopupYouHaveRunOut");
        popup = root->AddComponent<PopupYouHaveRunOutUI>();
        popup->_imageProductIcon = icon = MakeImage(root, "Icon");

        engine::Entity* toastEntity = World().CreateEntity("Toast");
        toastEntity->SetActive(false);
        toastEntity->AddComponent<engine::ui::RectTransform>();
        toastEntity->AddComponent<engine::ui::Image>();
        engine::Entity* label = World().CreateEntity("Message", toastEntity);
        label->AddComponent<engine::ui::RectTransform>();
        message = label->AddComponent<engine::ui::Text>();
        toast = toastEntity->AddComponent<ToastUI>();
    }

    PopupYouHaveRunOutUI* popup = nullptr;
    engine::ui::Image* icon = nullptr;
    ToastUI* toast = nullptr;
    engine::ui::Text* message = nullptr;
};

TEST_F(RunOutTest, LeadsToTheShopCategoryOfTheProductsKind) {
    EXPECT_EQ(popup->Focus(), Focus::None);
    struct Case {
        LevelProductData* product;
        Focus focus;
    };
    std::vector<Case> cases;
    for (PlaceableItemData* item : game->PlaceableItems) {
        cases.push_back({item, Focus::PlaceableItems});
    }
    for (SpecialAttackData* attack : game->SpecialAttacks) {
        cases.push_back({attack, Focus::SpecialAttacks});
    }
    ASSERT_EQ(cases.size(), 6u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product->ItemName()));
        popup->SetupUI(c.product);
        EXPECT_EQ(popup->Product(), c.product);
        EXPECT_EQ(SpriteName(icon), c.product->Icon());
        popup->EnterShopClicked();
        EXPECT_EQ(popup->Focus(), c.focus);
    }
}

TEST_F(RunOutTest, AWiredToastSaysTheShopOpensSoon) {
    popup->SetupUI(game->SpecialAttacks[0]);
    popup->EnterShopClicked();
    EXPECT_FALSE(toast->GetEntity().ActiveSelf()) << "no toast is wired yet";

    popup->_toast = toast;
    popup->EnterShopClicked();
    EXPECT_TRUE(toast->GetEntity().ActiveSelf());
    EXPECT_EQ(message->GetText(), "The shop opens soon.");
}

}  // namespace
