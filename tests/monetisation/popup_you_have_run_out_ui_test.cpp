// The popup for a battle product the player has none of: it shows the
// product's icon and leads to the shop category of the product's kind;
// the shop in the scene scrolls to that section.
#include "monetisation/popup_you_have_run_out_ui.h"

#include "platform/ui/text.h"
#include "popup_fixture.h"

namespace {

using Focus = InAppPurchasePopupUI::FocusContent;

class RunOutTest : public PopupFixture {
protected:
    RunOutTest() {
        // A closed shop whose sections sit 300 reference pixels apart.
        engine::Entity* shopRoot = World().CreateEntity("Shop");
        shopRoot->SetActive(false);
        shop = shopRoot->AddComponent<InAppPurchasePopupUI>();
        engine::Entity* content = World().CreateEntity("Content", shopRoot);
        shop->_containerContent = content->AddComponent<engine::ui::RectTransform>();
        shop->PlaceableItemsContentOffsetY = 300.0f;
        shop->SpecialAttacksContentOffsetY = 600.0f;

        engine::Entity* root = World().CreateEntity("PopupYouHaveRunOut");
        popup = root->AddComponent<PopupYouHaveRunOutUI>();
        popup->_imageProductIcon = icon = MakeImage(root, "Icon");
    }

    InAppPurchasePopupUI* shop = nullptr;
    PopupYouHaveRunOutUI* popup = nullptr;
    engine::ui::Image* icon = nullptr;
};

TEST_F(RunOutTest, LeadsToTheShopSectionOfTheProductsKind) {
    EXPECT_FALSE(popup->Focus().has_value());
    struct Case {
        LevelProductData* product;
        Focus focus;
        float offset;
    };
    std::vector<Case> cases;
    for (PlaceableItemData* item : game->PlaceableItems) {
        cases.push_back({item, Focus::PlaceableItems, 300.0f});
    }
    for (SpecialAttackData* attack : game->SpecialAttacks) {
        cases.push_back({attack, Focus::SpecialAttacks, 600.0f});
    }
    ASSERT_EQ(cases.size(), 6u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product->ItemName()));
        popup->SetupUI(c.product);
        EXPECT_EQ(popup->Product(), c.product);
        EXPECT_EQ(SpriteName(icon), c.product->Icon());
        popup->EnterShopClicked();
        EXPECT_EQ(popup->Focus(), c.focus);
        EXPECT_FLOAT_EQ(shop->_containerContent->AnchoredPosition().y, c.offset);
    }
}

}  // namespace
