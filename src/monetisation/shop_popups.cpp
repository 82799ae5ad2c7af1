/*
 * Fills the texts and icons of two shop popups and passes one button press on to the shop. Each
 * popup is set up from outside through its SetupUI; the not-enough-currency popup keeps the
 * currency from that call, and its button later reads it to choose the shop section to open.
 * References to texts, images and the shop popup are checked before use, so an unassigned one is
 * skipped and the others are still filled.
 */
#include "core/game_manager.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "monetisation/in_app_purchase_popup_ui.h"
#include "monetisation/not_enough_currency_popup.h"
#include "monetisation/popup_boost_ui.h"
#include "monetisation/shop_texts.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

void NotEnoughCurrencyPopup::SetupUI(Enums::CurrencyType currencyType, int amountNeeded) {
    // Kept for ShopClicked, which takes no argument, so SetupUI has to run before the button is
    // pressed.
    _currencyType = currencyType;
    const engine::World& world = GetWorld();
    if (engine::ui::Text* headline = _headlineText.Get()) {
        headline->SetText(shop::Say(world, "GeneralPopups",
                                    currencyType == Enums::CurrencyType::Special
                                        ? "toastNotEnoughCrystals"
                                        : "toastNotEnoughCoins"));
    }
    if (engine::ui::Text* content = _contentText.Get()) {
        content->SetText(shop::Say(
            world, "GeneralPopups", "youNeedCurrency",
            {{"amount", amountNeeded}, {"currencyIcon", shop::CurrencyTag(currencyType)}}));
    }
}

void NotEnoughCurrencyPopup::ShopClicked() {
    if (InAppPurchasePopupUI* shop = _inAppPurchasePopupUI.Get()) {
        shop->FocusOnContent(_currencyType == Enums::CurrencyType::Special
                                 ? InAppPurchasePopupUI::FocusContent::Crystals
                                 : InAppPurchasePopupUI::FocusContent::Coins);
    }
}

void PopupBoostUI::OnEnable() {
    shop::PlayUi(AudioManager::SoundUI::Sound::AdPopup);
}

void PopupBoostUI::SetupUI(const AdManager::Reward& reward) {
    const GameManager* game = GameManager::Instance;
    const LevelProductData* product = nullptr;
    if (game != nullptr && reward.Index() >= 0) {
        const auto index = static_cast<std::size_t>(reward.Index());
        // The reward's type picks the list and its index is the position in it: a PlaceableItem
        // reward with index 2 shows PlaceableItems[2]. Another type, or an index past the end,
        // leaves product null; the icons then keep their sprites while the amounts below are still
        // written.
        if (reward.RewardType() == AdManager::RewardType::SpecialAttack &&
            index < game->SpecialAttacks.size()) {
            product = game->SpecialAttacks[index];
        } else if (reward.RewardType() == AdManager::RewardType::PlaceableItem &&
                   index < game->PlaceableItems.size()) {
            product = game->PlaceableItems[index];
        }
    }
    if (product != nullptr) {
        for (const auto& image : {_imageRewardIcon, _imageRewardAdButtonIcon}) {
            if (engine::ui::Image* i = image.Get()) {
                i->SetSprite(std::string_view(product->Icon()));
            }
        }
    }
    if (engine::ui::Text* amount = _textRewardAmount.Get()) {
        amount->SetText(std::to_string(reward.Amount()));
    }
    if (engine::ui::Text* offer = _textRewardAdAmount.Get()) {
        offer->SetText("Get " + std::to_string(reward.Amount()));
    }
}
