// The popup for a unit purchase or upgrade the player cannot afford: it
// names the missing currency and the amount needed, and leads into the shop
// at that currency's section. Lives on the popup's entity; the army screen
// calls SetupUI before showing it and opens the shop before ShopClicked.
#pragma once

#include "core/enums.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Text;
}

class InAppPurchasePopupUI;

class NotEnoughCurrencyPopup final : public engine::Component {
public:
    engine::Ref<engine::ui::Text> _headlineText;
    engine::Ref<engine::ui::Text> _contentText;
    engine::Ref<InAppPurchasePopupUI> _inAppPurchasePopupUI;

    void SetupUI(Enums::CurrencyType currencyType, int amountNeeded);
    void ShopClicked();

    Enums::CurrencyType CurrencyType() const { return _currencyType; }

private:
    Enums::CurrencyType _currencyType = Enums::CurrencyType::Regular;
};
