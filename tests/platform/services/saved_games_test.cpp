// The local saved-games store: sign-in as services.json scripts it, results
// only on the main thread, saved games that outlive the process, conflicting
// versions resolved on open, and failed writes that leave the old data.
#include "platform/services/saved_games.h"

#include "platform/storage/data_folder.h"
#include "support/case_name.h"
#include "support/faulty_file_system.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

using engine::Bytes;
using engine::SavedGameMetadata;
using engine::SavedGameRequestStatus;
using engine::SavedGames;
using engine::ServiceBehaviour;
using engine::SignInStatus;
using namespace std::chrono_literals;

// The length comes from the view, so no terminating NUL is added: "old" becomes exactly three
// bytes.
Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Fixture that drives one SavedGames service the way the game would, turning its callbacks into
// return values by running frames until a result arrives. The chain the tests follow is SignIn,
// Open, then Read or Commit with the metadata that Open returned.
class SavedGamesTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    // The services member is still default-constructed here, so a test starts without a script
    // unless it calls UseServices and then Reopen itself.
    void SetUp() override { Reopen(); }

    // A new service over the same folder, as at the next start of the game.
    void Reopen(std::shared_ptr<engine::FileSystem> files = engine::DefaultFileSystem()) {
        folder = engine::DataFolder::Open(DataDir(), std::move(files)).folder;
        // The new service is fully built before the assignment destroys the previous one. It takes
        // the services member as it stands now, so a later change to that member needs another
        // Reopen.
        service = std::make_unique<SavedGames>(World(), *folder, services);
    }

    // Returns the status passed to the callback. The callback has to stay silent until frames run,
    // which is why the empty result is checked between the request and RunUntil.
    SignInStatus SignIn(bool manual = false) {
        std::optional<SignInStatus> got;
        auto done = [&](SignInStatus s) { got = s; };
        manual ? service->ManuallyAuthenticate(done) : service->Authenticate(done);
        EXPECT_FALSE(got) << "results arrive on a later frame, never inside the call";
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }, 5.0));
        // Canceled is a value no test here expects, so a result that never came also fails the
        // caller's comparison.
        return got.value_or(SignInStatus::Canceled);
    }

    // Opens the one saved-game name that the tests share and hands back the metadata, which serves
    // as the handle for Read and Commit. Two calls without a commit between them give two handles
    // on the same stored state.
    std::pair<SavedGameRequestStatus, SavedGameMetadata> Open(
        engine::ConflictResolutionStrategy strategy =
            engine::ConflictResolutionStrategy::UseLongestPlaytime) {
        std::optional<std::pair<SavedGameRequestStatus, SavedGameMetadata>> got;
        service->OpenWithAutomaticConflictResolution(
            "SaveGameData", strategy,
            [&](SavedGameRequestStatus s, const SavedGameMetadata& m) { got.emplace(s, m); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }, 5.0));
        return got.value_or(
            std::make_pair(SavedGameRequestStatus::InternalError, SavedGameMetadata{}));
    }

    // Expects metadata from Open, or one filled in by hand where a refusal is being tested. The
    // bytes are copied into the local result, so they stay usable after the callback has returned.
    std::pair<SavedGameRequestStatus, Bytes> Read(const SavedGameMetadata& opened) {
        std::optional<std::pair<SavedGameRequestStatus, Bytes>> got;
        service->ReadBinaryData(
            opened, [&](SavedGameRequestStatus s, const Bytes& b) { got.emplace(s, b); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }, 5.0));
        return got.value_or(std::make_pair(SavedGameRequestStatus::InternalError, Bytes{}));
    }

    // The metadata that the callback delivers is dropped, so a caller that wants to go on after a
    // commit calls Open again for a current handle.
    SavedGameRequestStatus Commit(const SavedGameMetadata& opened, std::string_view data,
                                  std::chrono::milliseconds played) {
        std::optional<SavedGameRequestStatus> got;
        service->CommitUpdate(opened, {played, "Saved game at noon"}, ToBytes(data),
                              [&](SavedGameRequestStatus s, const SavedGameMetadata&) { got = s; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }, 5.0));
        // Some callers expect InternalError, so this fallback alone could hide a callback that
        // never ran. The RunUntil expectation above is what reports that case.
        return got.value_or(SavedGameRequestStatus::InternalError);
    }

    // The hooks the next Reopen runs with, as --services would give them.
    void UseServices(const std::string& text) {
        // Malformed text makes parse throw, so a typing error in a case shows up as a failed test
        // and not as an empty script.
        services = engine::ServicesFile(nlohmann::ordered_json::parse(text));
    }

    engine::ServicesFile services;
    std::optional<engine::DataFolder> folder;
    // Declared last and therefore destroyed first, before the folder and the services it was built
    // from.
    std::unique_ptr<SavedGames> service;
};

TEST_F(SavedGamesTest, ANeverWrittenSavedGameOpensEmptyWithNoPlayedTime) {
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    const auto [status, metadata] = Open();
    // A name with no stored record is not an error: the open succeeds, with zero played time, and
    // the read that follows gives Success with no bytes.
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_TRUE(metadata.IsOpen);
    EXPECT_EQ(metadata.TotalTimePlayed, 0ms);
    const auto [readStatus, data] = Read(metadata);
    EXPECT_EQ(readStatus, SavedGameRequestStatus::Success);
    EXPECT_TRUE(data.empty());
}

// Everything compared after Reopen has passed through the folder, because both the service and the
// DataFolder object have been replaced by then.
TEST_F(SavedGamesTest, ACommittedGameIsThereAtTheNextStartWithItsMetadata) {
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    // 90'500 ms is not a whole number of seconds, so a store that kept only seconds would give
    // back 90'000 or 91'000 and fail the comparison below.
    ASSERT_EQ(Commit(Open().second, "{\"RegularCurrencyAmount\":5}", 90'500ms),
              SavedGameRequestStatus::Success);

    Reopen();
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    const auto [status, metadata] = Open();
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_EQ(metadata.TotalTimePlayed, 90'500ms);
    EXPECT_EQ(metadata.Description, "Saved game at noon");
    // The save time comes from a clock that the test does not set, so only its being filled in can
    // be checked.
    EXPECT_GT(metadata.LastModifiedUnixMs, 0);
    EXPECT_EQ(Read(metadata).second, ToBytes("{\"RegularCurrencyAmount\":5}"));
}

// Uses the static record functions directly, with no sign-in and no frames, so only the encoding
// to disk and back is under test.
TEST_F(SavedGamesTest, EveryByteValueSurvivesTheStore) {
    Bytes all;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and never reach 256.
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<std::uint8_t>(b));
    }
    // Sizes 0 to 3 cover the empty case and each remainder of a division by three, where an
    // encoding that packs bytes in threes has to pad. Size 256 takes in every byte value once.
    for (std::size_t size : {0u, 1u, 2u, 3u, 256u}) {
        const Bytes data(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
        engine::SavedGameRecord record;
        record.Versions.push_back({data, 1ms, "d", 1});
        ASSERT_TRUE(SavedGames::WriteRecord(*folder, "SaveGameData", record).ok);
        const auto read = SavedGames::ReadRecord(*folder, "SaveGameData");
        // Both parts are needed: the record is optional, and the next line dereferences it.
        ASSERT_TRUE(read.ok && read.record) << read.error;
        EXPECT_EQ(read.record->Versions.at(0).Data, data) << size << " bytes";
    }
}

TEST_F(SavedGamesTest, NothingOpensReadsOrCommitsBeforeSignIn) {
    EXPECT_FALSE(service->IsAuthenticated());
    const auto [status, metadata] = Open();
    EXPECT_EQ(status, SavedGameRequestStatus::AuthenticationError);
    // Open was refused and gave no usable handle, so one is made by hand. With IsOpen set, the
    // refusals below have to come from the missing sign-in and not from an unopened handle.
    SavedGameMetadata forged;
    forged.Filename = "SaveGameData";
    forged.IsOpen = true;
    EXPECT_EQ(Read(forged).first, SavedGameRequestStatus::AuthenticationError);
    EXPECT_EQ(Commit(forged, "x", 1ms), SavedGameRequestStatus::AuthenticationError);
    // Reads the folder past the service, to show that the refused commit left no record on disk.
    EXPECT_FALSE(SavedGames::ReadRecord(*folder, "SaveGameData").record);
}

struct SignInCase {
    const char* name;
    const char* services;  // the services file
    // Expected results in order. Attempts alternate, starting with the silent Authenticate and
    // then ManuallyAuthenticate.
    std::vector<SignInStatus> attempts;
};

class SignInScript : public SavedGamesTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInScript, FollowsTheServicesFile) {
    UseServices(GetParam().services);
    // SetUp has already built a service without a script, so it has to be replaced before the
    // parsed text counts.
    Reopen();
    // For "FailsOnce", i = 0 is silent and gives InternalError, i = 1 is manual and gives Success,
    // and i = 2 is silent again and still gives Success, since the single failure is used up.
    for (std::size_t i = 0; i < GetParam().attempts.size(); ++i) {
        EXPECT_EQ(SignIn(i % 2 == 1), GetParam().attempts[i]) << "attempt " << i + 1;
        EXPECT_EQ(service->IsAuthenticated(), GetParam().attempts[i] == SignInStatus::Success);
    }
}

// "AlwaysFails" and "OnlySilentFails" differ at the second, manual attempt. Without an operations
// list the failure covers both kinds of sign-in; with "silent" listed, the manual one goes
// through.
INSTANTIATE_TEST_SUITE_P(
    Services, SignInScript,
    ::testing::Values(SignInCase{"NoScript", "{}", {SignInStatus::Success}},
                      SignInCase{"AlwaysFails",
                                 R"({"signIn": {"mode": "fail"}})",
                                 {SignInStatus::InternalError, SignInStatus::InternalError}},
                      SignInCase{"FailsOnce",
                                 R"({"signIn": {"mode": "fail-once"}})",
                                 {SignInStatus::InternalError, SignInStatus::Success,
                                  SignInStatus::Success}},
                      SignInCase{"OnlySilentFails",
                                 R"({"signIn": {"mode": "fail", "operations": ["silent"]}})",
                                 {SignInStatus::InternalError, SignInStatus::Success}},
                      // Another service's member changes nothing here.
                      SignInCase{"OtherServicesOnly",
                                 R"({"ads": {"fill": "never"}, "signIn": {"mode": "succeed"}})",
                                 {SignInStatus::Success}}),
    testing_support::CaseName());

TEST_F(SavedGamesTest, AServicesFileInThePlayersDataFolderChangesNothing) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before Reopen builds the service that must ignore it.
    std::ofstream(DataDir() / "services.json") << R"({"signIn": {"mode": "fail"}})";
    Reopen();
    EXPECT_EQ(SignIn(), SignInStatus::Success);
}

TEST_F(SavedGamesTest, ADelayedResultArrivesOnlyOnceItsTimeHasPassed) {
    // The values are mode, delay in seconds and operations; the empty list leaves the delay in
    // force for any sign-in.
    service->SetSignInBehaviour({ServiceBehaviour::Mode::Succeed, 1.0f, {}});
    std::optional<double> arrived;
    service->Authenticate(
        [&](SignInStatus) { arrived = World().GetTime().RealtimeSinceStartup(); });
    // 0.9 s is short of the 1.0 s delay, while the 0.3 s that follow bring the total to 1.2 s and
    // past it.
    RunSeconds(0.9);
    EXPECT_FALSE(arrived);
    RunSeconds(0.3);
    ASSERT_TRUE(arrived);
    // The clock counts from startup and the request came no earlier than that, so a result held
    // for the full delay cannot be stamped below 1.0.
    EXPECT_GE(*arrived, 1.0);
}

TEST_F(SavedGamesTest, ResultsKeepTheOrderOfTheirRequests) {
    std::vector<int> order;
    // The first request is held for 0.5 s and the second has no delay. Delivery by readiness would
    // give 2, 1; the expected 1, 2 means that the second waits behind the first.
    service->SetSignInBehaviour({ServiceBehaviour::Mode::Succeed, 0.5f, {}});
    service->Authenticate([&](SignInStatus) { order.push_back(1); });
    service->SetSignInBehaviour({});
    service->Authenticate([&](SignInStatus) { order.push_back(2); });
    // The outcome of RunUntil needs no check of its own, as a missing result leaves the vector
    // short and the comparison below fails.
    RunUntil([&] { return order.size() == 2; }, 2.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(service->PendingResults(), 0u);
}

// Two stored versions and the contents of the one that must win. Playtime and modification time
// are set apart so that a case can make them disagree.
struct ConflictCase {
    const char* name;
    engine::ConflictResolutionStrategy strategy;
    std::int64_t firstPlayedMs, firstModified, secondPlayedMs, secondModified;
    const char* winner;
};

class Conflicts : public SavedGamesTest, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(Conflicts, OpenKeepsTheWinnerOnly) {
    const ConflictCase& c = GetParam();
    engine::SavedGameRecord record;
    record.Revision = 4;
    record.Versions.push_back(
        {ToBytes("first"), std::chrono::milliseconds(c.firstPlayedMs), "a", c.firstModified});
    record.Versions.push_back(
        {ToBytes("second"), std::chrono::milliseconds(c.secondPlayedMs), "b", c.secondModified});
    // The record is put in place without the service, so that both versions are waiting when the
    // first Open meets them.
    ASSERT_TRUE(SavedGames::WriteRecord(*folder, "SaveGameData", record).ok);

    ASSERT_EQ(SignIn(), SignInStatus::Success);
    const auto [status, metadata] = Open(c.strategy);
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_EQ(Read(metadata).second, ToBytes(c.winner));
    // No commit has happened, so a record reduced to one version can only have been rewritten by
    // Open itself.
    const auto stored = SavedGames::ReadRecord(*folder, "SaveGameData");
    ASSERT_TRUE(stored.record);
    ASSERT_EQ(stored.record->Versions.size(), 1u) << "the resolution is kept";
    EXPECT_EQ(stored.record->Versions[0].Data, ToBytes(c.winner));
}

// In "LongerPlayLater" 250'000 beats 100'000 although that version was modified earlier, 1 against
// 9. "EqualPlayKeepsFirst" ties at 100'000 and stays with the first entry, not the newer one.
// "NewestSaved" picks 9 over 1 despite the shorter play.
INSTANTIATE_TEST_SUITE_P(
    Store, Conflicts,
    ::testing::Values(
        ConflictCase{"LongerPlayLater", engine::ConflictResolutionStrategy::UseLongestPlaytime,
                     100'000, 9, 250'000, 1, "second"},
        ConflictCase{"LongerPlayFirst", engine::ConflictResolutionStrategy::UseLongestPlaytime,
                     250'000, 1, 100'000, 9, "first"},
        ConflictCase{"EqualPlayKeepsFirst", engine::ConflictResolutionStrategy::UseLongestPlaytime,
                     100'000, 1, 100'000, 9, "first"},
        ConflictCase{"NewestSaved", engine::ConflictResolutionStrategy::UseMostRecentlySaved,
                     250'000, 1, 100'000, 9, "second"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedGamesTest, ACommitOnAStaleHandleIsKeptBesideTheNewerOne) {
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    // Both handles are taken before either commit, so they describe the same state. Committing
    // through the second makes the first one stale.
    const SavedGameMetadata first = Open().second;
    const SavedGameMetadata second = Open().second;
    ASSERT_EQ(Commit(second, "other device", 500'000ms), SavedGameRequestStatus::Success);
    // The stale commit still reports Success. It neither overwrites the newer data nor is refused,
    // but is added as a second version for the next Open to settle.
    ASSERT_EQ(Commit(first, "this device", 200'000ms), SavedGameRequestStatus::Success);

    const auto stored = SavedGames::ReadRecord(*folder, "SaveGameData");
    ASSERT_TRUE(stored.record);
    EXPECT_EQ(stored.record->Versions.size(), 2u);
    // 500'000 ms beats 200'000 ms under the default strategy, so the version committed last loses
    // here.
    EXPECT_EQ(Read(Open().second).second, ToBytes("other device")) << "longest played time wins";
}

// The good save is made through the ordinary file system; each failing step then gets a service of
// its own over the same folder.
TEST_F(SavedGamesTest, AFailedWriteLeavesTheStoredGameAsItWas) {
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    ASSERT_EQ(Commit(Open().second, "old", 1000ms), SavedGameRequestStatus::Success);

    for (const auto step : {testing_support::FaultyFileSystem::Step::WriteAndSync,
                            testing_support::FaultyFileSystem::Step::Rename}) {
        Reopen(std::make_shared<testing_support::FaultyFileSystem>(step));
        ASSERT_EQ(SignIn(), SignInStatus::Success);
        // 2000 ms is longer than the 1000 ms of the old save, so if "new" had reached the disk
        // even as a second version, it would win the final Open and be noticed.
        EXPECT_EQ(Commit(Open().second, "new", 2000ms), SavedGameRequestStatus::InternalError);
    }
    // Goes back to the default file system, so the last read shows what is really stored.
    Reopen();
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    EXPECT_EQ(Read(Open().second).second, ToBytes("old"));
}

TEST_F(SavedGamesTest, ScriptedFailuresHitOnlyTheirOperations) {
    // Set on the running service, so no Reopen is needed. Only "commit" is listed, which lets the
    // Open below succeed without using up the one failure.
    service->SetSavedGamesBehaviour({ServiceBehaviour::Mode::FailOnce, 0.0f, {"commit"}});
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    const SavedGameMetadata opened = Open().second;
    ASSERT_TRUE(opened.IsOpen);
    EXPECT_EQ(Commit(opened, "x", 1ms), SavedGameRequestStatus::InternalError);
    // A scripted failure stops the commit before it touches the folder, so the record is still
    // absent, not empty.
    EXPECT_FALSE(SavedGames::ReadRecord(*folder, "SaveGameData").record) << "nothing written";
    EXPECT_EQ(Commit(Open().second, "x", 1ms), SavedGameRequestStatus::Success);
}

TEST_F(SavedGamesTest, ADamagedRecordNeverReadsAsEmptyAndTheNextCommitReplacesIt) {
    // Cut off inside a string, so the text is not valid JSON, as after a torn write.
    const std::string damaged = R"({"revision": 1, "versions": [{"data": "eyJS)";
    std::ofstream(DataDir() / "savedgame-SaveGameData.json") << damaged;
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    const auto [status, opened] = Open();
    // Damage does not make the open fail, because a handle is needed to commit a replacement. It
    // is reported through the Damaged flag, and Read then refuses to pass the loss off as an empty
    // game.
    ASSERT_EQ(status, SavedGameRequestStatus::Success);
    EXPECT_TRUE(opened.Damaged);
    EXPECT_EQ(Read(opened).first, SavedGameRequestStatus::InternalError);
    EXPECT_EQ(Commit(opened, "fresh", 5ms), SavedGameRequestStatus::Success);
    const auto record = SavedGames::ReadRecord(*folder, "SaveGameData");
    ASSERT_TRUE(record.ok) << record.error;
    EXPECT_EQ(record.record->Versions.at(0).Data, ToBytes("fresh"));
    // The replaced file is set aside under a "quarantine-" name with its text unchanged, so the
    // commit destroys nothing that might still be recovered.
    const auto kept = folder->List("quarantine-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(folder->Read(kept[0]).text, damaged);
}

// A hundred years is about 3.2 million million milliseconds. The number used here still fits a
// signed 64-bit integer, whose maximum ends in 5807, so it is the range of the played time that
// gets refused and not the parsing of the number.
TEST_F(SavedGamesTest, APlayedTimePastAHundredYearsIsADamagedRecord) {
    std::ofstream(DataDir() / "savedgame-SaveGameData.json")
        << R"({"revision":1,"versions":[{"playedTimeMs":9223372036854775000,)"
           R"("description":"","lastModifiedUnixMs":0,"data":"e30="}]})";
    const auto read = SavedGames::ReadRecord(*folder, "SaveGameData");
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.damaged);
}

TEST_F(SavedGamesTest, ANameThatIsNotAPlainFileNameIsRefused) {
    // Signing in first matters: without it the answer would be AuthenticationError and the name
    // would not be what was tested.
    ASSERT_EQ(SignIn(), SignInStatus::Success);
    std::optional<SavedGameRequestStatus> got;
    // Called directly because the Open helper has its file name fixed.
    service->OpenWithAutomaticConflictResolution(
        "../../elsewhere", engine::ConflictResolutionStrategy::UseLongestPlaytime,
        [&](SavedGameRequestStatus s, const SavedGameMetadata&) { got = s; });
    RunUntil([&] { return got.has_value(); }, 1.0);
    // An empty optional never equals a status, so a callback that did not come within the limit
    // fails here as well.
    EXPECT_EQ(got, SavedGameRequestStatus::BadInputError);
}

}  // namespace
