/*
 * Turns the product that ran out into the shop section to scroll to. SetupUI stores the product
 * and EnterShopClicked reads its type, so SetupUI has to come first.
 */
#include "monetisation/popup_you_have_run_out_ui.h"

#include "core/level_product_data.h"
#include "core/special_attack_data.h"
#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"

void PopupYouHaveRunOutUI::Awake() {
    // The shop is closed (inactive) while this popup is built and shown.
    _inAppPurchasePopupUI = GetWorld().FindFirst<InAppPurchasePopupUI>(true);
}

void PopupYouHaveRunOutUI::SetupUI(LevelProductData* levelProductData) {
    _levelProductData = levelProductData;
    if (levelProductData == nullptr) {
        engine::Log().error("Run out popup: no product to show");
        return;
    }
    if (engine::ui::Image* icon = _imageProductIcon.Get()) {
        icon->SetSprite(std::string_view(levelProductData->Icon()));
    }
}

void PopupYouHaveRunOutUI::EnterShopClicked() {
    // The cast also gives null for a null product, so with none set the choice falls to
    // PlaceableItems. The section is recorded in _focus even when no shop was found.
    _focus = dynamic_cast<SpecialAttackData*>(_levelProductData) != nullptr
                 ? InAppPurchasePopupUI::FocusContent::SpecialAttacks
                 : InAppPurchasePopupUI::FocusContent::PlaceableItems;
    if (InAppPurchasePopupUI* shop = _inAppPurchasePopupUI.Get()) {
        shop->FocusOnContent(*_focus);
    }
}
