// The shop, the store and the daily reward in the real program, against a
// local server whose Date header is the trusted clock: crystals bought in
// the menu land in the stored save with their transaction once, however
// often the store replays its history; a payment that cleared while the
// game was closed is granted at the next start; a bomb bought from the
// battle's run-out popup is placed in the same battle; the daily reward is
// doubled by a watched ad.
#include "e2e/game_process.h"
#include "support/loopback_http.h"
#include "support/temp_dir.h"

#include <date/date.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

using Json = nlohmann::json;

class ShopE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // The game asks for the date while the test itself is waiting for the game to exit, so
        // this handler runs on another thread. The time is worked out anew for each request.
        server.Server().Get("/", [this](const httplib::Request&, httplib::Response& res) {
            const auto now = ServerNow();
            res.set_header("Date", date::format("%a, %d %b %Y %H:%M:%S GMT", now));
            res.set_content("ok", "text/plain");
        });
        std::filesystem::create_directories(dir / "data");
        e2e::WriteTextFile(dir / "data" / "settings.json",
                           R"({"TutorialCompleted": 1, "PreRegisterShowedFerrowind": 1})");
        // The address comes from the running server object, so this file can only be written at
        // run time.
        e2e::WriteTextFile(dir / "data" / "deployment.json",
                           Json{{"connectivityCheckUrl", server.Url("/")}}.dump());
    }

    // The fatal assertion leaves only this helper. The calling test goes on, and its later checks
    // would then fail as well.
    void PutSave(const Json& save) {
        e2e::WriteTextFile(dir / "save.json", save.dump());
        const auto put = e2e::RunSavetool({"put", "data", "save.json"}, dir.Path(), false);
        ASSERT_EQ(put.exitCode, 0) << put.output;
    }
    Json StoredSave() {
        const auto get = e2e::RunSavetool({"get", "data"}, dir.Path(), false);
        EXPECT_EQ(get.exitCode, 0) << get.output;
        // Parsing without exceptions turns unreadable output into a discarded value, so the failed
        // exit code above is reported first.
        return Json::parse(get.output, nullptr, false);
    }
    // The test hooks, given to every run with --services (which also lets the
    // data folder's deployment.json point the date check at the local server).
    void Services(const Json& services) {
        e2e::WriteTextFile(dir / "services.json", services.dump());
    }

    // Writes the steps, runs the game on them and returns its report. The data folder is the same
    // for every call, so a second Play in a test is the next start of the same player's game,
    // while the name keeps scripts and reports apart.
    Json Play(const Json& steps, const std::string& name, std::vector<std::string> extra = {}) {
        e2e::WriteTextFile(dir / (name + ".json"), steps.dump(2));
        std::vector<std::string> args{
            "--headless",          "--seed",     "3",   "--script", name + ".json", "--report",
            name + "-report.json", "--data-dir", "data"};
        // --services has to be passed even when a test sets no hooks, so an empty file stands in.
        // A file written by Services() is left alone and stays in force for later runs of the same
        // test.
        if (!std::filesystem::exists(dir / "services.json")) {
            e2e::WriteTextFile(dir / "services.json", "{}");
        }
        args.insert(args.end(), {"--services", "services.json"});
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = e2e::RunGame(args, dir.Path());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return e2e::ReadJsonFile(dir / (name + "-report.json"));
    }

    // The server's clock: the true time moved by serverDays, which the
    // device's clock knows nothing of.
    std::chrono::sys_seconds ServerNow() const {
        // Cut to whole seconds, because the return type and the Date header have no room for
        // fractions.
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) +
               std::chrono::days{serverDays.load()};
    }

    // Atomic because the test sets it while the server's thread may read it. It is declared before
    // the server, so it is destroyed after it and a late request cannot read a dead value.
    std::atomic<int> serverDays{0};
    testing_support::LoopbackServer server;
    testing_support::TempDir dir;
};

// The starting point for the sums below: 5 crystals and 1000 coins.
const Json kReturningPlayer = {{"TotalPlaytime", 300.0},
                               {"SpecialCurrencyAmount", 5},
                               {"RegularCurrencyAmount", 1000},
                               {"Factions", Json::object()}};

TEST_F(ShopE2E, CrystalsBoughtInTheMenuAreStoredOnceHoweverOftenTheHistoryReplays) {
    PutSave(kReturningPlayer);
    // Each inner list of key and value pairs becomes one JSON object, a step, and the outer call
    // keeps the steps in an array. A tap follows an "until" for the same button where a screen has
    // to open first.
    const Json buy = Json::array({
        {{"until", "Menu/Shop"}, {"timeout", 20}},
        {{"tap", "Menu/Shop"}},
        {{"until", "Shop/Body/Scroll/Content/Crystals/0"}, {"timeout", 20}},
        {{"tap", "Shop/Body/Scroll/Content/Crystals/0"}},
        {{"until", "StoreOverlay/Buy"}, {"timeout", 10}},
        {{"tap", "StoreOverlay/Buy"}},
        {{"until", "PurchaseComplete/Popup/Claim"}, {"timeout", 10}},
        {{"screenshot", "purchase-complete.png"}},
        {{"tap", "PurchaseComplete/Popup/Claim"}},
        {{"wait", 0.5}},
        {{"quit", true}},
    });
    const Json first = Play(buy, "buy");
    // The pack adds 50 crystals to the 5 in the save.
    EXPECT_EQ(first["specialCurrency"], 55);
    Json stored = StoredSave();
    EXPECT_EQ(stored["SpecialCurrencyAmount"], 55);
    ASSERT_EQ(stored["StoreTransactionIDs"].size(), 1u);
    const Json ledger = e2e::ReadJsonFile(dir / "data" / "store_history.json");
    ASSERT_EQ(ledger["transactions"].size(), 1u);
    // The save and the store's own ledger must name the same transaction, as that id is how a
    // repeated one can be recognised.
    EXPECT_EQ(stored["StoreTransactionIDs"][0], ledger["transactions"][0]["id"]);

    // The store sends its whole history a hundred more times at start-up.
    Services({{"store", {{"replayHistory", 100}}}});
    // The three seconds in the menu leave time for the repeated transactions to arrive before the
    // game quits.
    const Json wait =
        Json::array({{{"until", "Menu/Shop"}, {"timeout", 20}}, {{"wait", 3.0}}, {{"quit", true}}});
    const Json second = Play(wait, "replay");
    // One repeat granted by mistake would already give 105.
    EXPECT_EQ(second["specialCurrency"], 55);
    stored = StoredSave();
    EXPECT_EQ(stored["SpecialCurrencyAmount"], 55);
    EXPECT_EQ(stored["StoreTransactionIDs"].size(), 1u);
}

TEST_F(ShopE2E, ACancelledPurchaseGrantsNothing) {
    PutSave(kReturningPlayer);
    const Json cancel = Json::array({
        {{"until", "Menu/Shop"}, {"timeout", 20}},
        {{"tap", "Menu/Shop"}},
        {{"until", "Shop/Body/Scroll/Content/Crystals/1"}, {"timeout", 20}},
        {{"tap", "Shop/Body/Scroll/Content/Crystals/1"}},
        {{"until", "StoreOverlay/Cancel"}, {"timeout", 10}},
        {{"tap", "StoreOverlay/Cancel"}},
        {{"until", "Shop/PurchaseError/Close"}, {"timeout", 10}},
        {{"tap", "Shop/PurchaseError/Close"}},
        {{"wait", 1.0}},
        {{"quit", true}},
    });
    const Json report = Play(cancel, "cancel");
    EXPECT_EQ(report["specialCurrency"], 5);
    // Passes when the store wrote no history or wrote one without transactions. The file is read
    // only if it exists, since the second half is skipped otherwise.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "store_history.json") &&
                 !e2e::ReadJsonFile(dir / "data" / "store_history.json")["transactions"].empty());
}

TEST_F(ShopE2E, APaymentThatClearedWhileTheGameWasClosedIsGrantedAtTheNextStartOnce) {
    PutSave(kReturningPlayer);
    // The last run was killed while the payment was pending.
    e2e::WriteTextFile(dir / "data" / "store_history.json",
                       R"({"transactions": [], "pending": ["crystals_medium"]})");
    const Json wait = Json::array({{{"until", "PurchaseComplete/Popup/Claim"}, {"timeout", 20}},
                                   {{"tap", "PurchaseComplete/Popup/Claim"}},
                                   {{"wait", 1.0}},
                                   {{"quit", true}}});
    // 5 crystals and the 120 of the medium pack make 125. The second start must leave it there and
    // not reach 245.
    EXPECT_EQ(Play(wait, "cleared")["specialCurrency"], 125);
    const Json again =
        Json::array({{{"until", "Menu/Shop"}, {"timeout", 20}}, {{"wait", 2.0}}, {{"quit", true}}});
    EXPECT_EQ(Play(again, "again")["specialCurrency"], 125);
    EXPECT_EQ(StoredSave()["StoreTransactionIDs"].size(), 1u);
}

TEST_F(ShopE2E, ABombBoughtFromTheRunOutPopupIsPlacedInTheSameBattle) {
    Json save = kReturningPlayer;
    // The second entry belongs to item button 1. It is zero, so tapping the button opens the
    // run-out popup instead of choosing a bomb.
    save["PlaceableItemsAmount"] = {1, 0, 1};
    PutSave(save);
    // The bombs are bought and the shop is closed within the battle. The same item button is then
    // tapped again, this time to choose a bomb, and the tap on the lane places it.
    const Json steps = Json::array({
        {{"until", "HUD/ItemButton/1"}, {"timeout", 30}},
        {{"tap", "HUD/ItemButton/1"}},
        {{"until", "Popup/RunOut/Shop"}, {"timeout", 10}},
        {{"tap", "Popup/RunOut/Shop"}},
        {{"until", "Shop/Body/Scroll/Content/Items/1"}, {"timeout", 20}},
        {{"screenshot", "battle-shop.png"}},
        {{"tap", "Shop/Body/Scroll/Content/Items/1"}},
        {{"wait", 0.3}},
        {{"tap", "Shop/Close"}},
        {{"wait", 0.3}},
        {{"tap", "HUD/ItemButton/1"}},
        {{"wait", 0.2}},
        {{"tap", "Lanes/Lane/0"}},
        {{"wait", 0.5}},
        {{"quit", true}},
    });
    const Json report = Play(steps, "battle", {"--start-level", "0:0"});
    EXPECT_EQ(report["battle"]["itemsPlaced"], 1);
    // None at the start, two bought and one placed leave one. The purchase took 200 of the 1000
    // coins.
    EXPECT_EQ(report["placeableItems"][1], 1) << "two bought, one placed";
    EXPECT_EQ(report["regularCurrency"], 800);
}

TEST_F(ShopE2E, TheDailyRewardIsDoubledByAWatchedAdOnTheServersDay) {
    // Set before the game starts, so every date the game gets from the server is 30 days ahead of
    // the device.
    serverDays = 30;
    // The day is taken before and after the run, because midnight may pass in between and either
    // day is then right.
    const std::string dayBefore = date::format("%Y-%m-%d", ServerNow());
    PutSave(kReturningPlayer);
    // The ad loads without delay and counts as watched at once, so closing it straight away still
    // pays.
    Services({{"ads", {{"completeAtOnce", true}, {"loadDelaySeconds", 0.0}}}});
    const Json steps = Json::array({
        {{"until", "Menu/DailyReward"}, {"timeout", 20}},
        {{"tap", "Menu/DailyReward"}},
        {{"until", "Popup/DailyReward/Claim"}, {"timeout", 10}},
        {{"tap", "Popup/DailyReward/Claim"}},
        {{"until", "Popup/DailyReward/Opened/WatchAd"}, {"timeout", 10}},
        {{"screenshot", "daily-opened.png"}},
        {{"tap", "Popup/DailyReward/Opened/WatchAd"}},
        {{"until", "AdOverlay/Close"}, {"timeout", 10}},
        {{"tap", "AdOverlay/Close"}},
        {{"until", "Popup/AdWatched/Claim"}, {"timeout", 10}},
        {{"tap", "Popup/AdWatched/Claim"}},
        {{"wait", 0.5}},
        {{"quit", true}},
    });
    const Json report = Play(steps, "daily");
    EXPECT_EQ(report["ads"]["lastReward"]["amount"], 2);
    int owned = 0;
    // The test does not fix which item or attack the reward is, so it counts everything owned in
    // both lists.
    for (const Json& n : report["placeableItems"]) {
        owned += n.get<int>();
    }
    for (const Json& n : report["specialAttacks"]) {
        owned += n.get<int>();
    }
    // The catalogue's starting quantities add up to 5.
    EXPECT_EQ(owned, 5 + 2);
    const Json stored = StoredSave();
    EXPECT_EQ(stored["DailyRewardSaveData"]["Claimed"], true);
    // Claimed on the server's calendar day, a month from the device's.
    const std::string claimed =
        stored["DailyRewardSaveData"]["DateClaimed"].get<std::string>().substr(0, 10);
    const std::string dayAfter = date::format("%Y-%m-%d", ServerNow());
    EXPECT_TRUE(claimed == dayBefore || claimed == dayAfter) << claimed;
}

}  // namespace
