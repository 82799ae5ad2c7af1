// The two small popups that lead into the shop or an ad: not enough
// currency (its texts by currency, and the shop section it opens) and the
// boost offer (the reward's icons and amounts).
#include "monetisation/in_app_purchase_popup_ui.h"
#include "monetisation/not_enough_currency_popup.h"
#include "monetisation/popup_boost_ui.h"
#include "platform/ui/text.h"
#include "popup_fixture.h"

namespace {

using Currency = Enums::CurrencyType;
using Focus = InAppPurchasePopupUI::FocusContent;

// Wires each popup to labels, icons and a shop made by the test, calls SetupUI() and reads back
// the texts, the sprites and the shop's scroll position. SetupUI() has to come before
// ShopClicked(), because the currency it receives decides which section the shop scrolls to.
// Product icons are compared by sprite name, which the popup fixture registers from the same
// catalogue the game uses.
class ShopPopupsTest : public PopupFixture {
protected:
    // Text counterpart of the fixture's MakeImage(), with the RectTransform added before the Text.
    engine::ui::Text* MakeText(engine::Entity* parent, const char* name) {
        engine::Entity* e = World().CreateEntity(name, parent);
        e->AddComponent<engine::ui::RectTransform>();
        return e->AddComponent<engine::ui::Text>();
    }
};

TEST_F(ShopPopupsTest, NotEnoughCurrencyNamesTheCurrencyAndOpensItsSection) {
    engine::Entity* shopRoot = World().CreateEntity("Shop");
    auto* shop = shopRoot->AddComponent<InAppPurchasePopupUI>();
    shop->_containerContent =
        World().CreateEntity("Content", shopRoot)->AddComponent<engine::ui::RectTransform>();
    shop->CoinsContentOffsetY = 900.0f;
    // The shop starts out closed, so the first click has to scroll a shop that is not open yet.
    shopRoot->SetActive(false);

    engine::Entity* root = World().CreateEntity("NotEnough");
    auto* popup = root->AddComponent<NotEnoughCurrencyPopup>();
    popup->_headlineText = MakeText(root, "Headline");
    popup->_contentText = MakeText(root, "Content");
    popup->_inAppPurchasePopupUI = shop;
    struct Case {
        Currency currency;
        const char* headline;
        const char* tag;
        float offset;
    };
    const Case cases[] = {
        {Currency::Regular, "toastNotEnoughCoins", "regularCurrency", 900.0f},
        {Currency::Special, "toastNotEnoughCrystals", "specialCurrency", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headline);
        popup->SetupUI(c.currency, 120);
        // Compared with the string table's entry rather than fixed words, so rewording the
        // headline does not break the test.
        EXPECT_EQ(popup->_headlineText->GetText(),
                  localization->GetString("GeneralPopups", c.headline));
        // The sentence around them is left free: only the price and the currency's tag must appear
        // somewhere in it.
        EXPECT_NE(popup->_contentText->GetText().find("120"), std::string::npos);
        EXPECT_NE(popup->_contentText->GetText().find(c.tag), std::string::npos);
        // Starts from 55, which is neither expected offset. Otherwise the crystal row, which
        // expects 0, could pass without the shop having moved.
        shop->_containerContent->SetAnchoredPosition({0.0f, 55.0f});
        popup->ShopClicked();
        EXPECT_FLOAT_EQ(shop->_containerContent->AnchoredPosition().y, c.offset);
    }
}

TEST_F(ShopPopupsTest, TheBoostOfferShowsItsRewardOnBothIcons) {
    engine::Entity* root = World().CreateEntity("Boost");
    auto* popup = root->AddComponent<PopupBoostUI>();
    popup->_imageRewardIcon = MakeImage(root, "Icon");
    popup->_imageRewardAdButtonIcon = MakeImage(root, "AdIcon");
    popup->_textRewardAmount = MakeText(root, "Amount");
    popup->_textRewardAdAmount = MakeText(root, "AdAmount");
    popup->SetupUI(AdManager::Reward(AdManager::RewardType::SpecialAttack, 1, 3));
    // The reward's index picks the entry in SpecialAttacks, so index 1 means the second attack, on
    // both icons.
    EXPECT_EQ(SpriteName(popup->_imageRewardIcon.Get()), game->SpecialAttacks[1]->Icon());
    EXPECT_EQ(SpriteName(popup->_imageRewardAdButtonIcon.Get()), game->SpecialAttacks[1]->Icon());
    EXPECT_EQ(popup->_textRewardAmount->GetText(), "3");
    // The ad button wraps the amount in a phrase, while the plain label shows the bare number.
    EXPECT_EQ(popup->_textRewardAdAmount->GetText(), "Get 3");

    // A reward of another kind leaves the icons as they were.
    popup->SetupUI(AdManager::Reward(AdManager::RewardType::Currency, 0, 50));
    EXPECT_EQ(SpriteName(popup->_imageRewardIcon.Get()), game->SpecialAttacks[1]->Icon());
    // The amount is written even when the icon is not: it goes from 3 to 50 while the attack's
    // icon stays.
    EXPECT_EQ(popup->_textRewardAmount->GetText(), "50");
}

}  // namespace
