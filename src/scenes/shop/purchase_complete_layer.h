// The purchases listener and the layer its purchase-complete popups appear
// on: a dimmed canvas above every screen and popup of the game that lives
// for the whole run, like the listener ("PurchaseComplete/Popup/Claim").
#pragma once

namespace engine {
class World;
}

struct ContentCatalogue;
class PurchasesListener;

namespace game {

inline constexpr int kPurchaseCompleteOrder = 28'000;

PurchasesListener* BuildPurchasesListener(engine::World& world, const ContentCatalogue& catalogue);

}  // namespace game
