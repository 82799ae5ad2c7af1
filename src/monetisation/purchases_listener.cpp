/*
 * Grants crystals from the store's transaction history and reports the progress of purchases
 * through events. A purchase's answer just ends the waiting; the grant comes from
 * CheckForIncomingPurchases, which compares the history with the identifiers in the save and gives
 * what is new. The history is examined after the first change to a scene other than start-up, and
 * from then on with each update. Each grant may open a confirmation popup on a shared dark
 * background, which stops time until the last popup is claimed.
 */
#include "monetisation/purchases_listener.h"

#include "core/game_manager.h"
#include "core/iap_product_data.h"
#include "monetisation/popup_purchase_complete.h"
#include "persistence/save_manager.h"
#include "platform/core/log.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/audio_manager.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

PurchasesListener* PurchasesListener::Instance = nullptr;

namespace {
constexpr const char* kPrefix = "Purchases: ";
}  // namespace

void PopupPurchaseComplete::Setup(const IAPProductData& iAPProductData) {
    if (engine::ui::Image* icon = _imageIcon.Get()) {
        icon->SetSprite(std::string_view(iAPProductData.Icon()));
    }
    if (engine::ui::Text* amount = _textAmount.Get()) {
        amount->SetText(std::to_string(iAPProductData.Quantity()));
    }
}

void PopupPurchaseComplete::ClaimClicked() {
    if (PurchasesListener* listener = PurchasesListener::Instance) {
        listener->PurchaseCompletePopupClaimClicked(&GetEntity());
    }
}

void PurchasesListener::Awake() {
    // The first listener stays for the whole run and survives scene changes. A later one removes
    // its entity and leaves Instance alone.
    if (Instance != nullptr && Instance != this) {
        GetWorld().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    GetWorld().DontDestroyOnLoad(&GetEntity());
    _purchases = GetWorld().GetService<engine::LocalStore>();
}

void PurchasesListener::Start() {
    // A duplicate must not subscribe, or the same history would be examined by two listeners.
    if (Instance != this) {
        return;
    }
    if (_purchases == nullptr) {
        engine::Log().error("{}no store; crystals cannot be bought in this run", kPrefix);
        return;
    }
    _purchases->SetDebugLogs(true);
    // The first scene after start-up: by then the save document is loaded,
    // so what is granted lands in the player's own progress.
    _sceneChanged = GetWorld().Scenes().OnSceneChanged.Subscribe([this](int, int to) {
        if (to != GameManager::kStartupScene) {
            OnFirstSceneChange();
        }
    });
    _customerInfoUpdated = _purchases->OnCustomerInfoUpdated.Subscribe(
        [this](const engine::CustomerInfo& info) { CustomerInfoReceived(info); });
    FetchOfferings();
}

void PurchasesListener::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the listener in use.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void PurchasesListener::OnFirstSceneChange() {
    // Once a run: from here on every update of the history is examined.
    _sceneChanged.Reset();
    // Set before the history is requested, so an update that arrives while the answer is pending
    // is examined too. Seeing the same transaction both ways is harmless, because its identifier
    // is recorded the first time.
    _isReadyToCheckForIncomingPurchases = true;
    if (_purchases == nullptr) {
        return;
    }
    _purchases->GetCustomerInfo(
        [this](std::optional<engine::CustomerInfo> info, std::optional<engine::StoreError> error) {
            if (error || !info) {
                engine::Log().error("{}the purchase history cannot be read: {}", kPrefix,
                                    error ? error->message : std::string("no answer"));
                return;
            }
            CheckForIncomingPurchases(*info);
        });
}

void PurchasesListener::FetchOfferings() {
    if (_purchases == nullptr) {
        // The failure is raised inside this call, so a caller must be ready for the answer before
        // calling.
        OnOfferingsFetched.Raise(false);
        return;
    }
    _purchases->GetOfferings([this](std::optional<engine::StoreOffering> offering,
                                    std::optional<engine::StoreError> error) {
        // An offering without packages counts as a failure, since there is nothing to sell.
        if (error || !offering || offering->availablePackages.empty()) {
            if (error) {
                engine::Log().error("{}offerings not fetched: {}", kPrefix, error->message);
            }
            OnOfferingsFetched.Raise(false);
            return;
        }
        // Stored before the event, because the shop reads Packages() while handling it. A failed
        // fetch leaves the earlier packages in place.
        _packages = offering->availablePackages;
        OnOfferingsFetched.Raise(true);
    });
}

void PurchasesListener::BeginPurchase(const engine::StorePackage& package) {
    OnPurchaseStarted.Raise();
    if (_purchases == nullptr) {
        // The start was already announced, so a failure has to follow or the shop's waiting panel
        // would stay up.
        OnPurchaseFailed.Raise(
            engine::StoreError{engine::StoreError::kStoreProblem, "no store", {}});
        return;
    }
    // The answer only ends the waiting; the crystals come with the history.
    _purchases->Purchase(package, [this](const engine::PurchaseResult& result) {
        if (result.userCancelled || result.error) {
            // A cancellation may come without an error; it is given kPurchaseCancelled so that
            // handlers have a code and a message to work with.
            OnPurchaseFailed.Raise(result.error.value_or(engine::StoreError{
                engine::StoreError::kPurchaseCancelled, "purchase cancelled", {}}));
            return;
        }
        OnPurchaseCompleted.Raise();
    });
}

void PurchasesListener::RestoreClicked() {
    if (_purchases != nullptr) {
        // The answer is ignored: grants are made from the history in CheckForIncomingPurchases,
        // not here.
        _purchases->RestorePurchases(
            [](std::optional<engine::CustomerInfo>, std::optional<engine::StoreError>) {});
    }
}

void PurchasesListener::CustomerInfoReceived(const engine::CustomerInfo& customerInfo) {
    // Updates that come too early are dropped without loss, since OnFirstSceneChange asks for the
    // whole history.
    if (_isReadyToCheckForIncomingPurchases) {
        CheckForIncomingPurchases(customerInfo);
    }
}

void PurchasesListener::CheckForIncomingPurchases(const engine::CustomerInfo& customerInfo) {
    SaveManager* saves = SaveManager::Instance;
    // Nothing is granted without a place to record it; otherwise the same transaction would be
    // granted again on the next update.
    if (saves == nullptr || !saves->TempSaveData.StoreTransactionIDs) {
        engine::Log().error("{}no save document to record transactions in", kPrefix);
        return;
    }
    std::vector<std::string>& seen = *saves->TempSaveData.StoreTransactionIDs;
    // The set makes the lookups quick, while the vector it is built from is the record that gets
    // saved. Both must receive each new identifier.
    std::unordered_set<std::string> known(seen.begin(), seen.end());
    bool foundNew = false;
    for (const engine::StoreTransaction& t : customerInfo.nonSubscriptionTransactions) {
        // Inserting as we go: the same transaction twice in one history grants once.
        if (known.insert(t.transactionIdentifier).second) {
            GiveProduct(t.productIdentifier);
            seen.push_back(t.transactionIdentifier);
            foundNew = true;
        }
    }
    if (!foundNew) {
        return;
    }
    // Identifiers the store no longer lists stay recorded, so a transaction
    // that comes back later is not granted a second time.
    saves->Save();
}

void PurchasesListener::GiveProduct(const std::string& productIdentifier) {
    const IAPProductData* product = GetIAPProduct(productIdentifier);
    if (product == nullptr) {
        engine::Log().error("Crystal product was null");
        return;
    }
    if (GameManager* game = GameManager::Instance) {
        // Added in a wider type and capped, because an int sum could overflow: 2147483600 plus 100
        // is 2147483700, which is stored as 2147483647.
        const long long sum =
            static_cast<long long>(game->SpecialCurrencyAmount()) + product->Quantity();
        game->SetSpecialCurrencyAmount(
            static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
    }
    DisplayPurchaseCompletePopup(*product);
}

IAPProductData* PurchasesListener::GetIAPProduct(const std::string& productIdentifier) const {
    for (IAPProductData* product : _crystalProducts) {
        if (product != nullptr && product->ProductIdentifier() == productIdentifier) {
            return product;
        }
    }
    return nullptr;
}

void PurchasesListener::DisplayPurchaseCompletePopup(const IAPProductData& iap) {
    engine::Entity* background = _backgroundDark.Get();
    // Checked before time is stopped, since without a popup there would be no claim button to
    // start it again.
    if (background == nullptr || !_popupPurchaseComplete) {
        return;
    }
    // Just the first popup of a group stops time and plays the sound; later ones find the
    // background already active. If time already stood still, _shouldUnpause stays false, so
    // claiming does not set a stopped battle running.
    if (!background->ActiveSelf()) {
        engine::Time& time = GetWorld().GetTime();
        if (time.TimeScale() != 0.0f) {
            _shouldUnpause = true;
            time.SetTimeScale(0.0f);
        }
        background->SetActive(true);
        if (AudioManager* audio = AudioManager::Instance) {
            audio->PlaySound(AudioManager::SoundUI::Sound::AdPopupWatched);
        }
    }
    if (PopupPurchaseComplete* popup = _popupPurchaseComplete(*background)) {
        popup->Setup(iap);
    }
}

void PurchasesListener::PurchaseCompletePopupClaimClicked(engine::Entity* popup) {
    engine::Entity* background = _backgroundDark.Get();
    if (popup != nullptr) {
        popup->SetActive(false);
        GetWorld().Destroy(popup);
    }
    if (background == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < background->ChildCount(); ++i) {
        const engine::Entity* child = background->GetChild(i);
        // The claimed popup is skipped by pointer, as it may still be among the children after
        // Destroy. While another popup is active the background and the pause remain: with three
        // grants, the first two claims return here and the third goes on to close up.
        if (child != popup && child->ActiveSelf() &&
            child->GetComponent<PopupPurchaseComplete>() != nullptr) {
            return;
        }
    }
    if (_shouldUnpause) {
        // Cleared so that a later group decides afresh whether it was the one that stopped time.
        _shouldUnpause = false;
        GetWorld().GetTime().SetTimeScale(1.0f);
    }
    background->SetActive(false);
}
