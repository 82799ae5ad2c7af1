// The local keychain: values by key that outlive the process, a file only
// its owner can read, and failed writes that keep the old value.
#include "platform/services/keychain.h"

#include "platform/core/log.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

using engine::Keychain;

// Each Folder call opens the same temporary directory, so building another Keychain on it stands
// for a new start of the program.
class KeychainTest : public ::testing::Test {
protected:
    engine::DataFolder Folder(
        std::shared_ptr<engine::FileSystem> files = engine::DefaultFileSystem()) {
        // The files argument is how a test swaps in a file system that fails at a chosen step.
        return *engine::DataFolder::Open(dir.Path(), std::move(files)).folder;
    }
    mode_t FileMode() {
        // The braces zero the struct, so a failed stat returns mode 0 besides failing the check.
        struct stat info {};
        EXPECT_EQ(::stat((dir / "keychain.json").c_str(), &info), 0);
        // st_mode also holds the file type; the mask leaves the nine permission bits.
        return info.st_mode & 0777;
    }

    testing_support::TempDir dir;
};

TEST_F(KeychainTest, AKeyNeverSetReadsAsNothing) {
    const Keychain keychain(Folder());
    EXPECT_FALSE(keychain.GetString("SaveGameData"));
}

TEST_F(KeychainTest, ValuesOutliveTheProcessInAnOwnerOnlyFile) {
    {
        Keychain keychain(Folder());
        ASSERT_TRUE(keychain.SetString("SaveGameData", "{\"a\":1}").ok);
        ASSERT_TRUE(keychain.SetString("Other", "x").ok);
        // Sets the first key again after another was added: the new value must replace the old one
        // and leave Other alone.
        ASSERT_TRUE(keychain.SetString("SaveGameData", "{\"a\":2}").ok);
    }
    // The first keychain is gone by now, so these values can only come from the file.
    const Keychain reopened(Folder());
    EXPECT_EQ(reopened.GetString("SaveGameData"), "{\"a\":2}");
    EXPECT_EQ(reopened.GetString("Other"), "x");
    EXPECT_EQ(FileMode(), 0600u);
}

TEST_F(KeychainTest, AFileOthersCouldReadIsRestrictedByTheNextWrite) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is used again.
    std::ofstream(dir / "keychain.json") << R"({"SaveGameData":"old"})";
    // Set explicitly, because the mode of a newly created file depends on the umask of the
    // process.
    ASSERT_EQ(::chmod((dir / "keychain.json").c_str(), 0644), 0);
    Keychain keychain(Folder());
    EXPECT_EQ(keychain.GetString("SaveGameData"), "old");
    ASSERT_TRUE(keychain.SetString("SaveGameData", "new").ok);
    EXPECT_EQ(FileMode(), 0600u);
}

TEST_F(KeychainTest, AFailedWriteKeepsTheOldValueInMemoryAndOnDisk) {
    {
        Keychain keychain(Folder());
        ASSERT_TRUE(keychain.SetString("SaveGameData", "old").ok);
    }
    // Fails the save once while the data is being written and once at the rename, and the old
    // value must survive both.
    for (const auto step : {testing_support::FaultyFileSystem::Step::WriteAndSync,
                            testing_support::FaultyFileSystem::Step::Rename}) {
        Keychain keychain(Folder(std::make_shared<testing_support::FaultyFileSystem>(step)));
        EXPECT_FALSE(keychain.SetString("SaveGameData", "new").ok);
        // Asks the same object whose write failed, so its copy in memory must not have taken the
        // new value.
        EXPECT_EQ(keychain.GetString("SaveGameData"), "old");
    }
    // A new keychain on the normal file system shows what is really on disk after both failures.
    EXPECT_EQ(Keychain(Folder()).GetString("SaveGameData"), "old");

    // Here the failure is scripted for "set" and the disk works; reading is not affected.
    Keychain scripted(Folder(), {engine::ServiceBehaviour::Mode::Fail, 0.0f, {"set"}});
    EXPECT_FALSE(scripted.SetString("SaveGameData", "new").ok);
    EXPECT_EQ(scripted.GetString("SaveGameData"), "old");
}

TEST_F(KeychainTest, ACorruptFileIsReportedAndReplacedByTheNextWrite) {
    // Valid JSON, but the value is a number where a string is needed.
    std::ofstream(dir / "keychain.json") << R"({"SaveGameData": 5})";
    // Must exist before the keychain does, because the file is read, and the complaint logged, in
    // the constructor.
    engine::LogCapture log;
    Keychain keychain(Folder());
    EXPECT_TRUE(log.Contains("Keychain: 'keychain.json' is not an object of strings"));
    EXPECT_FALSE(keychain.GetString("SaveGameData"));
    ASSERT_TRUE(keychain.SetString("SaveGameData", "fresh").ok);
    EXPECT_EQ(Keychain(Folder()).GetString("SaveGameData"), "fresh");
}

}  // namespace
