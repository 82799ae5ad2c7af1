// The keychain backend: which of the two copies a load applies, what a save
// writes and in which order, and failed writes that are logged and raised.
#include "persistence/icloud_manager.h"

#include "platform/services/keychain.h"
#include "platform/storage/data_folder.h"
#include "save_fixture.h"
#include "support/faulty_file_system.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using testing_support::FaultyFileSystem;

// Exercises IcloudManager on its two copies of one document: a keychain entry named SaveGameData
// and the file SaveGameData.txt. UseFiles gives each copy its own DataFolder on the same directory
// and registers both as world services, so one can fail while the other works. The load tests
// place the copies by hand and see from the coins in the game which one was applied; the save
// tests read both copies back. Load and Save finish within the call, so no frames are run before
// checking.
class IcloudTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        engine::SetLogLevel("debug");  // success lines are debug lines
        UseFiles(engine::DefaultFileSystem());
        cloud = managers->AddComponent<IcloudManager>();
    }
    void TearDown() override { engine::SetLogLevel("info"); }

    // The local file goes through `files`; the keychain keeps to the real disk.
    void UseFiles(std::shared_ptr<engine::FileSystem> files,
                  engine::ServiceBehaviour keychainBehaviour = {}) {
        folder = std::make_unique<engine::DataFolder>(
            *engine::DataFolder::Open(DataDir() / "data", std::move(files)).folder);
        keychain = std::make_unique<engine::Keychain>(
            *engine::DataFolder::Open(DataDir() / "data").folder, keychainBehaviour);
        // Registered on every call, because the assignments above have destroyed the objects that
        // the world pointed to before.
        World().SetService<engine::DataFolder>(folder.get());
        World().SetService<engine::Keychain>(keychain.get());
    }

    // The play time is passed as text and goes into the JSON just as written, so Document(2,
    // "2.0") gives {"TotalPlaytime":2.0,"RegularCurrencyAmount":2} and can be compared character
    // by character with what was stored.
    static std::string Document(int coins, const char* playtime) {
        return std::string(R"({"TotalPlaytime":)") + playtime + R"(,"RegularCurrencyAmount":)" +
               std::to_string(coins) + "}";
    }
    void WriteLocal(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a load looks for it.
        std::ofstream(DataDir() / "data" / "SaveGameData.txt", std::ios::binary) << text;
    }
    // A file that cannot be read gives nullopt, which keeps it distinct from a file that holds an
    // empty text.
    std::optional<std::string> ReadLocal() {
        const engine::ReadResult read = folder->Read("SaveGameData.txt");
        return read.ok ? std::optional<std::string>(read.text) : std::nullopt;
    }

    std::unique_ptr<engine::DataFolder> folder;
    std::unique_ptr<engine::Keychain> keychain;
    IcloudManager* cloud = nullptr;
    engine::LogCapture log;
};

// What each copy holds before a load: a document's coins and play time, an
// empty text, a text that is no document, or (local file only) no file.
struct Copy {
    enum Kind { Doc, Empty, Broken, Missing } kind;
    int coins = 0;
    const char* playtime = "0.0";
};

struct LoadCase {
    const char* name;
    Copy keychain;
    Copy local;
    int appliedCoins;  // -1: the load fails
};

class IcloudLoad : public IcloudTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(IcloudLoad, AppliesTheBetterCopy) {
    const LoadCase& c = GetParam();
    // The broken text stops right after a colon, so it is not empty yet cannot be parsed.
    auto text = [](const Copy& copy) {
        return copy.kind == Copy::Doc      ? Document(copy.coins, copy.playtime)
               : copy.kind == Copy::Broken ? std::string("{\"RegularCurrencyAmount\":")
                                           : std::string();
    };
    // Missing sets no entry at all, while Empty stores a string of length zero; the two take
    // different paths through a load.
    if (c.keychain.kind != Copy::Missing) {
        ASSERT_TRUE(keychain->SetString("SaveGameData", text(c.keychain)).ok);
    }
    if (c.local.kind != Copy::Missing) {
        WriteLocal(text(c.local));
    }
    cloud->Load();
    // A failed load raises one error however many copies were bad, and leaves the coins at the 0
    // of a new game.
    if (c.appliedCoins < 0) {
        EXPECT_EQ(errorCount, 1);
        EXPECT_EQ(populatedCount, 0);
        EXPECT_EQ(game->RegularCurrencyAmount(), 0);
    } else {
        EXPECT_EQ(populatedCount, 1);
        EXPECT_EQ(errorCount, 0);
        EXPECT_EQ(game->RegularCurrencyAmount(), c.appliedCoins);
    }
}

// Coins mark the source: 1 is the keychain and 2 the file. With 100.0 against 250.0 seconds the
// file wins and 2 is applied; at 100.0 each the keychain wins. A copy that is empty or broken
// loses to a valid one whatever its play time, as in KeychainBroken, where 1.0 second is enough.
INSTANTIATE_TEST_SUITE_P(
    Backend, IcloudLoad,
    ::testing::Values(
        LoadCase{"LocalPlayedLonger", {Copy::Doc, 1, "100.0"}, {Copy::Doc, 2, "250.0"}, 2},
        LoadCase{"KeychainPlayedLonger", {Copy::Doc, 1, "250.0"}, {Copy::Doc, 2, "100.0"}, 1},
        LoadCase{"EqualPlayTimeKeychainWins", {Copy::Doc, 1, "100.0"}, {Copy::Doc, 2, "100.0"}, 1},
        LoadCase{"LocalEmpty", {Copy::Doc, 1, "100.0"}, {Copy::Empty}, 1},
        LoadCase{"KeychainEmpty", {Copy::Empty}, {Copy::Doc, 2, "100.0"}, 2},
        LoadCase{"LocalBroken", {Copy::Doc, 1, "100.0"}, {Copy::Broken}, 1},
        LoadCase{"KeychainBroken", {Copy::Broken}, {Copy::Doc, 2, "1.0"}, 2},
        LoadCase{"BothBroken", {Copy::Broken}, {Copy::Broken}, -1},
        LoadCase{"OnlyCopyBroken", {Copy::Missing}, {Copy::Broken}, -1},
        LoadCase{"BothEmpty", {Copy::Empty}, {Copy::Empty}, -1},
        LoadCase{"NoFileKeychainValid", {Copy::Doc, 1, "5.0"}, {Copy::Missing}, 1},
        LoadCase{"NoFileKeychainEmpty", {Copy::Missing}, {Copy::Missing}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two absent copies are not an error of the backend itself: the empty text is handed on, and
// SaveManager logs and raises it.
TEST_F(IcloudTest, NoFileAndNoKeychainEntryLoadsAnEmptyText) {
    cloud->Load();
    EXPECT_EQ(errorCount, 1);
    EXPECT_TRUE(log.Contains("Save Manager: Load json is empty or null"));
}

TEST_F(IcloudTest, SavingAnEmptyTextWritesNothing) {
    cloud->Save("");
    EXPECT_TRUE(log.Contains("iCloud: save json is null or empty"));
    EXPECT_FALSE(keychain->GetString("SaveGameData"));
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "data" / "SaveGameData.txt"));
    // A keychain without the entry could still have been written out, so the absence of its file
    // is checked too.
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "data" / "keychain.json"));
}

TEST_F(IcloudTest, ASaveWritesTheKeychainThenTheFile) {
    game->SetRegularCurrencyAmount(77);
    // Goes through SaveManager, so it also shows that IcloudManager now receives saves in place of
    // the fixture's recording backend.
    saves->Save();
    const std::optional<std::string> stored = keychain->GetString("SaveGameData");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("\"RegularCurrencyAmount\":77"), std::string::npos);
    EXPECT_EQ(ReadLocal(), stored);
    const auto& lines = log.Lines();
    const auto keychainLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("iCloud Keychain: Successfully saved game data") != std::string::npos;
    });
    const auto fileLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("iCloud Local: Successfully saved game data") != std::string::npos;
    });
    // Both lines must be found before their positions are compared: a missing file line would be
    // end(), which sorts after everything and would pass.
    ASSERT_NE(keychainLine, lines.end());
    ASSERT_NE(fileLine, lines.end());
    EXPECT_LT(keychainLine, fileLine);
    EXPECT_EQ(errorCount, 0);
}

TEST_F(IcloudTest, AFailedFileWriteKeepsTheKeychainCopyAndIsRaised) {
    cloud->Save(Document(1, "1.0"));
    // Both copies hold document 1 at this point. Only the file's rename fails, so its earlier
    // content survives while the keychain moves on to document 2.
    UseFiles(std::make_shared<FaultyFileSystem>(FaultyFileSystem::Step::Rename));
    cloud->Save(Document(2, "2.0"));
    EXPECT_EQ(errorCount, 1);
    EXPECT_TRUE(log.Contains("iCloud: injected failure"));
    EXPECT_EQ(keychain->GetString("SaveGameData"), Document(2, "2.0"));
    EXPECT_EQ(ReadLocal(), Document(1, "1.0"));
}

TEST_F(IcloudTest, AFailedKeychainWriteStillWritesTheFileAndTheNewerCopyLoads) {
    cloud->Save(Document(1, "1.0"));
    // The keychain is opened again from the same directory with failing writes; its reads still
    // return document 1.
    UseFiles(engine::DefaultFileSystem(), {engine::ServiceBehaviour::Mode::Fail, 0.0f, {}});
    cloud->Save(Document(2, "2.0"));
    EXPECT_EQ(errorCount, 1);
    EXPECT_TRUE(log.Contains("iCloud: cannot write 'keychain.json'"));
    EXPECT_EQ(keychain->GetString("SaveGameData"), Document(1, "1.0"));
    EXPECT_EQ(ReadLocal(), Document(2, "2.0"));
    // The copies now differ, 1.0 second in the keychain and 2.0 in the file, so the longer play
    // time brings back the 2 coins.
    cloud->Load();
    EXPECT_EQ(game->RegularCurrencyAmount(), 2);
}

TEST_F(IcloudTest, AnUnreadableLocalFileIsLoggedAndTheKeychainCopyLoads) {
    ASSERT_TRUE(keychain->SetString("SaveGameData", Document(4, "1.0")).ok);
    // A directory under the file's name exists but cannot be read as a file, which sets this apart
    // from a missing file, where nothing needs logging.
    std::filesystem::create_directory(DataDir() / "data" / "SaveGameData.txt");
    cloud->Load();
    EXPECT_TRUE(log.Contains("iCloud: cannot read"));
    EXPECT_EQ(game->RegularCurrencyAmount(), 4);
}

}  // namespace
