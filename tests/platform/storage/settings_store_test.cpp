/*
 * Tests a store of named integers kept in settings.json inside a data folder. Changes are saved as
 * they are made, so a second store opened on the same folder serves to see what reached the disk.
 * Damaged or unreadable files must lead to a warning and an empty store, not a failure.
 * FaultyFileSystem makes a chosen file step fail, and LogCapture collects the warnings the tests
 * look for.
 */
#include "platform/storage/settings_store.h"

#include "platform/core/log.h"
#include "support/case_name.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using testing_support::FaultyFileSystem;
using testing_support::TempDir;

// The folder is taken from the open result without a check, so the temporary folder has to open.
// Tests that need failures pass their own file system; the others get the real one.
engine::DataFolder OpenFolder(const TempDir& temp, std::shared_ptr<engine::FileSystem> fileSystem =
                                                       engine::DefaultFileSystem()) {
    return *engine::DataFolder::Open(temp.Path(), std::move(fileSystem)).folder;
}

// A file that cannot be opened gives an empty string, which then fails the caller's comparison.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SettingsStore, UnsetKeysReadAsTheDefault) {
    TempDir temp;
    const engine::SettingsStore settings(OpenFolder(temp));
    EXPECT_EQ(settings.GetInt("SoundEnabled", 1), 1);
    EXPECT_EQ(settings.GetInt("TutorialCompleted"), 0);
    // Reading a key with a default must not create it.
    EXPECT_FALSE(settings.HasKey("SoundEnabled"));
}

TEST(SettingsStore, ValuesSurviveReopeningTheStore) {
    TempDir temp;
    {
        // The inner scope destroys this store first, so the values read below can come from
        // nowhere but the file.
        engine::SettingsStore settings(OpenFolder(temp));
        EXPECT_TRUE(settings.SetInt("SoundEnabled", 0).ok);
        EXPECT_TRUE(settings.SetInt("TutorialCompleted", 1).ok);
        EXPECT_TRUE(settings.SetInt("Negative", -42).ok);
    }
    const engine::SettingsStore reopened(OpenFolder(temp));
    EXPECT_EQ(reopened.GetInt("SoundEnabled", 1), 0);
    EXPECT_EQ(reopened.GetInt("TutorialCompleted"), 1);
    EXPECT_EQ(reopened.GetInt("Negative"), -42);
    // Keys are written in alphabetical order, not in the order they were set: Negative was set
    // last and comes first.
    EXPECT_EQ(FileText(temp / "settings.json"),
              R"({"Negative":-42,"SoundEnabled":0,"TutorialCompleted":1})");
}

TEST(SettingsStore, HasKeyAndDeleteKey) {
    TempDir temp;
    engine::SettingsStore settings(OpenFolder(temp));
    settings.SetInt("AnalyticsEnabled", 0);
    EXPECT_TRUE(settings.HasKey("AnalyticsEnabled"));
    // Key names are case-sensitive.
    EXPECT_FALSE(settings.HasKey("analyticsEnabled"));
    EXPECT_TRUE(settings.DeleteKey("AnalyticsEnabled").ok);
    EXPECT_FALSE(settings.HasKey("AnalyticsEnabled"));
    // The stored value was 0, so getting 7 shows that the key is gone and not merely reset.
    EXPECT_EQ(settings.GetInt("AnalyticsEnabled", 7), 7);
    // Deleting a key that was never set counts as success.
    EXPECT_TRUE(settings.DeleteKey("NeverSet").ok);
    // The first store is still open here, so the deletion must already be on disk.
    EXPECT_FALSE(engine::SettingsStore(OpenFolder(temp)).HasKey("AnalyticsEnabled"));
}

TEST(SettingsStore, DeleteAllForgetsEveryKeyAcrossReopening) {
    TempDir temp;
    engine::SettingsStore settings(OpenFolder(temp));
    settings.SetInt("SoundEnabled", 0);
    settings.SetInt("VibrationEnabled", 0);
    EXPECT_TRUE(settings.DeleteAll().ok);
    EXPECT_FALSE(settings.HasKey("SoundEnabled"));
    const engine::SettingsStore reopened(OpenFolder(temp));
    EXPECT_FALSE(reopened.HasKey("SoundEnabled"));
    EXPECT_FALSE(reopened.HasKey("VibrationEnabled"));
}

struct CorruptCase {
    const char* name;
    std::string text;
};

class CorruptSettingsFile : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptSettingsFile, IsLoggedAsAWarningAndTreatedAsEmpty) {
    TempDir temp;
    std::ofstream(temp / "settings.json") << GetParam().text;
    // The capture has to be in place before the store is created, or a warning logged while
    // loading would be missed.
    engine::LogCapture log;
    engine::SettingsStore settings(OpenFolder(temp));
    // One bad entry discards the whole file: in the TextValue case SoundEnabled is a valid 1 and
    // is still not kept.
    EXPECT_FALSE(settings.HasKey("SoundEnabled"));
    EXPECT_FALSE(settings.HasKey("TutorialCompleted"));
    EXPECT_TRUE(log.Contains("Settings: ignoring a corrupt settings file")) << GetParam().text;
    EXPECT_TRUE(settings.Damaged()) << "a missing key is then unknown, not unset";
    // The next change replaces the corrupt file with a good one.
    EXPECT_TRUE(settings.SetInt("TutorialCompleted", 1).ok);
    EXPECT_EQ(engine::SettingsStore(OpenFolder(temp)).GetInt("TutorialCompleted"), 1);
}

// An empty file counts as corrupt. 0.5 is not an integer and 3000000000 does not fit in a 32-bit
// int. The last text is given its length of 12 because the NUL inside the key would otherwise cut
// it short.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, CorruptSettingsFile,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"NotJson", "not json"},
                      CorruptCase{"Truncated", R"({"SoundEnabled":1)"},
                      CorruptCase{"NotAnObject", "[1,2]"},
                      CorruptCase{"TextValue", R"({"SoundEnabled":1,"TutorialCompleted":"yes"})"},
                      CorruptCase{"FractionValue", R"({"SoundEnabled":0.5})"},
                      CorruptCase{"OutOfRangeValue", R"({"SoundEnabled":3000000000})"},
                      CorruptCase{"NulInKey", std::string("{\"Sound\0\":1}", 12)}),
    testing_support::CaseName());

TEST(SettingsStore, FailedSaveKeepsTheValueInMemoryAndTheOldFileOnDisk) {
    TempDir temp;
    // The test keeps its own pointer to the file system so that it can switch failures on and off
    // after the store has been opened.
    auto faulty = std::make_shared<FaultyFileSystem>();
    engine::SettingsStore settings(OpenFolder(temp, faulty));
    // This first save must succeed, so that there is an old file for the failed save to leave
    // alone.
    ASSERT_TRUE(settings.SetInt("SoundEnabled", 1).ok);

    // Failing at the rename stops the save before the new text takes the place of the old file.
    faulty->SetFailing(FaultyFileSystem::Step::Rename);
    engine::LogCapture log;
    const engine::IoResult result = settings.SetInt("SoundEnabled", 0);
    faulty->SetFailing(FaultyFileSystem::Step::None);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(log.Contains("Settings: cannot save the settings: injected failure"));
    // The running program keeps using the new value although it was not saved.
    EXPECT_EQ(settings.GetInt("SoundEnabled", 1), 0);
    // The second store reads through the real file system. 1 is the old saved value; 0 would mean
    // the failed save got through, and 7 that the key was lost.
    EXPECT_EQ(engine::SettingsStore(OpenFolder(temp)).GetInt("SoundEnabled", 7), 1);
}

TEST(SettingsStore, UnreadableFileIsLoggedAsAWarningAndTreatedAsEmpty) {
    TempDir temp;
    std::ofstream(temp / "settings.json") << R"({"SoundEnabled":0})";
    // Reading fails from the start, so the valid file written above is never seen by the store.
    auto faulty = std::make_shared<FaultyFileSystem>(FaultyFileSystem::Step::ReadFile);
    engine::LogCapture log;
    const engine::SettingsStore settings(OpenFolder(temp, faulty));
    EXPECT_FALSE(settings.HasKey("SoundEnabled"));
    EXPECT_TRUE(log.Contains("Settings: injected failure; starting with no settings"));
}

TEST(SettingsStore, SettingTheSameValueAgainWritesNothing) {
    TempDir temp;
    auto faulty = std::make_shared<FaultyFileSystem>();
    engine::SettingsStore settings(OpenFolder(temp, faulty));
    ASSERT_TRUE(settings.SetInt("SoundEnabled", 1).ok);
    // Any attempt to write would now fail, so an ok result shows that the unchanged value never
    // reached the file system.
    faulty->SetFailing(FaultyFileSystem::Step::WriteAndSync);
    EXPECT_TRUE(settings.SetInt("SoundEnabled", 1).ok);
}

}  // namespace
