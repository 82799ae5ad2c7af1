// The popup shown when the player tries to use a battle item or special
// attack they have none of: the product's icon and a way to the shop, which
// opens on the product's section. Lives on the popup's entity; the battle
// HUD calls SetupUI before showing it and opens the shop in its popup slot
// before EnterShopClicked focuses it.
#pragma once

#include "monetisation/in_app_purchase_popup_ui.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <optional>

namespace engine::ui {
class Image;
}

class LevelProductData;

class PopupYouHaveRunOutUI final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageProductIcon;

    void Awake() override;

    // Remembers the product and shows its icon.
    void SetupUI(LevelProductData* levelProductData);
    void EnterShopClicked();

    LevelProductData* Product() const { return _levelProductData; }
    // The section the last EnterShopClicked led to; none before the first.
    std::optional<InAppPurchasePopupUI::FocusContent> Focus() const { return _focus; }

private:
    engine::Ref<InAppPurchasePopupUI> _inAppPurchasePopupUI;
    LevelProductData* _levelProductData = nullptr;
    std::optional<InAppPurchasePopupUI::FocusContent> _focus;
};
