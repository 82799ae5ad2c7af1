// The store's confirmation sheet, built with the UI toolkit: its own canvas
// above every screen of the game, a dark backdrop that takes every tap, a
// card with the product's name and price, and two buttons,
// "StoreOverlay/Buy" and "StoreOverlay/Cancel". The back key cancels. Built
// when a purchase asks for confirmation and destroyed when it is answered.
// The store owns it (Attach).
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/object.h"
#include "platform/services/local_store.h"

namespace engine {

class Entity;
class World;

class UiStoreOverlay final : public StoreOverlayView {
public:
    static constexpr const char* kRootName = "StoreOverlay";
    static constexpr const char* kBuyPath = "StoreOverlay/Buy";
    static constexpr const char* kCancelPath = "StoreOverlay/Cancel";
    // Above the game's popups, under the ad.
    static constexpr int kSortingOrder = 29'000;

    // Makes the overlay for store and hands it over; the back key is read in
    // the Input phase. Install the UiSystem first.
    static UiStoreOverlay& Attach(World& world, LocalStore& store);
    UiStoreOverlay(World& world, LocalStore& store) : _world(&world), _store(&store) {}
    ~UiStoreOverlay() override = default;

    void Show(const StoreProduct& product) override;
    void Hide() override;

    Entity* Root() const { return _root.Get(); }

private:
    void Build(const StoreProduct& product);

    World* _world;
    LocalStore* _store;
    Ref<Entity> _root;
    Subscription _buyClicked;
    Subscription _cancelClicked;
};

}  // namespace engine
