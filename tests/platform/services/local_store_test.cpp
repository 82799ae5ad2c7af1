// The local store: its catalogue and prices, the confirmation overlay, the
// ledger in the data folder that outlives the program (unique transaction
// ids, pending payments that clear while it is closed), and the
// customer-info updates that follow every change and every start.
#include "platform/services/local_store.h"
#include "platform/services/services_file.h"

#include "platform/storage/data_folder.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using engine::LocalStore;
using engine::StoreSettings;

// Writes down which product the sheet showed, with its price text, and when it was hidden. The
// list belongs to the test and must exist as long as the sheet is in use.
class RecordingSheet final : public engine::StoreOverlayView {
public:
    explicit RecordingSheet(std::vector<std::string>& seen) : _seen(seen) {}
    void Show(const engine::StoreProduct& product) override {
        _seen.push_back("show:" + product.identifier + ":" + product.priceString);
    }
    void Hide() override { _seen.push_back("hide"); }

private:
    std::vector<std::string>& _seen;
};

class LocalStoreTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    // Opens the same folder on each call, so a second Start in a test finds the ledger the first
    // one left.
    engine::DataFolder Folder() { return *engine::DataFolder::Open(DataDir() / "data").folder; }

    static engine::StoreCatalogue Catalogue() {
        engine::StoreCatalogue catalogue;
        // The price is in hundredths, 199 for 1.99, and the text shown to the player is made from
        // the same number.
        catalogue.products.push_back({"gems", "Gems", 199, engine::FormatPrice(199, "EUR")});
        return catalogue;
    }

    // A store as a fresh start of the program makes it, counting its updates.
    LocalStore& Start(StoreSettings settings = {}) {
        // Overrides whatever the test passed in, so answers need a few steps and no waiting time.
        settings.answerDelaySeconds = 0.0f;
        store = &LocalStore::Install(World(), Folder(), Catalogue(), settings);
        updates.clear();
        // Subscribing after Install still catches the update of a fresh start, because that comes
        // on a later frame. The assignment also replaces the subscription to the previous store.
        subscription = store->OnCustomerInfoUpdated.Subscribe(
            [this](const engine::CustomerInfo& info) { updates.push_back(info); });
        return *store;
    }

    // Buys one pack and confirms it straight away, whatever the settings make of it, and returns
    // the store's answer.
    engine::PurchaseResult Buy() {
        std::optional<engine::PurchaseResult> answer;
        // The callback writes to a local variable, so the answer has to arrive within the two
        // steps below.
        store->Purchase({"gems", Catalogue().products.at(0)},
                        [&](engine::PurchaseResult r) { answer = std::move(r); });
        store->ConfirmPurchase();
        Step(2);
        EXPECT_TRUE(answer.has_value());
        // EXPECT does not stop the function, so a missing answer yields an empty result here
        // instead of an invalid access.
        return answer.value_or(engine::PurchaseResult{});
    }

    LocalStore* store = nullptr;
    std::vector<engine::CustomerInfo> updates;
    engine::Subscription subscription;
};

TEST(StorePrices, AreWrittenInTheCurrencysLocalForm) {
    EXPECT_EQ(engine::FormatPrice(199, "EUR"), "\u20AC1.99");
    EXPECT_EQ(engine::FormatPrice(2499, "USD"), "$24.99");
    // Amounts under one unit are padded: 5 becomes 0.05.
    EXPECT_EQ(engine::FormatPrice(5, "GBP"), "\u00A30.05");
    // A currency with no symbol of its own here gets its code after the amount.
    EXPECT_EQ(engine::FormatPrice(1000, "CHF"), "10.00 CHF");
}

TEST(StoreCatalogue, TheShippedCatalogueSellsEveryCrystalPack) {
    std::vector<std::string> problems;
    // Loads the game's real content, so a mistake in the shipped catalogue fails this test.
    const engine::StoreCatalogue catalogue = engine::LoadStoreCatalogue(GAME_CONTENT_DIR, problems);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::set<std::string> ids;
    for (const auto& p : catalogue.products) {
        ids.insert(p.identifier);
        EXPECT_FALSE(p.priceString.empty());
    }
    // Compared as a set, so the order of the products in the catalogue is free.
    EXPECT_EQ(ids, (std::set<std::string>{"crystals_small", "crystals_medium", "crystals_large",
                                          "crystals_huge"}));
}

TEST_F(LocalStoreTest, ThePurchaseWaitsForTheSheetAndOnlyBuyPays) {
    std::vector<std::string> seen;
    Start().SetOverlay(std::make_unique<RecordingSheet>(seen));
    std::vector<engine::PurchaseResult> answers;
    // Unlike the fixture's Buy, this leaves the sheet unanswered, so the test can decide between
    // cancel and confirm.
    auto buy = [&] {
        store->Purchase({"gems", Catalogue().products[0]},
                        [&](engine::PurchaseResult r) { answers.push_back(std::move(r)); });
    };
    buy();
    Step(3);
    EXPECT_TRUE(answers.empty()) << "nothing happens until the player answers";
    EXPECT_EQ(seen, (std::vector<std::string>{"show:gems:\u20AC1.99"}));
    store->CancelPurchase();
    Step(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].userCancelled);
    EXPECT_TRUE(store->History().empty());

    buy();
    store->ConfirmPurchase();
    Step(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1].error.has_value());
    EXPECT_EQ(store->History().size(), 1u);
    // ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.back().nonSubscriptionTransactions.size(), 1u);
}

TEST_F(LocalStoreTest, TheLedgerOutlivesTheProgramWithUniqueTransactionIds) {
    Start();
    Buy();
    Buy();
    // auto makes a copy, so the list stays as it was when the store is started again below.
    const auto first = store->History();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0].transactionIdentifier, first[1].transactionIdentifier);

    // The next start reads the ledger and tells the history at once.
    Start();
    Step(2);
    ASSERT_EQ(store->History().size(), 2u);
    EXPECT_EQ(store->History()[0].transactionIdentifier, first[0].transactionIdentifier);
    // One update carries the whole history; the start does not send one for each transaction.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].nonSubscriptionTransactions.size(), 2u);
    // Ids must also stay unique across starts: a counter that began again at each start would
    // repeat one of the first two and leave fewer than 3 in the set.
    Buy();
    std::set<std::string> ids;
    for (const auto& t : store->History()) {
        ids.insert(t.transactionIdentifier);
    }
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(LocalStoreTest, FailuresAndCancelsTakeNoPayment) {
    // Buy confirms the sheet in both modes, so the error comes from the scripted outcome and not
    // from the player.
    for (StoreSettings::Purchase mode :
         {StoreSettings::Purchase::Cancel, StoreSettings::Purchase::Fail}) {
        StoreSettings settings;
        settings.purchase = mode;
        // Both rounds use the same folder, so a payment recorded in the first would also show in
        // the second.
        Start(settings);
        const engine::PurchaseResult r = Buy();
        ASSERT_TRUE(r.error.has_value());
        EXPECT_TRUE(store->History().empty());
    }
}

TEST_F(LocalStoreTest, APendingPaymentClearsLaterOrAtTheNextStart) {
    StoreSettings settings;
    settings.purchase = StoreSettings::Purchase::Pending;
    settings.pendingSeconds = 1.0f;
    Start(settings);
    const engine::PurchaseResult r = Buy();
    ASSERT_TRUE(r.error.has_value());
    // A pending payment is answered as an error with its own code, and the history stays empty
    // until it clears.
    EXPECT_EQ(r.error->code, engine::StoreError::kPaymentPending);
    EXPECT_TRUE(store->History().empty());
    // Just past the 1 s the payment stays pending, after which it enters the history without
    // another call.
    RunSeconds(1.1);
    EXPECT_EQ(store->History().size(), 1u);

    // Killed while a payment is pending: it has cleared by the next start.
    settings.pendingSeconds = 3600.0f;
    Start(settings);
    Buy();
    // The hour has not passed; the new start alone clears the payment.
    Start();
    Step(2);
    // One payment cleared by waiting and one by the restart.
    EXPECT_EQ(store->History().size(), 2u);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].nonSubscriptionTransactions.size(), 2u);
}

TEST_F(LocalStoreTest, AReplayingStoreTellsItsHistoryAgainAtEveryStart) {
    Start();
    Buy();
    StoreSettings settings;
    settings.replayHistory = 5;
    Start(settings);
    Step(3);
    // The usual update at the start plus the 5 replays make 6.
    EXPECT_EQ(updates.size(), 6u);
}

TEST_F(LocalStoreTest, ADamagedLedgerIsLeftAsItIs) {
    // Start has not opened the folder yet, so it has to be made before the file can be put in it.
    std::filesystem::create_directories(DataDir() / "data");
    std::ofstream(DataDir() / "data" / "store_history.json") << "{broken";
    Start();
    EXPECT_TRUE(store->History().empty());
    std::ifstream in(DataDir() / "data" / "store_history.json");
    // The start must not overwrite a ledger it cannot read, so the bytes are compared and not just
    // the file's existence.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{broken");
}

TEST_F(LocalStoreTest, ScriptSettingsAreReadFromTheServicesFile) {
    // The settings are parsed from text in memory, so this test needs no data folder.
    const engine::ServicesFile services(nlohmann::ordered_json::parse(
        R"({"store": {"purchase": "pending", "pendingSeconds": 2, "replayHistory": 7,
                      "confirmAtOnce": true, "failOfferings": "yes"}})"));
    const StoreSettings s = engine::ReadStoreSettings(services);
    EXPECT_EQ(s.purchase, StoreSettings::Purchase::Pending);
    EXPECT_FLOAT_EQ(s.pendingSeconds, 2.0f);
    EXPECT_EQ(s.replayHistory, 7);
    EXPECT_TRUE(s.confirmAtOnce);
    EXPECT_FALSE(s.failOfferings) << "a value of the wrong kind keeps the default";
}

}  // namespace
