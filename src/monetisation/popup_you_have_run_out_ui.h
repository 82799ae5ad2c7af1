// The popup shown when the player tries to use a battle item or special
// attack they have none of: the product's icon and a way to the shop, which
// opens on the product's category. Until the shop exists, the popup keeps
// the category it would open and says so with a toast. Lives on the popup's
// entity; the battle HUD calls SetupUI before showing it.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <cstdint>

namespace engine::ui {
class Image;
}

class LevelProductData;
class ToastUI;

class PopupYouHaveRunOutUI final : public engine::Component {
public:
    // The shop category the popup leads to.
    enum class ShopFocus : std::int32_t { None = 0, SpecialAttacks = 1, PlaceableItems = 2 };

    engine::Ref<engine::ui::Image> _imageProductIcon;
    // Optional: where "the shop opens soon" is said.
    engine::Ref<ToastUI> _toast;

    // Remembers the product and shows its icon.
    void SetupUI(LevelProductData* levelProductData);
    void EnterShopClicked();

    LevelProductData* Product() const { return _levelProductData; }
    // The category the last EnterShopClicked led to; None before the first.
    ShopFocus Focus() const { return _focus; }

private:
    LevelProductData* _levelProductData = nullptr;
    ShopFocus _focus = ShopFocus::None;
};
