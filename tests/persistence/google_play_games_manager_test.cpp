// The saved-games backend over the real local store: the start-up load, what
// every save commits (bytes, played time, description), and each failure's
// fixed log line and OnError.
#include "persistence/google_play_games_manager.h"

#include "persistence/saved_game_text.h"
#include "platform/services/saved_games.h"
#include "platform/storage/data_folder.h"
#include "save_fixture.h"
#include "support/case_name.h"
#include "support/faulty_file_system.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using engine::ServiceBehaviour;

// Drives GooglePlayGamesManager against an engine::SavedGames store kept in a data folder on disk,
// so a test can read back the record that a save really committed. SetUp adds the manager and
// counts its two error events; a test then seeds a record with Store, signs in through
// SignInAndLoad, changes the game and calls SaveAndWait. Results arrive in later frames, so both
// helpers run the world until an event is raised or no result is pending. Store and Stored use the
// folder directly and bypass the service. UseFiles may be called again to put the store over a
// failing file system.
class GooglePlayGamesTest : public SaveFixture {
protected:
    void SetUp() override {
        // The base goes first because it supplies managers, and because its own empty load happens
        // before its counters subscribe, which is why errorCount starts at 0 here.
        SaveFixture::SetUp();
        engine::SetLogLevel("debug");  // success lines are debug lines
        UseFiles(engine::DefaultFileSystem());
        cloud = managers->AddComponent<GooglePlayGamesManager>();
        cloudErrors = cloud->OnError.Subscribe([this] { ++cloudErrorCount; });
        signInErrors = cloud->OnSignInError.Subscribe([this] { ++signInErrorCount; });
    }

    // The level is set through a free function and not held by the fixture, so it is put back by
    // hand for the tests that follow.
    void TearDown() override { engine::SetLogLevel("info"); }

    // Opens the same directory on every call, so records written earlier stay readable. The folder
    // comes first because the store is built on it, and the service is registered last because
    // assigning store destroys the earlier one, whose pointer the world would otherwise keep.
    void UseFiles(std::shared_ptr<engine::FileSystem> files) {
        folder = engine::DataFolder::Open(DataDir() / "data", std::move(files)).folder;
        store = std::make_unique<engine::SavedGames>(World(), *folder);
        World().SetService<engine::SavedGames>(store.get());
    }

    // Signs in and lets the start-up load run to its end.
    void SignInAndLoad() {
        cloud->Authenticate();
        // Ends at the first event of any of the four kinds. The counters only grow, so a second
        // call in one test would return at once; such a test has to wait for its own condition.
        ASSERT_TRUE(RunUntil(
            [&] { return populatedCount + errorCount + cloudErrorCount + signInErrorCount > 0; },
            5.0));
    }

    void SaveAndWait() {
        // Save only starts the work: the open and the commit each deliver a result later, so
        // nothing may be checked before the pending count is back at 0.
        saves->Save();
        ASSERT_TRUE(RunUntil([&] { return store->PendingResults() == 0; }, 5.0));
        Step();
    }

    // Expects exactly one version in the record. A failed expectation does not stop the test,
    // since ASSERT cannot be used in a function that returns a value; the caller then gets an
    // empty version.
    engine::SavedGameVersion Stored() {
        const auto read = engine::SavedGames::ReadRecord(*folder, "SaveGameData");
        EXPECT_TRUE(read.ok && read.record && read.record->Versions.size() == 1) << read.error;
        return read.record && !read.record->Versions.empty() ? read.record->Versions[0]
                                                             : engine::SavedGameVersion{};
    }

    // Seeds a record as plain JSON bytes with its own played time, which is separate from the
    // TotalPlaytime inside the document. It has to run before the load that should find it.
    void Store(const std::string& document, std::chrono::milliseconds played) {
        engine::SavedGameRecord record;
        record.Revision = 1;
        record.Versions.push_back(
            {engine::Bytes(document.begin(), document.end()), played, "Saved game at earlier", 1});
        ASSERT_TRUE(engine::SavedGames::WriteRecord(*folder, "SaveGameData", record).ok);
    }

    // Declared before store so that it is destroyed after it, since the store is built on this
    // folder.
    std::optional<engine::DataFolder> folder;
    std::unique_ptr<engine::SavedGames> store;
    GooglePlayGamesManager* cloud = nullptr;
    int cloudErrorCount = 0;
    int signInErrorCount = 0;
    engine::Subscription cloudErrors;
    engine::Subscription signInErrors;
    engine::LogCapture log;
};

TEST_F(GooglePlayGamesTest, APlayedTimeAtTheStoresLimitStaysThereAndReadsBack) {
    Store(R"({"TotalPlaytime":10.0,"RegularCurrencyAmount":5})", engine::kMostPlayedTime);
    SignInAndLoad();
    ASSERT_EQ(populatedCount, 1);
    // The record already holds the maximum, so this extra second would carry the sum past it if
    // the commit did not cap the value.
    RunSeconds(1.0);
    SaveAndWait();
    EXPECT_EQ(Stored().PlayedTime, engine::kMostPlayedTime);
}

TEST_F(GooglePlayGamesTest, AFailedWriteIsReportedAndTheNextSaveStoresEverything) {
    auto files = std::make_shared<testing_support::FaultyFileSystem>();
    UseFiles(files);
    SignInAndLoad();
    int failures = 0;
    auto failed = saves->OnSaveFailed.Subscribe([&] { ++failures; });
    // Failing starts only once the load is over, so the save's write is what hits it.
    files->SetFailing(testing_support::FaultyFileSystem::Step::WriteAndSync);
    game->SetRegularCurrencyAmount(640);
    SaveAndWait();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(game->RegularCurrencyAmount(), 640) << "the progress stays in memory";
    EXPECT_FALSE(engine::SavedGames::ReadRecord(*folder, "SaveGameData").record);
    files->SetFailing(testing_support::FaultyFileSystem::Step::None);
    // Nothing is set again before this save: the 640 coins come from the game's memory, which the
    // failed write left alone.
    SaveAndWait();
    EXPECT_EQ(failures, 1);
    const std::string text = saved_game_text::Decode(Stored().Data);
    EXPECT_NE(text.find("\"RegularCurrencyAmount\":640"), std::string::npos) << text;
}

TEST_F(GooglePlayGamesTest, AFailedOpenLeavesTheStoredGameAloneAndStopsSaving) {
    Store(R"({"RegularCurrencyAmount":5000,"SpecialCurrencyAmount":77})", 60000ms);
    // The raw file text is compared, so even a rewrite holding the same progress would show if it
    // changed the record around it.
    const std::string before = folder->Read("savedgame-SaveGameData.json").text;
    // FailOnce uses itself up on the load's open. A later open would succeed, so an unchanged file
    // shows that the save was held back and did not merely fail as well.
    store->SetSavedGamesBehaviour({engine::ServiceBehaviour::Mode::FailOnce, 0.0f, {"open"}});
    SignInAndLoad();
    EXPECT_TRUE(saves->StoredProgressUnreadable());
    game->SetRegularCurrencyAmount(120);
    SaveAndWait();
    EXPECT_EQ(folder->Read("savedgame-SaveGameData.json").text, before);
}

// A missing record is no backend failure: sign-in succeeds, the played time reads as zero, and the
// empty text goes on to SaveManager, which raises its own OnError.
TEST_F(GooglePlayGamesTest, AnEmptyStoreEndsTheLoadInSaveManagerError) {
    SignInAndLoad();
    EXPECT_EQ(errorCount, 1);
    EXPECT_EQ(populatedCount, 0);
    EXPECT_EQ(cloudErrorCount, 0);
    EXPECT_TRUE(log.Contains("Google Play Games: Successfully signed in"));
    EXPECT_TRUE(log.Contains("Google Play Games: Total play time loaded: 00:00:00"));
    EXPECT_TRUE(log.Contains("Save Manager: Load json is empty or null"));
}

TEST_F(GooglePlayGamesTest, AStoredDocumentIsAppliedAtStartUp) {
    // 90,061,500 ms is 86,400,000 + 3,600,000 + 60,000 + 1,500, logged as 1.01:01:01.5000000. The
    // document's 20.5 seconds differ on purpose: the logged time comes from the record.
    Store(R"({"TotalPlaytime":20.5,"SpecialCurrencyAmount":7,"RegularCurrencyAmount":340})",
          90'061'500ms);
    SignInAndLoad();
    EXPECT_EQ(populatedCount, 1);
    EXPECT_EQ(game->RegularCurrencyAmount(), 340);
    EXPECT_EQ(game->SpecialCurrencyAmount(), 7);
    EXPECT_TRUE(log.Contains("Google Play Games: Total play time loaded: 1.01:01:01.5000000"));
    EXPECT_TRUE(log.Contains("Google Play Games: Successfully loaded game data"));
}

TEST_F(GooglePlayGamesTest, PlayedTimeGrowsByTheWholeRunAtEverySave) {
    // The played time of a commit is taken when its open returns, a frame or
    // two after the request.
    auto sinceStartMs = [&] { return World().GetTime().RealtimeSinceStartup() * 1000.0; };
    constexpr double kFewFrames = 100.0;
    Store(R"({"TotalPlaytime":3.0})", 3'000ms);
    SignInAndLoad();
    RunSeconds(10.0);
    // Read just before the save as the lower bound. With about 10,000 ms of run and 3,000 ms
    // stored, the commit comes to a little over 13,000, hence the logged 00:00:13.
    double requested = sinceStartMs();
    SaveAndWait();
    const auto first = static_cast<double>(Stored().PlayedTime.count());
    EXPECT_GE(first, requested + 3'000.0);
    EXPECT_LE(first, requested + 3'000.0 + kFewFrames);
    EXPECT_TRUE(log.Contains("Google Play Games: Total play time saved: 00:00:13."));

    RunSeconds(5.0);
    // About 15,000 ms since start plus the 13,000 now stored gives roughly 28,000, although only 5
    // seconds passed between the saves.
    requested = sinceStartMs();
    SaveAndWait();
    // The whole run since start again, on top of what the saved game held.
    const auto second = static_cast<double>(Stored().PlayedTime.count());
    EXPECT_GE(second, requested + first);
    EXPECT_LE(second, requested + first + kFewFrames);
    EXPECT_TRUE(log.Contains("Google Play Games: Successfully saved game data"));
}

TEST_F(GooglePlayGamesTest, ASaveCommitsTheWholeDocumentWithItsDescription) {
    SignInAndLoad();
    game->SetRegularCurrencyAmount(1234);
    SaveAndWait();
    const engine::SavedGameVersion stored = Stored();
    // rfind with position 0 can match only at the very start, so this tests for a prefix; the rest
    // of the description varies.
    EXPECT_EQ(stored.Description.rfind("Saved game at ", 0), 0u) << stored.Description;
    const auto document = SaveManager::ConvertToSaveData(saved_game_text::Decode(stored.Data));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->RegularCurrencyAmount, 1234);
}

TEST_F(GooglePlayGamesTest, TextBeyondAsciiIsStoredAsAsciiAndReadsBackTheSame) {
    SignInAndLoad();
    // The three characters take two, three and four bytes in UTF-8, so each multi-byte length goes
    // through the encoder.
    saves->TempSaveData.StoreTransactionIDs->push_back("Kauf-ü-€-😀");
    SaveAndWait();
    for (const std::uint8_t b : Stored().Data) {
        ASSERT_LT(b, 0x80) << "stored bytes are ASCII";
    }
    // Emptied in memory so that the text checked below can only have come from the store.
    saves->TempSaveData.StoreTransactionIDs->clear();
    // Passing false asks for a load. The start-up load found no record and populated nothing, so
    // the first populated event belongs to this one.
    cloud->OpenSavedGame(false);
    ASSERT_TRUE(RunUntil([&] { return populatedCount == 1; }, 5.0));
    EXPECT_EQ(*saves->TempSaveData.StoreTransactionIDs, (std::vector<std::string>{"Kauf-ü-€-😀"}));
}

TEST_F(GooglePlayGamesTest, ASaveRequestedWhileTheLoadOpensDoesNotTurnTheLoadIntoAWrite) {
    Store(R"({"RegularCurrencyAmount":340})", 60'000ms);
    cloud->Authenticate();
    Step();  // signed in; the load's open is on its way
    // Loading and saving both begin by opening the saved game. If this request changed what the
    // pending open leads to, the 340 stored coins would never reach the game.
    saves->Save();
    ASSERT_TRUE(RunUntil([&] { return store->PendingResults() == 0 && populatedCount > 0; }, 5.0));
    EXPECT_EQ(populatedCount, 1) << "the load still loads";
    EXPECT_EQ(game->RegularCurrencyAmount(), 340);
}

// The fixture's empty load already permits saving, so the request does reach the backend, and it
// is the backend that turns it down.
TEST_F(GooglePlayGamesTest, ASaveBeforeSignInIsRefused) {
    SaveAndWait();
    EXPECT_EQ(cloudErrorCount, 1);
    EXPECT_TRUE(log.Contains("Google Play Games: Failed open game file - user not authenticated"));
    EXPECT_FALSE(engine::SavedGames::ReadRecord(*folder, "SaveGameData").record);
}

TEST_F(GooglePlayGamesTest, AFailedSignInRaisesOnSignInErrorOnly) {
    store->SetSignInBehaviour({ServiceBehaviour::Mode::Fail, 0.0f, {}});
    SignInAndLoad();
    EXPECT_EQ(signInErrorCount, 1);
    EXPECT_EQ(cloudErrorCount + errorCount + populatedCount, 0);
    EXPECT_TRUE(log.Contains("Google Play Games: Failed to sign in"));
}

// One failing store operation. The saving flag decides whether a load must succeed first, and line
// is the log text expected afterwards.
struct Failure {
    const char* name;
    const char* operation;
    bool saving;
    const char* line;
};

class GooglePlayGamesFailures : public GooglePlayGamesTest,
                                public ::testing::WithParamInterface<Failure> {};

TEST_P(GooglePlayGamesFailures, AreLoggedAndRaisedAsOnError) {
    Store(R"({"RegularCurrencyAmount":340})", 60'000ms);
    // The load runs while the store still works. With "open" failing from the beginning, the load
    // would fail first and saving would be held back, so the save's own failure would never occur.
    if (GetParam().saving) {
        SignInAndLoad();
        ASSERT_EQ(populatedCount, 1);
    }
    // Only the named operation fails. For "commit" the open still succeeds, so the save gets as
    // far as the step being tested.
    store->SetSavedGamesBehaviour({ServiceBehaviour::Mode::Fail, 0.0f, {GetParam().operation}});
    if (GetParam().saving) {
        SaveAndWait();
    } else {
        SignInAndLoad();
        EXPECT_EQ(populatedCount, 0);
    }
    EXPECT_EQ(cloudErrorCount, 1);
    EXPECT_TRUE(log.Contains(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Backend, GooglePlayGamesFailures,
    ::testing::Values(
        Failure{"OpenForLoad", "open", false, "Google Play Games: Failed to open game file"},
        Failure{"ReadForLoad", "read", false, "Google Play Games: Failed to load game data"},
        Failure{"OpenForSave", "open", true, "Google Play Games: Failed to open game file"},
        Failure{"CommitForSave", "commit", true, "Google Play Games: Failed to save game data"}),
    testing_support::CaseName());

TEST_F(GooglePlayGamesTest, AFullDiskFailsTheSaveAndKeepsTheStoredDocument) {
    Store(R"({"RegularCurrencyAmount":340})", 60'000ms);
    SignInAndLoad();
    // The new store finds the 340 coins in the same directory. Only writing fails, so its load
    // succeeds and brings populatedCount to 2.
    UseFiles(std::make_shared<testing_support::FaultyFileSystem>(
        testing_support::FaultyFileSystem::Step::WriteAndSync));
    store->SetSignInBehaviour({});
    cloud->Authenticate();  // the new store's own sign-in, then its own load
    RunUntil([&] { return populatedCount == 2; }, 5.0);
    game->SetRegularCurrencyAmount(999);
    SaveAndWait();
    EXPECT_EQ(cloudErrorCount, 1);
    EXPECT_TRUE(log.Contains("Google Play Games: Failed to save game data"));
    EXPECT_TRUE(log.Contains("injected failure"));
    const std::string stored = saved_game_text::Decode(Stored().Data);
    // The seed is plain ASCII, which Decode returns unchanged, so the text can be compared
    // exactly.
    EXPECT_EQ(stored, R"({"RegularCurrencyAmount":340})");
}

TEST(SavedGameText, TimeSpansReadAsDaysHoursMinutesSecondsAndFraction) {
    using saved_game_text::FormatTimeSpan;
    // The fraction has seven digits, so 250 ms reads .2500000, and it is left out when zero. Days
    // appear only when there are any, and a minus sign precedes the whole span.
    EXPECT_EQ(FormatTimeSpan(0ms), "00:00:00");
    EXPECT_EQ(FormatTimeSpan(10'250ms), "00:00:10.2500000");
    EXPECT_EQ(FormatTimeSpan(3'599'000ms), "00:59:59");
    EXPECT_EQ(FormatTimeSpan(90'061'001ms), "1.01:01:01.0010000");
    EXPECT_EQ(FormatTimeSpan(-1500ms), "-00:00:01.5000000");
}

TEST(SavedGameText, InvalidUtf8BecomesAQuestionMark) {
    // 0xff never occurs in UTF-8, and 0xc3 announces a second byte that the text ends without. The
    // literal is split because "\xffb" would take the b as another hex digit.
    const engine::Bytes bytes = saved_game_text::EncodeAscii(
        "a\xff"
        "b\xc3");
    EXPECT_EQ(saved_game_text::Decode(bytes), "a?b?");
}

}  // namespace
