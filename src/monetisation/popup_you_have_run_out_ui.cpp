#include "monetisation/popup_you_have_run_out_ui.h"

#include "core/level_product_data.h"
#include "core/special_attack_data.h"
#include "platform/core/log.h"
#include "platform/localization/localization.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "presentation/toast_ui.h"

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
    _focus = dynamic_cast<SpecialAttackData*>(_levelProductData) != nullptr
                 ? ShopFocus::SpecialAttacks
                 : ShopFocus::PlaceableItems;
    // The shop is not built yet; the player hears when it opens.
    ToastUI* toast = _toast.Get();
    if (toast == nullptr) {
        return;
    }
    const auto* localization = GetWorld().GetService<engine::Localization>();
    if (localization == nullptr) {
        engine::Log().error("Run out popup: no string tables for the shop message");
        return;
    }
    toast->Show(localization->GetString("GeneralPopups", "shopComingSoon"));
}
