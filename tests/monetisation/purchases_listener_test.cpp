// Crystals follow the store's purchase history: every transaction the save
// document has not seen is granted once, recorded and saved in one step;
// replays, restores and the purchase call's own answer grant nothing more.
#include "store_fixture.h"

#include <gtest/gtest.h>

namespace {

// Feeds the listener hand-made histories, or purchases made through the local store, and checks
// the crystal balance, the recorded identifiers, the save requests and the popups. A test calls
// StartListener() and then, except where it checks the time before the first scene change, Arm().
// History() gives its transactions the same date, so they differ by identifier and product alone.
// One crystals_small is worth 50, which lets a balance be read as a number of grants: 150 means
// three.
engine::CustomerInfo History(std::vector<std::pair<std::string, std::string>> transactions) {
    engine::CustomerInfo info;
    for (auto& [id, product] : transactions) {
        info.nonSubscriptionTransactions.push_back({id, product, "2030-01-01T00:00:00Z"});
    }
    return info;
}

class PurchasesListenerTest : public StoreFixture {};

TEST_F(PurchasesListenerTest, UpdatesBeforeTheFirstSceneChangeAreIgnored) {
    StartListener();
    listener->CustomerInfoReceived(History({{"T1", "crystals_small"}}));
    EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
    // The ignored update must not be recorded either: a recorded T1 would count as seen, and its
    // crystals could no longer be granted by a later history.
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(PurchasesListenerTest, EachTransactionIsGrantedOnceHoweverOftenItComes) {
    StartListener();
    Arm();
    // Taken after Arm(), so requests made during start-up do not count.
    const int savesBefore = backend.Requests();
    listener->CustomerInfoReceived(History({{"T1", "crystals_small"}, {"T1", "crystals_small"}}));
    EXPECT_EQ(game->SpecialCurrencyAmount(), 50) << "a history listing T1 twice grants it once";
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"T1"}));
    // A single request carries both the crystals and the identifier; with two, a stop in between
    // could keep one without the other.
    EXPECT_EQ(backend.Requests(), savesBefore + 1);
    for (int i = 0; i < 100; ++i) {
        listener->CustomerInfoReceived(History({{"T1", "crystals_small"}}));
    }
    EXPECT_EQ(game->SpecialCurrencyAmount(), 50);
    EXPECT_EQ(backend.Requests(), savesBefore + 1) << "nothing new: the document is untouched";
}

TEST_F(PurchasesListenerTest, ARestoreGrantsEveryUnseenTransactionWithAPopupEach) {
    StartListener();
    Arm();
    // Time is set running first, so the stop seen below comes from the grants and there is a scale
    // of 1 to return to.
    game->GetWorld().GetTime().SetTimeScale(1.0f);
    listener->CustomerInfoReceived(
        History({{"T1", "crystals_small"}, {"T2", "crystals_small"}, {"T3", "crystals_small"}}));
    EXPECT_EQ(game->SpecialCurrencyAmount(), 150);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_EQ(OpenPopups(), 3);
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);

    // Time runs again only after the last of the three claims.
    for (int claim = 0; claim < 3; ++claim) {
        EXPECT_EQ(World().GetTime().TimeScale(), 0.0f) << "claim " << claim;
        engine::Entity* dark = listener->_backgroundDark.Get();
        for (std::size_t i = 0; i < dark->ChildCount(); ++i) {
            // A claimed popup may still be a child of the dark layer, so the search takes the
            // first one that is active. The break keeps it to one claim per pass, which lets the
            // time scale be checked between claims.
            if (dark->GetChild(i)->ActiveSelf()) {
                dark->GetChild(i)->GetComponent<PopupPurchaseComplete>()->ClaimClicked();
                break;
            }
        }
        Step();
    }
    EXPECT_EQ(World().GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(listener->_backgroundDark->ActiveSelf());
}

TEST_F(PurchasesListenerTest, AGrantDuringAPausedBattleLeavesTimeStopped) {
    StartListener();
    Arm();
    // Time already stands still when the grant arrives, so the claim has to bring back 0, not a
    // fixed 1.
    World().GetTime().SetTimeScale(0.0f);
    listener->CustomerInfoReceived(History({{"T1", "crystals_small"}}));
    listener->_backgroundDark->GetChild(0)->GetComponent<PopupPurchaseComplete>()->ClaimClicked();
    Step();
    EXPECT_EQ(World().GetTime().TimeScale(), 0.0f);
}

TEST_F(PurchasesListenerTest, AnUnknownProductIsRecordedWithoutAGrant) {
    StartListener();
    Arm();
    // Has to exist before the update, or the message would be logged with nothing capturing it.
    engine::LogCapture log;
    listener->CustomerInfoReceived(History({{"T9", "crystals_unknown"}}));
    EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
    // Recording T9 although nothing was granted marks it as seen, so later histories that list it
    // do not bring it up again.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"T9"}));
    EXPECT_TRUE(log.Contains("Crystal product was null"));
    EXPECT_EQ(popupsMade, 0);
}

TEST_F(PurchasesListenerTest, IdentifiersTheStoreNoLongerListsStayRecorded) {
    StartListener();
    Arm();
    listener->CustomerInfoReceived(History({{"T1", "crystals_small"}}));
    // This history leaves T1 out. If the record were cut down to what the store currently lists,
    // T1 would look new in the next update and the balance would reach 150 instead of 100.
    listener->CustomerInfoReceived(History({{"T2", "crystals_small"}}));
    listener->CustomerInfoReceived(History({{"T1", "crystals_small"}, {"T2", "crystals_small"}}));
    EXPECT_EQ(game->SpecialCurrencyAmount(), 100) << "T1 came back and was not granted again";
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"T1", "T2"}));
}

TEST_F(PurchasesListenerTest, APurchaseIsGrantedFromTheHistoryUpdateNotFromItsAnswer) {
    StartListener();
    Arm();
    int completed = 0;
    engine::Subscription done = listener->OnPurchaseCompleted.Subscribe([&] { ++completed; });
    listener->BeginPurchase(listener->Packages().at(0));
    Step(3);
    EXPECT_EQ(completed, 1);
    // Both the purchase's answer and the history update have arrived by now. Granting from each
    // would give 100.
    EXPECT_EQ(game->SpecialCurrencyAmount(), 50);
    ASSERT_EQ(Recorded().size(), 1u);
    // The store makes up the identifier, so the expected value is read from its own history.
    EXPECT_EQ(Recorded()[0], store->History().at(0).transactionIdentifier);
}

TEST_F(PurchasesListenerTest, ACancelledOrFailedPurchaseGrantsNothing) {
    struct Case {
        const char* name;
        engine::StoreSettings::Purchase purchase;
        int code;
    };
    const Case cases[] = {
        {"cancelled", engine::StoreSettings::Purchase::Cancel,
         engine::StoreError::kPurchaseCancelled},
        {"declined", engine::StoreSettings::Purchase::Fail, engine::StoreError::kStoreProblem},
        {"pending", engine::StoreSettings::Purchase::Pending, engine::StoreError::kPaymentPending},
    };
    StartListener();
    Arm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::StoreSettings settings = store->Settings();
        settings.purchase = c.purchase;
        // Long enough that the pending payment cannot clear within the few frames stepped here;
        // the other two rows do not depend on it.
        settings.pendingSeconds = 3600.0f;
        store->SetSettings(settings);
        // Declared inside the loop, so a code left by the previous row cannot satisfy this one.
        std::optional<int> failure;
        // Declared after failure and therefore destroyed before it, so the callback's reference
        // does not outlive the variable.
        engine::Subscription failed = listener->OnPurchaseFailed.Subscribe(
            [&](const engine::StoreError& e) { failure = e.code; });
        listener->BeginPurchase(listener->Packages().at(0));
        Step(3);
        EXPECT_EQ(failure, c.code);
        EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
        EXPECT_TRUE(Recorded().empty());
    }
}

TEST_F(PurchasesListenerTest, APaymentThatClearsLaterIsGrantedThen) {
    engine::StoreSettings settings = store->Settings();
    settings.purchase = engine::StoreSettings::Purchase::Pending;
    settings.pendingSeconds = 1.0f;
    store->SetSettings(settings);
    StartListener();
    Arm();
    listener->BeginPurchase(listener->Packages().at(0));
    // Three frames take far less than the pending second, so the payment is still open and nothing
    // may be granted.
    Step(3);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
    // Passes the one second with some margin. No further purchase call is made: the grant comes
    // from the store's later update.
    RunSeconds(1.2);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 50);
    EXPECT_EQ(Recorded().size(), 1u);
}

}  // namespace
