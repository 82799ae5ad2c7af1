// The local store: real-money purchases without a real app store. It sells
// the products of its catalogue (content/config/store.json) at prices in a
// local currency format, asks the player to confirm each purchase on its own
// overlay, and keeps the purchase history as its own ledger in the data
// folder, so a purchase paid for survives a crash of the game. Whenever the
// history changes, and once at start-up, it sends the customer info (the
// whole history) to the game. Every answer arrives on the main thread a
// frame or more later, as a real store's callbacks do. A world service.
#pragma once

#include "platform/core/event.h"
#include "platform/services/result_delivery.h"
#include "platform/storage/data_folder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ServicesFile;

class World;

struct StoreProduct {
    std::string identifier;
    std::string title;
    std::int64_t priceCents = 0;
    // The price as the player's store writes it ("€1.99").
    std::string priceString;
};

struct StorePackage {
    std::string identifier;
    StoreProduct product;
};

struct StoreOffering {
    std::string identifier;
    std::vector<StorePackage> availablePackages;
};

struct StoreTransaction {
    std::string transactionIdentifier;
    std::string productIdentifier;
    std::string purchaseDate;  // ISO 8601, universal time
};

struct CustomerInfo {
    // Oldest first.
    std::vector<StoreTransaction> nonSubscriptionTransactions;
};

struct StoreError {
    static constexpr int kPurchaseCancelled = 1;
    static constexpr int kStoreProblem = 2;
    static constexpr int kProductNotAvailable = 5;
    static constexpr int kPaymentPending = 20;

    int code = 0;
    std::string message;
    std::string underlyingMessage;
};

struct PurchaseResult {
    std::string productIdentifier;
    CustomerInfo customerInfo;
    bool userCancelled = false;
    std::optional<StoreError> error;
};

// What the store sells: read from content/config/store.json.
struct StoreCatalogue {
    std::string offeringIdentifier = "default";
    std::string currency = "EUR";
    std::vector<StoreProduct> products;
};

// Reads the catalogue; problems (file and member) go to `problems` and the
// products they concern are left out.
StoreCatalogue LoadStoreCatalogue(const std::string& contentDir,
                                  std::vector<std::string>& problems);
// "€1.99", "$1.99", "£1.99", otherwise "1.99 CHF".
std::string FormatPrice(std::int64_t cents, std::string_view currency);

// How the store behaves, for scripts and tests: the "store" member of the
// services file given with --services, for example
//   {"store": {"purchase": "pending", "pendingSeconds": 2, "replayHistory": 100}}
struct StoreSettings {
    enum class Purchase : std::uint8_t {
        Succeed,  // Buy pays
        Cancel,   // every purchase ends as if the player cancelled
        Fail,     // Buy fails with a store problem
        Pending,  // Buy answers "payment pending", the payment clears later
    };
    Purchase purchase = Purchase::Succeed;
    float pendingSeconds = 3.0f;
    // The purchase is confirmed without waiting for the overlay's Buy.
    bool confirmAtOnce = false;
    bool failOfferings = false;
    bool failCustomerInfo = false;
    // Extra customer-info updates at start-up, each the whole history again.
    int replayHistory = 0;
    // Real seconds between a request and its answer.
    float answerDelaySeconds = 0.1f;
};

StoreSettings ReadStoreSettings(const ServicesFile& services);

// What the player sees while a purchase waits for confirmation. The store
// drives it; its buttons call LocalStore::ConfirmPurchase and CancelPurchase.
class StoreOverlayView {
public:
    virtual ~StoreOverlayView() = default;
    virtual void Show(const StoreProduct& product) = 0;
    virtual void Hide() = 0;
};

class LocalStore final {
public:
    static constexpr std::string_view kHistoryFile = "store_history.json";

    // Creates the store, reads its ledger, adds it to the world and sends
    // the start-up customer info. A pending payment left by the last run has
    // cleared in the meantime and is in that first update.
    static LocalStore& Install(World& world, DataFolder folder, StoreCatalogue catalogue,
                               StoreSettings settings = {});
    LocalStore(World& world, DataFolder folder, StoreCatalogue catalogue, StoreSettings settings);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    void SetSettings(StoreSettings settings) { _settings = settings; }
    const StoreSettings& Settings() const { return _settings; }
    void SetOverlay(std::unique_ptr<StoreOverlayView> overlay);
    StoreOverlayView* Overlay() const { return _overlay.get(); }
    void SetDebugLogs(bool on) { _debugLogs = on; }

    using OfferingsCallback =
        std::function<void(std::optional<StoreOffering>, std::optional<StoreError>)>;
    using CustomerInfoCallback =
        std::function<void(std::optional<CustomerInfo>, std::optional<StoreError>)>;

    void GetOfferings(OfferingsCallback callback);
    // Shows the confirmation overlay; the answer follows Buy or Cancel. One
    // purchase at a time: a second while one waits fails at once.
    void Purchase(const StorePackage& package, std::function<void(PurchaseResult)> callback);
    void GetCustomerInfo(CustomerInfoCallback callback);
    // Sends the whole history again, as a customer-info update too.
    void RestorePurchases(CustomerInfoCallback callback);

    // The overlay's two buttons; nothing happens when no purchase waits.
    void ConfirmPurchase();
    void CancelPurchase();
    bool AwaitingConfirmation() const { return _waiting.has_value(); }

    const std::vector<StoreTransaction>& History() const { return _history; }
    CustomerInfo CurrentCustomerInfo() const { return {_history}; }

    // Raised with the whole history whenever it changes, and at start-up.
    Event<CustomerInfo> OnCustomerInfoUpdated;

private:
    struct Waiting {
        StoreProduct product;
        std::function<void(PurchaseResult)> callback;
    };
    struct PendingPayment {
        std::string productIdentifier;
        double clearsAt = 0.0;  // real time
    };

    void LoadLedger();
    bool WriteLedger();
    // Appends a paid transaction to the ledger (written before anything is
    // told) and announces the new history.
    bool RecordTransaction(const std::string& productIdentifier);
    std::string NewTransactionIdentifier();
    void AnnounceHistory();
    void Answer(std::function<void()> answer);
    void Tick();
    const StoreProduct* FindProduct(std::string_view identifier) const;

    World* _world;
    DataFolder _folder;
    StoreCatalogue _catalogue;
    StoreSettings _settings;
    std::unique_ptr<StoreOverlayView> _overlay;
    ResultDelivery _delivery;
    bool _debugLogs = false;

    std::vector<StoreTransaction> _history;
    std::vector<PendingPayment> _pending;
    std::optional<Waiting> _waiting;
    std::uint64_t _sequence = 0;
};

}  // namespace engine
