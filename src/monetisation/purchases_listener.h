// The game's side of the store: fetches the crystal packages on offer,
// starts purchases, and grants crystals for every store transaction the save
// document has not seen yet. Granting follows only the store's purchase
// history (customer info), never a purchase call's own answer, so a payment
// that cleared while the game was closed, or came back through a restore, is
// granted the same way, and each transaction exactly once. A manager
// singleton; the store is the world's engine::LocalStore.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/services/local_store.h"

#include <functional>
#include <string>
#include <vector>

class IAPProductData;
class PopupPurchaseComplete;

class PurchasesListener final : public engine::Component {
public:
    static PurchasesListener* Instance;

    // Every crystal product the game can grant.
    std::vector<IAPProductData*> _crystalProducts;
    // The dimmed layer the purchase-complete popups are made under.
    engine::Ref<engine::Entity> _backgroundDark;
    // Makes one purchase-complete popup under the given parent.
    std::function<PopupPurchaseComplete*(engine::Entity& parent)> _popupPurchaseComplete;

    engine::Event<bool> OnOfferingsFetched;
    engine::Event<> OnPurchaseStarted;
    engine::Event<engine::StoreError> OnPurchaseFailed;
    engine::Event<> OnPurchaseCompleted;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void FetchOfferings();
    void BeginPurchase(const engine::StorePackage& package);
    void RestoreClicked();
    void CustomerInfoReceived(const engine::CustomerInfo& customerInfo);
    void CheckForIncomingPurchases(const engine::CustomerInfo& customerInfo);
    void GiveProduct(const std::string& productIdentifier);
    IAPProductData* GetIAPProduct(const std::string& productIdentifier) const;
    void DisplayPurchaseCompletePopup(const IAPProductData& iap);
    void PurchaseCompletePopupClaimClicked(engine::Entity* popup);

    const std::vector<engine::StorePackage>& Packages() const { return _packages; }
    bool IsReadyToCheckForIncomingPurchases() const { return _isReadyToCheckForIncomingPurchases; }

private:
    void OnFirstSceneChange();

    engine::LocalStore* _purchases = nullptr;
    std::vector<engine::StorePackage> _packages;
    bool _shouldUnpause = false;
    bool _isReadyToCheckForIncomingPurchases = false;
    engine::Subscription _sceneChanged;
    engine::Subscription _customerInfoUpdated;
};
