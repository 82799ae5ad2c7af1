// The shop against a local server whose Date header is the only clock: the
// day's deals and their sold-out flags, the free-coin limit, the offline
// state, unaffordable purchases, and the countdown to the next day.
#include "monetisation/in_app_purchase_popup_ui.h"
#include "monetisation/shop_texts.h"
#include "monetisation/shop_tiles.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/toast_ui.h"
#include "presentation/utility_extensions.h"
#include "store_fixture.h"
#include "support/loopback_http.h"

#include <date/date.h>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Midnight of a day well inside the span the connectivity check trusts.
std::chrono::sys_seconds Day(int days) {
    // Offsets count from 30 days after the earliest trusted date, so Day(40) is 70 days after it.
    // Tests add hours and minutes to the midnight returned here.
    return std::chrono::sys_seconds{UtilityExtensions::EarliestTrustedDate() +
                                    std::chrono::days{30 + days}};
}

DateTime AsDateTime(std::chrono::sys_seconds moment) {
    // The Date header carries whole seconds, and so does this argument, which lets a test compare
    // the shop's CurrentDate for equality.
    return DateTime::FromUtc(std::chrono::time_point_cast<DateTime::Ticks>(moment));
}

engine::ui::Text* MakeText(engine::World& world, engine::Entity* parent, const char* name) {
    engine::Entity* e = world.CreateEntity(name, parent);
    e->AddComponent<engine::ui::RectTransform>();
    return e->AddComponent<engine::ui::Text>();
}

class ShopTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // The handler runs on a thread of the HTTP server while the test changes the date from its
        // own, hence the lock around serverDate. Setting the header here is what lets a test
        // choose the day.
        server.Server().Get("/", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(dateMutex);
            res.set_header("Date", serverDate);
            res.set_content("ok", "text/plain");
        });
        // Takes the place of the configuration AdFixture added, ad key and legal links included. A
        // test that shows ads has to supply those again along with the connectivity keys.
        World().AddService(std::make_unique<engine::DeploymentConfig>(
            nlohmann::ordered_json{{UtilityExtensions::kConnectivityUrlKey, server.Url("/")},
                                   {UtilityExtensions::kConnectivityTimeoutKey, 1.0f}}));
        // Loads the game's own texts, so expected strings can be looked up with shop::Say instead
        // of being written out in the tests.
        World().AddService(std::make_unique<engine::Localization>())->Load(GAME_CONTENT_DIR);
        StartListener();
        Arm();
        Build();
    }

    void Build() {
        engine::World& w = World();
        root = w.CreateEntity("Shop");
        // Kept inactive while the parts are wired, because activating the root is what starts the
        // shop loading. Open does that once the panels and tiles are in place.
        root->SetActive(false);
        root->AddComponent<engine::ui::RectTransform>();
        shop = root->AddComponent<InAppPurchasePopupUI>();
        // Panels start hidden, so one that is visible later was shown by the shop itself.
        auto panel = [&](const char* name) {
            engine::Entity* e = w.CreateEntity(name, root);
            e->SetActive(false);
            return e;
        };
        shop->_panelLoading = panel("Loading");
        shop->_panelNetworkError = panel("NetworkError");
        shop->_panelHandlingPurchase = panel("HandlingPurchase");
        engine::Entity* body = panel("Body");
        shop->_shopContent = body;
        shop->_freeCoinsAd = w.CreateEntity("FreeCoins", body);
        auto* countdown = body->AddComponent<DailyCountdownUI>();
        countdown->_countdownText = MakeText(w, body, "Countdown");
        shop->_dailyCountdownUI = countdown;
        // Four days of one deal each: 3 bombs for 5 crystals in slot 0.
        for (int d = 0; d < 4; ++d) {
            engine::Entity* day = w.CreateEntity("Deal", body);
            // Days start hidden too; the shop shows the one for the server's date, and ActiveDay
            // finds it by looking for the active one.
            day->SetActive(false);
            engine::Entity* tileEntity = w.CreateEntity("0", day);
            auto* tile = tileEntity->AddComponent<DailyDealLevelProductUI>();
            tile->_data = game->PlaceableItems[1];
            tile->_currencyType = Enums::CurrencyType::Special;
            tile->_price = 5;
            tile->_quantity = 3;
            // The four days share slot 0, so a sold-out flag that was not cleared overnight would
            // show up on the next day's tile as well.
            tile->_purchasedIndex = 0;
            tile->_textPrice = MakeText(w, tileEntity, "Price");
            // The order matters: the position in _dailyDeals is the day number modulo 4, and deals
            // keeps the tiles in that same order for TodaysDeal.
            shop->_dailyDeals.emplace_back(day);
            deals.push_back(tile);
        }
        engine::Entity* item = w.CreateEntity("Item", body);
        itemTile = item->AddComponent<LevelProductUI>();
        // No price or quantity is set here: this tile sells at the item data's own Price and
        // Quantity, which the purchase test reads back.
        itemTile->_data = game->PlaceableItems[1];
        engine::Entity* coins = w.CreateEntity("Coins", body);
        coinTile = coins->AddComponent<CoinProductUI>();
        // One pack: 500 coins for 10 crystals.
        coinTile->_price = 10;
        coinTile->_quantity = 500;

        engine::Entity* toastEntity = w.CreateEntity("Toast", root);
        toastEntity->SetActive(false);
        toastEntity->AddComponent<engine::ui::RectTransform>();
        toastEntity->AddComponent<engine::ui::Image>();
        toastText = MakeText(w, toastEntity, "Message");
        shop->_toast = toastEntity->AddComponent<ToastUI>();
    }

    void SetServerDate(std::chrono::sys_seconds moment) {
        std::lock_guard<std::mutex> lock(dateMutex);
        // Writes the date in the form HTTP uses. The whole-second type of moment matters, since a
        // finer one would make %S print a fraction.
        serverDate = date::format("%a, %d %b %Y %H:%M:%S GMT", moment);
    }

    // Opens the shop on the server's date and waits for it to settle.
    std::string Open(std::chrono::sys_seconds moment) {
        // The date is set before the root is activated, because the shop asks the server as soon
        // as it opens. The state name is returned so a failed assertion shows where the shop ended
        // up, for example "networkError".
        SetServerDate(moment);
        root->SetActive(true);
        testing_support::StepUntilAnswered(World(), [&] { return shop->StateName() != "loading"; });
        return shop->StateName();
    }
    void Close() {
        root->SetActive(false);
        // Lets the world run once with the shop closed, so the next Open is a fresh opening that
        // reads the date again.
        Step();
    }
    // Gives the first visible day, or -1 when none is shown.
    int ActiveDay() const {
        for (std::size_t d = 0; d < shop->_dailyDeals.size(); ++d) {
            if (shop->_dailyDeals[d]->ActiveSelf()) {
                return static_cast<int>(d);
            }
        }
        return -1;
    }
    // Call it while the shop shows its content. With no day visible ActiveDay is -1, which is no
    // valid index into deals.
    DailyDealLevelProductUI* TodaysDeal() { return deals[static_cast<std::size_t>(ActiveDay())]; }

    testing_support::LoopbackServer server;
    std::mutex dateMutex;
    // Shared with the server's thread; read and write it with dateMutex held.
    std::string serverDate;
    engine::Entity* root = nullptr;
    InAppPurchasePopupUI* shop = nullptr;
    std::vector<DailyDealLevelProductUI*> deals;
    LevelProductUI* itemTile = nullptr;
    CoinProductUI* coinTile = nullptr;
    engine::ui::Text* toastText = nullptr;
};

TEST(ShopDays, DealsRotateAtUniversalMidnightFromTheFirstOf2023) {
    struct Case {
        const char* iso;
        std::int64_t days;
    };
    // A day number counts whole UTC days since 1 January 2023 and drops the time: 23:59 on the 4th
    // is still 3. For 15 June 2030 it is seven years with two leap days, 2557, plus 165 days into
    // the year, 2722.
    const Case cases[] = {
        {"2023-01-05T10:00:00Z", 4},
        {"2023-01-04T23:59:00Z", 3},
        {"2023-01-01T00:00:00Z", 0},
        {"2030-06-15T12:00:00Z", 2722},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        EXPECT_EQ(shop::DaysSinceDealEpoch(*DateTime::ParseIso8601(c.iso)), c.days);
    }
    // Two minutes apart but on either side of midnight, so the calendar days must differ.
    EXPECT_NE(shop::CalendarDay(*DateTime::ParseIso8601("2030-01-01T23:59:00Z")),
              shop::CalendarDay(*DateTime::ParseIso8601("2030-01-02T00:01:00Z")));
}

TEST(ShopDays, TheCountdownShowsHoursAndMinutesLeft) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Hours appear without padding and minutes with two digits; leftover seconds are dropped, so 9
    // hours, 5 minutes and 30 seconds reads "9h 05m". Below an hour the hours go away, and below a
    // minute the text stays at "1m", even at zero.
    const Case cases[] = {
        {11 * 3600 + 5 * 60, "11h 05m"},
        {9 * 3600 + 5 * 60 + 30, "9h 05m"},
        {42 * 60 + 10, "42m"},
        {5 * 60, "05m"},
        {59, "1m"},
        {0, "1m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DailyCountdownUI::FormatRemaining(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(ShopTest, TheDayShownIsTheServersAndItsCountdownRunsToItsMidnight) {
    const auto moment = Day(0) + 13h;
    ASSERT_EQ(Open(moment), "content");
    EXPECT_EQ(shop->CurrentDate, AsDateTime(moment));
    EXPECT_EQ(ActiveDay(), shop::DaysSinceDealEpoch(AsDateTime(moment)) % 4);
    // From 13:00 to the server's midnight is 11 hours, or 39600 seconds. The margin of one second
    // allows for the steps taken while the shop settles.
    EXPECT_NEAR(shop->_dailyCountdownUI->TimeRemaining(), 11 * 3600.0, 1.0);
    Close();
    ASSERT_EQ(Open(Day(1) + 1min), "content");
    // One minute past midnight has the same day number as midnight itself. It is one more than
    // before, so with four pages the page shown has to change.
    EXPECT_EQ(ActiveDay(), (shop::DaysSinceDealEpoch(AsDateTime(Day(1))) % 4));
}

TEST_F(ShopTest, ADealBoughtTodayIsSoldOutUntilTheNextServerDay) {
    // Enough for four deals at 5 crystals. After the first purchase 15 are left, so when the
    // second tap takes nothing the reason is the sold-out flag, not a lack of crystals.
    game->SetSpecialCurrencyAmount(20);
    ASSERT_EQ(Open(Day(0) + 23h + 58min), "content");
    const int bombs = game->PlaceableItems[1]->QuantityOwned;
    TodaysDeal()->ButtonClicked(0);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 15);
    EXPECT_EQ(game->PlaceableItems[1]->QuantityOwned, bombs + 3);
    EXPECT_TRUE(TodaysDeal()->Purchased());

    // The same server day, a minute later: sold out, and a tap costs nothing.
    Close();
    ASSERT_EQ(Open(Day(0) + 23h + 59min), "content");
    EXPECT_TRUE(TodaysDeal()->Purchased());
    // The sold-out deal shows this text where its price was.
    EXPECT_EQ(TodaysDeal()->_textPrice->GetText(), shop::Say(World(), "Shop", "purchased"));
    TodaysDeal()->ButtonClicked(0);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 15);
    EXPECT_EQ(game->PlaceableItems[1]->QuantityOwned, bombs + 3);

    // Two minutes later it is the next day on the server's calendar.
    Close();
    ASSERT_EQ(Open(Day(1) + 1min), "content");
    // The tile is now the next day's, but it uses the same slot 0, so the flag from yesterday must
    // have been cleared for it to read as unsold.
    EXPECT_FALSE(TodaysDeal()->Purchased());
}

TEST_F(ShopTest, TheFreeCoinLimitResetsOnTheServersDayNotTheDevices) {
    SaveManager::FreeCoinsSaveData& freeCoins = *saves->TempSaveData.FreeCoinsSaveData;
    // Ten ads watched on a server day 40 days away from the device's clock.
    freeCoins.AdsWatched = 10;
    freeCoins.DateWatched = AsDateTime(Day(40) + 8h);
    ASSERT_EQ(Open(Day(40) + 20h), "content");
    EXPECT_FALSE(shop->_freeCoinsAd->ActiveSelf());
    EXPECT_EQ(freeCoins.AdsWatched, 10);
    Close();
    // One minute into the next server day the count goes back to 0 on opening, and the offer
    // returns.
    ASSERT_EQ(Open(Day(41) + 1min), "content");
    EXPECT_TRUE(shop->_freeCoinsAd->ActiveSelf());
    EXPECT_EQ(freeCoins.AdsWatched, 0);
}

TEST_F(ShopTest, TheNinthFreeCoinAdLeavesTheOfferAndTheTenthHidesItAtOnce) {
    // Added before StartAds, because the manager starts the network with the ad key and links
    // found here. The connectivity keys are repeated since this object replaces the one from
    // SetUp.
    World().AddService(std::make_unique<engine::DeploymentConfig>(
        nlohmann::ordered_json{{UtilityExtensions::kConnectivityUrlKey, server.Url("/")},
                               {UtilityExtensions::kConnectivityTimeoutKey, 1.0f},
                               {"adAppKey", "test-key"},
                               {"userAgreementUrl", "https://example.com/terms"},
                               {"privacyPolicyUrl", "https://example.com/privacy"}}));
    StartAds();
    SaveManager::FreeCoinsSaveData& freeCoins = *saves->TempSaveData.FreeCoinsSaveData;
    // Two short of the limit, so the loop crosses it on its second pass.
    freeCoins.AdsWatched = 8;
    freeCoins.DateWatched = AsDateTime(Day(40) + 8h);
    ASSERT_EQ(Open(Day(40) + 20h), "content");
    for (const int watched : {9, 10}) {
        SCOPED_TRACE(watched);
        // On the second pass this is the check that nine ads leave the offer visible.
        ASSERT_TRUE(shop->_freeCoinsAd->ActiveSelf());
        const int coins = game->RegularCurrencyAmount();
        shop->WatchAdFreeCoinsClicked();
        // The first steps open the ad and let it finish, as completeAtOnce is set; closing it and
        // stepping once more pays the coins and raises the count.
        Step(2);
        ASSERT_TRUE(network->Showing());
        network->CloseAd();
        Step();
        EXPECT_EQ(freeCoins.AdsWatched, watched);
        // The prize is drawn at random, so the test asks for a higher balance and not for a fixed
        // amount.
        EXPECT_GT(game->RegularCurrencyAmount(), coins);
    }
    EXPECT_FALSE(shop->_freeCoinsAd->ActiveSelf()) << "ten ads today";
    Close();
    // Reopening an hour later on the same server day reads the saved record again, and the offer
    // must stay hidden.
    ASSERT_EQ(Open(Day(40) + 21h), "content");
    EXPECT_FALSE(shop->_freeCoinsAd->ActiveSelf());
}

TEST_F(ShopTest, AnOfflineShopShowsTheOfflineStateAfterASecondAndRetries) {
    // Points the connectivity check at an address that refuses the connection, so no Date header
    // can arrive.
    World().AddService(std::make_unique<engine::DeploymentConfig>(nlohmann::ordered_json{
        {UtilityExtensions::kConnectivityUrlKey, testing_support::RefusingUrl()}}));
    root->SetActive(true);
    testing_support::StepUntilAnswered(World(), [&] { return shop->StateName() != "loading"; });
    EXPECT_EQ(shop->StateName(), "networkError");
    EXPECT_FALSE(shop->_shopContent->ActiveSelf());
    EXPECT_EQ(shop->CurrentDate, DateTime{}) << "no date was learnt";

    // The address is swapped while the shop stays open on its error panel, so the retry has to
    // look the configuration up again and not reuse the old one.
    World().AddService(std::make_unique<engine::DeploymentConfig>(
        nlohmann::ordered_json{{UtilityExtensions::kConnectivityUrlKey, server.Url("/")}}));
    SetServerDate(Day(2));
    shop->NetworkErrorTryAgainClicked();
    // The retry must go back to loading within the call itself, before a step has run; the answer
    // comes later.
    EXPECT_EQ(shop->StateName(), "loading");
    testing_support::StepUntilAnswered(World(), [&] { return shop->StateName() != "loading"; });
    EXPECT_EQ(shop->StateName(), "content");
}

TEST_F(ShopTest, AnUnaffordablePurchaseSpendsNothingAndSaysWhy) {
    ASSERT_EQ(Open(Day(0)), "content");
    const PlaceableItemData* bomb = game->PlaceableItems[1];
    // One coin short, the closest balance that must still be refused. The second half then uses
    // the exact price, which must be accepted and leave 0.
    game->SetRegularCurrencyAmount(bomb->Price() - 1);
    // Copied by value, while bomb keeps pointing at the live item data; that is why
    // bomb->QuantityOwned can be read again after the purchase.
    const int owned = bomb->QuantityOwned;
    itemTile->ButtonClicked();
    EXPECT_EQ(game->RegularCurrencyAmount(), bomb->Price() - 1);
    EXPECT_EQ(bomb->QuantityOwned, owned);
    EXPECT_TRUE(shop->_toast->GetEntity().ActiveSelf());
    EXPECT_EQ(shop->_toast->ErrorMessage(),
              shop::Say(World(), "GeneralPopups", "toastNotEnoughCoins"));

    game->SetRegularCurrencyAmount(bomb->Price());
    itemTile->ButtonClicked();
    EXPECT_EQ(game->RegularCurrencyAmount(), 0);
    EXPECT_EQ(bomb->QuantityOwned, owned + bomb->Quantity());
}

TEST_F(ShopTest, CoinsCostExactlyTheirCrystals) {
    ASSERT_EQ(Open(Day(0)), "content");
    // One crystal short of the price of 10.
    game->SetSpecialCurrencyAmount(9);
    coinTile->ButtonClicked();
    EXPECT_EQ(game->SpecialCurrencyAmount(), 9);
    // Relies on the fixture starting with no coins, as does the check for exactly 500 at the end.
    EXPECT_EQ(game->RegularCurrencyAmount(), 0);
    EXPECT_EQ(shop->_toast->ErrorMessage(),
              shop::Say(World(), "GeneralPopups", "toastNotEnoughCrystals"));
    game->SetSpecialCurrencyAmount(10);
    coinTile->ButtonClicked();
    EXPECT_EQ(game->SpecialCurrencyAmount(), 0);
    EXPECT_EQ(game->RegularCurrencyAmount(), 500);
}

TEST_F(ShopTest, APaymentPendingShowsItsOwnTexts) {
    engine::Entity* error = World().CreateEntity("PurchaseError", root);
    error->SetActive(false);
    // This popup is not part of Build, so it is wired here, hidden, before the shop opens.
    shop->_popupPurchaseError = error;
    shop->_textTitlePopupPurchaseError = MakeText(World(), error, "Title");
    ASSERT_EQ(Open(Day(0)), "content");
    // The failure is raised on the listener directly, so the test covers how the shop shows an
    // error without running a purchase.
    listener->OnPurchaseFailed.Raise(
        engine::StoreError{engine::StoreError::kPaymentPending, "", {}});
    EXPECT_TRUE(error->ActiveSelf());
    EXPECT_EQ(shop->_textTitlePopupPurchaseError->GetText(),
              shop::Say(World(), "Shop", "paymentPending"));
    // A second error follows while the popup is still open. The title must change to the general
    // one, which shows that it is set anew for this failure and the pending text does not linger.
    listener->OnPurchaseFailed.Raise(engine::StoreError{engine::StoreError::kStoreProblem, "", {}});
    EXPECT_EQ(shop->_textTitlePopupPurchaseError->GetText(),
              shop::Say(World(), "General", "error"));
}

}  // namespace
