// The popup that confirms crystals bought with real money: the product's
// icon and the crystals it brought. The purchases listener makes one per
// granted transaction under its dark background; its claim button hands
// the popup back to the listener, which removes it.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class IAPProductData;

class PopupPurchaseComplete final : public engine::Component {
public:
    engine::Ref<engine::ui::Image> _imageIcon;
    engine::Ref<engine::ui::Text> _textAmount;

    void Setup(const IAPProductData& iAPProductData);
    void ClaimClicked();
};
