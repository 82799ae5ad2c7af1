/*
 * Answers store requests from a catalogue and an in-memory purchase history that is mirrored to a
 * ledger file. Install builds the store, whose constructor loads the ledger, then hooks Tick into
 * the Input phase and queues the start-up announcements. A purchase is parked in one waiting slot
 * until it is confirmed or cancelled; confirming either records a transaction, fails, or queues a
 * pending payment that Tick later turns into a transaction. Answers and announcements go through
 * the delayed delivery and carry copies of the history taken when they were queued. Loading the
 * catalogue and the settings is separate and must come before Install.
 */
#include "platform/services/local_store.h"

#include "platform/services/services_file.h"

#include "platform/core/log.h"
#include "platform/runtime/world.h"
#include "platform/storage/json_io.h"

#include <date/date.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace engine {
namespace {

constexpr const char* kPrefix = "Store: ";

using Json = nlohmann::ordered_json;

std::string NowIso8601() {
    // The cast to whole seconds matters because %S would otherwise print the clock's fractional
    // digits too.
    const auto now =
        std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    return date::format("%Y-%m-%dT%H:%M:%SZ", now);
}

StoreError MakeError(int code, std::string message) {
    return StoreError{code, std::move(message), {}};
}

}  // namespace

std::string FormatPrice(std::int64_t cents, std::string_view currency) {
    const bool negative = cents < 0;
    // The sign is taken off before the division because a negative remainder would spoil the
    // decimals: -150 would give -1 and -50. With the magnitude, 150 splits into 1 and 50, and 5
    // cents becomes "0.05" through the two-digit padding.
    const std::int64_t magnitude = negative ? -cents : cents;
    const std::string number =
        fmt::format("{}{}.{:02}", negative ? "-" : "", magnitude / 100, magnitude % 100);
    if (currency == "EUR") {
        return "\u20AC" + number;
    }
    if (currency == "USD") {
        return "$" + number;
    }
    if (currency == "GBP") {
        return "\u00A3" + number;
    }
    return number + " " + std::string(currency);
}

// An unreadable file or a root that is not an object yields the default catalogue with no products
// plus one entry in problems. Later faults are reported one by one while reading goes on, so a
// caller can get both products and problems.
StoreCatalogue LoadStoreCatalogue(const std::string& contentDir,
                                  std::vector<std::string>& problems) {
    StoreCatalogue catalogue;
    const std::string file = (std::filesystem::path(contentDir) / "config" / "store.json").string();
    std::ifstream in(file);
    if (!in) {
        problems.push_back(file + ": cannot be read");
        return catalogue;
    }
    std::stringstream text;
    text << in.rdbuf();
    const json::ParseResult parsed = json::Parse(text.str());
    if (!parsed.ok || !parsed.value.is_object()) {
        problems.push_back(file + ": expected a JSON object");
        return catalogue;
    }
    const Json& root = parsed.value;
    if (const auto it = root.find("offering"); it != root.end() && it->is_string()) {
        catalogue.offeringIdentifier = it->get<std::string>();
    }
    // The currency is settled before the products because each price string is formatted with it.
    // A rejected value leaves the default in place; the size check counts bytes and does not look
    // the code up.
    if (const auto it = root.find("currency"); it != root.end()) {
        if (it->is_string() && it->get<std::string>().size() == 3) {
            catalogue.currency = it->get<std::string>();
        } else {
            problems.push_back(file + ": currency: expected a three-letter currency code");
        }
    }
    const auto products = root.find("products");
    if (products == root.end() || !products->is_array()) {
        problems.push_back(file + ": products: expected an array");
        return catalogue;
    }
    for (std::size_t i = 0; i < products->size(); ++i) {
        const Json& p = (*products)[i];
        const std::string path = file + ": products/" + std::to_string(i);
        // The order of the tests matters: operator[] on a const object needs an existing key, so
        // contains comes first. The price must be an integer number of cents, so 199 passes while
        // 1.99, 0 and negative prices are refused.
        if (!p.is_object() || !p.contains("identifier") || !p["identifier"].is_string() ||
            !p.contains("priceCents") || !p["priceCents"].is_number_integer() ||
            p["priceCents"].get<std::int64_t>() <= 0) {
            problems.push_back(path + ": expected an \"identifier\" and a positive \"priceCents\"");
            continue;
        }
        StoreProduct product;
        product.identifier = p["identifier"].get<std::string>();
        product.title = p.contains("title") && p["title"].is_string()
                            ? p["title"].get<std::string>()
                            : product.identifier;
        product.priceCents = p["priceCents"].get<std::int64_t>();
        product.priceString = FormatPrice(product.priceCents, catalogue.currency);
        // Only products already accepted are compared, so the first valid entry keeps the
        // identifier and a refused one does not block a later entry. Purchases look products up by
        // identifier alone, which is why it must be unique.
        const bool duplicate =
            std::any_of(catalogue.products.begin(), catalogue.products.end(),
                        [&](const StoreProduct& q) { return q.identifier == product.identifier; });
        if (duplicate) {
            problems.push_back(path + ": identifier \"" + product.identifier + "\" is sold twice");
            continue;
        }
        catalogue.products.push_back(std::move(product));
    }
    return catalogue;
}

// Starts from the defaults and overwrites a setting only when its value has the right type and
// range. A missing key is silent, a wrong value logs a warning, and neither stops the remaining
// keys from being read.
StoreSettings ReadStoreSettings(const ServicesFile& services) {
    StoreSettings settings;
    const nlohmann::ordered_json* store = services.Member("store");
    if (store == nullptr) {
        return settings;
    }
    if (!store->is_object()) {
        Log().warn("{}\"store\" in {} is not an object", kPrefix, services.Source());
        return settings;
    }
    auto wrong = [](std::string_view key, std::string_view expected) {
        Log().warn("{}store/{} must be {}; the default is kept", kPrefix, key, expected);
    };
    if (const auto it = store->find("purchase"); it != store->end()) {
        // A value that is not a string matches none of the modes, so it is reported in the same
        // way as an unknown word.
        const std::string mode = it->is_string() ? it->get<std::string>() : std::string();
        if (mode == "succeed") {
            settings.purchase = StoreSettings::Purchase::Succeed;
        } else if (mode == "cancel") {
            settings.purchase = StoreSettings::Purchase::Cancel;
        } else if (mode == "fail") {
            settings.purchase = StoreSettings::Purchase::Fail;
        } else if (mode == "pending") {
            settings.purchase = StoreSettings::Purchase::Pending;
        } else {
            wrong("purchase", "\"succeed\", \"cancel\", \"fail\" or \"pending\"");
        }
    }
    auto readBool = [&](const char* key, bool& out) {
        if (const auto it = store->find(key); it != store->end()) {
            if (it->is_boolean()) {
                out = it->get<bool>();
            } else {
                wrong(key, "true or false");
            }
        }
    };
    auto readSeconds = [&](const char* key, float& out) {
        if (const auto it = store->find(key); it != store->end()) {
            // Both ends are allowed, and the range is tested on the double before it is narrowed
            // to float. Negative delays never reach the delivery from here.
            if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 3600.0) {
                out = it->get<float>();
            } else {
                wrong(key, "a number of seconds from 0 to 3600");
            }
        }
    };
    readBool("confirmAtOnce", settings.confirmAtOnce);
    readBool("failOfferings", settings.failOfferings);
    readBool("failCustomerInfo", settings.failCustomerInfo);
    readSeconds("pendingSeconds", settings.pendingSeconds);
    readSeconds("answerDelaySeconds", settings.answerDelaySeconds);
    if (const auto it = store->find("replayHistory"); it != store->end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 10'000) {
            settings.replayHistory = it->get<int>();
        } else {
            wrong("replayHistory", "a whole number from 0 to 10000");
        }
    }
    return settings;
}

// The world owns the store, and the hook keeps only a raw pointer to it, so the store must stay in
// the world as long as the hook can run.
LocalStore& LocalStore::Install(World& world, DataFolder folder, StoreCatalogue catalogue,
                                StoreSettings settings) {
    LocalStore* store = world.AddService(
        std::make_unique<LocalStore>(world, std::move(folder), std::move(catalogue), settings));
    world.AddPhaseHook(FramePhase::Input, [store] { store->Tick(); });
    // The ledger is already loaded here. Delivery is delayed, so a caller can still subscribe to
    // OnCustomerInfoUpdated after Install returns. With replayHistory at 100 the game gets 101
    // updates, each with its own copy of the history.
    store->AnnounceHistory();
    for (int i = 0; i < store->_settings.replayHistory; ++i) {
        store->AnnounceHistory();
    }
    return *store;
}

LocalStore::LocalStore(World& world, DataFolder folder, StoreCatalogue catalogue,
                       StoreSettings settings)
    : _world(&world),
      _folder(std::move(folder)),
      _catalogue(std::move(catalogue)),
      _settings(settings),
      _delivery(world) {
    // Runs in the body, when every member exists, because it reads through the folder, fills the
    // history and may draw new transaction identifiers.
    LoadLedger();
}

LocalStore::~LocalStore() = default;

// Can be called in the middle of a purchase: the old overlay is hidden before it is destroyed, and
// the new one shows the same product. With a null overlay the purchase keeps waiting and can still
// be confirmed or cancelled by calling the methods directly.
void LocalStore::SetOverlay(std::unique_ptr<StoreOverlayView> overlay) {
    if (_overlay && _waiting) {
        _overlay->Hide();
    }
    _overlay = std::move(overlay);
    if (_overlay && _waiting) {
        _overlay->Show(_waiting->product);
    }
}

void LocalStore::GetOfferings(OfferingsCallback callback) {
    if (_settings.failOfferings) {
        Answer([callback = std::move(callback)] {
            callback(std::nullopt,
                     MakeError(StoreError::kStoreProblem, "the store cannot be reached"));
        });
        return;
    }
    StoreOffering offering;
    offering.identifier = _catalogue.offeringIdentifier;
    for (const StoreProduct& product : _catalogue.products) {
        // Each product becomes a package of its own that reuses the product's identifier.
        offering.availablePackages.push_back({product.identifier, product});
    }
    Answer([callback = std::move(callback), offering = std::move(offering)] {
        callback(offering, std::nullopt);
    });
}

// Only the product identifier of the package is used; title and price come from the catalogue, so
// an altered or outdated package cannot change them. If the product is unknown and another
// purchase is open, the unknown product is the error reported.
void LocalStore::Purchase(const StorePackage& package,
                          std::function<void(PurchaseResult)> callback) {
    const StoreProduct* product = FindProduct(package.product.identifier);
    if (product == nullptr || _waiting) {
        PurchaseResult result;
        result.productIdentifier = package.product.identifier;
        result.customerInfo = CurrentCustomerInfo();
        result.error = product == nullptr
                           ? MakeError(StoreError::kProductNotAvailable, "no such product")
                           : MakeError(StoreError::kStoreProblem, "another purchase is open");
        Answer([callback = std::move(callback), result = std::move(result)] { callback(result); });
        return;
    }
    if (_debugLogs) {
        Log().debug("{}purchase of \"{}\" waits for the player", kPrefix, product->identifier);
    }
    // The slot must be filled before ConfirmPurchase is called, since that returns at once when
    // nothing waits. It holds a copy of the product and is what makes a second purchase fail until
    // this one is settled.
    _waiting = Waiting{*product, std::move(callback)};
    if (_settings.confirmAtOnce) {
        ConfirmPurchase();
        return;
    }
    if (_overlay) {
        _overlay->Show(*product);
    }
}

void LocalStore::ConfirmPurchase() {
    if (!_waiting) {
        return;
    }
    // The purchase is taken out of the slot before anything else happens, so a second press of a
    // button finds nothing to confirm and cannot pay twice. The slot is free again even before the
    // callback has run.
    Waiting waiting = std::move(*_waiting);
    _waiting.reset();
    if (_overlay) {
        _overlay->Hide();
    }
    PurchaseResult result;
    result.productIdentifier = waiting.product.identifier;
    switch (_settings.purchase) {
        case StoreSettings::Purchase::Succeed:
            // Success depends on the ledger: if the write fails, the player gets a store problem
            // and the history is as it was before.
            if (!RecordTransaction(waiting.product.identifier)) {
                result.error = MakeError(StoreError::kStoreProblem, "the payment was not recorded");
            }
            break;
        case StoreSettings::Purchase::Cancel:
            result.userCancelled = true;
            result.error = MakeError(StoreError::kPurchaseCancelled, "purchase cancelled");
            break;
        case StoreSettings::Purchase::Fail:
            result.error = MakeError(StoreError::kStoreProblem, "the payment was declined");
            break;
        case StoreSettings::Purchase::Pending:
            // No transaction exists yet, so the customer info in this answer does not contain the
            // purchase. With the default 3 seconds, a payment confirmed at 10.0 clears in the
            // first Tick at 13.0 or later.
            _pending.push_back(
                {waiting.product.identifier,
                 _world->GetTime().RealtimeSinceStartup() + _settings.pendingSeconds});
            WriteLedger();
            result.error = MakeError(StoreError::kPaymentPending, "the payment is pending");
            break;
    }
    // Read after the switch so that a successful purchase is already in the history the callback
    // receives.
    result.customerInfo = CurrentCustomerInfo();
    Answer(
        [callback = std::move(waiting.callback), result = std::move(result)] { callback(result); });
}

// Empties the slot in the same order as ConfirmPurchase, but ignores the configured purchase mode
// and touches neither history nor ledger.
void LocalStore::CancelPurchase() {
    if (!_waiting) {
        return;
    }
    Waiting waiting = std::move(*_waiting);
    _waiting.reset();
    if (_overlay) {
        _overlay->Hide();
    }
    PurchaseResult result;
    result.productIdentifier = waiting.product.identifier;
    result.userCancelled = true;
    result.error = MakeError(StoreError::kPurchaseCancelled, "purchase cancelled");
    result.customerInfo = CurrentCustomerInfo();
    Answer(
        [callback = std::move(waiting.callback), result = std::move(result)] { callback(result); });
}

void LocalStore::GetCustomerInfo(CustomerInfoCallback callback) {
    if (_settings.failCustomerInfo) {
        Answer([callback = std::move(callback)] {
            callback(std::nullopt,
                     MakeError(StoreError::kStoreProblem, "the store cannot be reached"));
        });
        return;
    }
    // The history is copied at the time of the request, so a transaction added during the answer
    // delay is not in this answer; it arrives through its own announcement.
    Answer([callback = std::move(callback), info = CurrentCustomerInfo()] {
        callback(info, std::nullopt);
    });
}

// The caller gets its answer through the callback and every subscriber gets the event. The event
// is sent even when failCustomerInfo makes the callback fail.
void LocalStore::RestorePurchases(CustomerInfoCallback callback) {
    GetCustomerInfo(std::move(callback));
    AnnounceHistory();
}

void LocalStore::LoadLedger() {
    const ReadResult read = _folder.Read(kHistoryFile);
    if (!read.ok) {
        // A missing file is the normal state before the first purchase, so it is not logged; other
        // read failures are.
        if (!read.missing) {
            Log().error("{}the purchase history cannot be read: {}", kPrefix, read.error);
        }
        return;
    }
    const json::ParseResult parsed = json::Parse(read.text);
    if (!parsed.ok || !parsed.value.is_object()) {
        Log().error("{}{} is damaged; it is kept as it is and no purchase is lost", kPrefix,
                    kHistoryFile);
        return;
    }
    const Json& root = parsed.value;
    if (const auto it = root.find("transactions"); it != root.end() && it->is_array()) {
        for (const Json& t : *it) {
            // An entry without a string id or product is skipped and the rest still load. A
            // missing date is tolerated and left empty.
            if (t.is_object() && t.contains("id") && t["id"].is_string() && t.contains("product") &&
                t["product"].is_string()) {
                _history.push_back({t["id"].get<std::string>(), t["product"].get<std::string>(),
                                    t.contains("date") && t["date"].is_string()
                                        ? t["date"].get<std::string>()
                                        : std::string()});
            }
        }
    }
    bool cleared = false;
    if (const auto it = root.find("pending"); it != root.end() && it->is_array()) {
        // The payments of the last run cleared while the game was closed.
        for (const Json& p : *it) {
            // The ledger stores only product identifiers for pending payments, so each one counts
            // as cleared however much of its delay was left. The transactions are loaded first
            // because a new identifier is checked against them, and the purchase date is the time
            // of this load.
            if (p.is_string()) {
                const std::string product = p.get<std::string>();
                _history.push_back({NewTransactionIdentifier(), product, NowIso8601()});
                cleared = true;
            }
        }
    }
    if (cleared) {
        // Rewrites the file with the new transactions and an empty pending list. Without this, the
        // next start would turn the same payments into transactions again.
        WriteLedger();
    }
}

// Serialises the whole history and pending list on every call, so both must be up to date
// beforehand. Failures are logged here and returned, which lets callers decide whether to undo
// their change or hold back the announcement.
bool LocalStore::WriteLedger() {
    Json root = Json::object();
    Json transactions = Json::array();
    for (const StoreTransaction& t : _history) {
        transactions.push_back({{"id", t.transactionIdentifier},
                                {"product", t.productIdentifier},
                                {"date", t.purchaseDate}});
    }
    root["transactions"] = std::move(transactions);
    Json pending = Json::array();
    for (const PendingPayment& p : _pending) {
        pending.push_back(p.productIdentifier);
    }
    root["pending"] = std::move(pending);
    const json::DumpResult dumped = json::Dump(root);
    if (!dumped.ok) {
        Log().error("{}the purchase history cannot be written: {}", kPrefix, dumped.error);
        return false;
    }
    const IoResult written = _folder.Write(kHistoryFile, dumped.text);
    if (!written.ok) {
        Log().error("{}the purchase history cannot be written: {}", kPrefix, written.error);
        return false;
    }
    return true;
}

bool LocalStore::RecordTransaction(const std::string& productIdentifier) {
    // The transaction is appended first because WriteLedger saves what is in the history; the pop
    // below undoes exactly this entry if saving fails.
    _history.push_back({NewTransactionIdentifier(), productIdentifier, NowIso8601()});
    if (!WriteLedger()) {
        // Not paid: a payment the ledger cannot keep is not taken.
        _history.pop_back();
        return false;
    }
    if (_debugLogs) {
        Log().debug("{}transaction {} for \"{}\"", kPrefix, _history.back().transactionIdentifier,
                    productIdentifier);
    }
    // Reached only once the ledger is written, so the game is not told of a purchase that a
    // restart would lose.
    AnnounceHistory();
    return true;
}

// Builds "LS" plus 16 random hex digits and 4 from a counter, 22 characters in all. The counter
// keeps its low 16 bits and wraps from FFFF to 0000, so it cannot guarantee uniqueness; the search
// through the history does. Callers must append each transaction before asking for the next
// identifier.
std::string LocalStore::NewTransactionIdentifier() {
    static std::mt19937_64 generator{std::random_device{}()};
    for (;;) {
        std::string id = fmt::format("LS{:016X}{:04X}", generator(), ++_sequence & 0xFFFFu);
        const bool taken = std::any_of(_history.begin(), _history.end(), [&](const auto& t) {
            return t.transactionIdentifier == id;
        });
        if (!taken) {
            return id;
        }
    }
}

void LocalStore::AnnounceHistory() {
    // The copy is made when the announcement is queued, not when it is raised, so several queued
    // updates each show the history of their own moment.
    _delivery.Deliver(_settings.answerDelaySeconds,
                      [this, info = CurrentCustomerInfo()] { OnCustomerInfoUpdated.Raise(info); });
}

void LocalStore::Answer(std::function<void()> answer) {
    _delivery.Deliver(_settings.answerDelaySeconds, std::move(answer));
}

// Moves payments whose time has come into the history. All that clear in the same frame share one
// ledger write and one announcement.
void LocalStore::Tick() {
    if (_pending.empty()) {
        return;
    }
    const double now = _world->GetTime().RealtimeSinceStartup();
    bool changed = false;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->clearsAt <= now) {
            _history.push_back({NewTransactionIdentifier(), it->productIdentifier, NowIso8601()});
            // erase returns the element after the removed one, so the loop advances by itself here
            // and must not increment again.
            it = _pending.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    // Subscribers hear of the cleared payments only after they are in the ledger.
    if (changed && WriteLedger()) {
        AnnounceHistory();
    }
}

// The pointer refers into the store's own catalogue, so it stays valid only while that list is
// unchanged; Purchase copies the product before keeping it. An unknown identifier gives null.
const StoreProduct* LocalStore::FindProduct(std::string_view identifier) const {
    for (const StoreProduct& product : _catalogue.products) {
        if (product.identifier == identifier) {
            return &product;
        }
    }
    return nullptr;
}

}  // namespace engine
