// The shop popup's screen, built in code the same way in the main menu and
// in the battle: a canvas "Shop" above the scene's popups (its toast inside
// it, drawn last) holding the deals column, the section tabs, the scrolled
// sections, the loading, offline and purchase panels, and the shop's own
// ad-watched and purchase-error popups. Paths: tests/e2e/README.md.
#pragma once

#include <functional>

namespace engine {
class World;
}

class InAppPurchasePopupUI;

namespace game {

inline constexpr int kShopOrder = 35;

// Builds the shop closed (inactive); `close` is the scene's way to close its
// popup slot, bound to the shop's close button.
InAppPurchasePopupUI* BuildShopPopup(engine::World& world, std::function<void()> close);

}  // namespace game
