/*
 * Exercises opening a data folder and writing, replacing, reading and removing files in it, on a
 * real temporary directory that each test creates for itself. Results are checked from two sides:
 * through the folder's own Read, and through a plain directory listing that also shows leftover
 * temporary files. Failures are injected by opening the folder over a FaultyFileSystem that the
 * test keeps a pointer to and can switch on between two writes. Together the tests fix the
 * contract that a write failing up to the rename keeps the old file, while one failing after it
 * keeps the new file and still reports an error.
 */
#include "platform/storage/data_folder.h"

#include "support/case_name.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::FaultyFileSystem;
using testing_support::TempDir;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The dereference at
// the end counts on the open having succeeded; tests of a refused open call DataFolder::Open
// themselves.
engine::DataFolder OpenFolder(
    const std::filesystem::path& root,
    std::shared_ptr<engine::FileSystem> fileSystem = engine::DefaultFileSystem()) {
    engine::DataFolderOpenResult opened = engine::DataFolder::Open(root, std::move(fileSystem));
    EXPECT_TRUE(opened.folder.has_value()) << opened.error;
    return *opened.folder;
}

// Lists names starting with a dot too, which is how a stray temporary file is caught. Subfolders
// appear by name and are not entered.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, so the names are sorted to make comparisons
    // stable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFolder, OpenCreatesAMissingFolderAndItsParents) {
    TempDir temp;
    // None of the three levels exists yet, so creating only the last one would fail.
    const std::filesystem::path root = temp / "a" / "b" / "data";
    const engine::DataFolder folder = OpenFolder(root);
    EXPECT_TRUE(std::filesystem::is_directory(root));
    EXPECT_EQ(folder.Root(), root);
}

TEST(DataFolder, OpenRefusesAPathThatIsAFile) {
    TempDir temp;
    std::ofstream(temp / "file") << "x";
    const engine::DataFolderOpenResult opened = engine::DataFolder::Open(temp / "file");
    EXPECT_FALSE(opened.folder.has_value());
    EXPECT_NE(opened.error.find("file"), std::string::npos) << opened.error;
}

TEST(DataFolder, WrittenFileReadsBackAndOverwrites) {
    TempDir temp;
    const engine::DataFolder folder = OpenFolder(temp.Path());
    ASSERT_TRUE(folder.Write("SaveGameData", "first").ok);
    // The length of 6 is given because a plain C string would end at the NUL and store just "sec".
    // The same value then shows that reading does not stop there either.
    ASSERT_TRUE(folder.Write("SaveGameData", std::string("sec\0nd", 6)).ok);
    const engine::ReadResult read = folder.Read("SaveGameData");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.text, std::string("sec\0nd", 6));
    // Exactly one name is left after two writes, so neither of them left a temporary file.
    EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"SaveGameData"});
}

TEST(DataFolder, ReadingAMissingFileSaysItIsMissing) {
    TempDir temp;
    const engine::ReadResult read = OpenFolder(temp.Path()).Read("settings.json");
    EXPECT_FALSE(read.ok);
    // Sets a file that is not there apart from other failures, so callers can treat it as a first
    // start.
    EXPECT_TRUE(read.missing);
    EXPECT_NE(read.error.find("settings.json"), std::string::npos) << read.error;
}

TEST(DataFolder, RemoveDeletesAFileAndAcceptsOneThatIsNotThere) {
    TempDir temp;
    const engine::DataFolder folder = OpenFolder(temp.Path());
    ASSERT_TRUE(folder.Write("keychain.json", "{}").ok);
    EXPECT_TRUE(folder.Remove("keychain.json").ok);
    EXPECT_TRUE(folder.Read("keychain.json").missing);
    // The second removal finds nothing and still succeeds, so callers need not check for the file
    // first.
    EXPECT_TRUE(folder.Remove("keychain.json").ok);
}

TEST(DataFolder, OwnerOnlyFilesCanBeReadByTheOwnerAlone) {
    TempDir temp;
    const engine::DataFolder folder = OpenFolder(temp.Path());
    ASSERT_TRUE(folder.Write("keychain.json", "{}", engine::FileMode::OwnerOnly).ok);
    struct stat info {};
    ASSERT_EQ(::stat((temp / "keychain.json").c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits; 0600 is read
    // and write for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

struct RefusedCase {
    const char* name;
    // A std::string and not a C string, because one case has a NUL inside the name.
    std::string fileName;
};

class RefusedName : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedName, IsRefusedWithAReasonAndNothingIsWritten) {
    TempDir temp;
    // The folder sits one level below the temporary directory, so a name such as "../escape" would
    // leave its file where the last check looks.
    const engine::DataFolder folder = OpenFolder(temp / "data");
    const std::string& name = GetParam().fileName;
    const engine::ResolvedPath resolved = folder.Resolve(name);
    EXPECT_FALSE(resolved.ok);
    EXPECT_NE(resolved.error.find("refused file name"), std::string::npos) << resolved.error;
    EXPECT_FALSE(folder.Write(name, "x").ok);
    EXPECT_FALSE(folder.Read(name).ok);
    // A refused name must not look like an absent file, or a caller would take a bad name for a
    // first start.
    EXPECT_FALSE(folder.Read(name).missing);
    EXPECT_FALSE(folder.Remove(name).ok);
    EXPECT_TRUE(FileNames(temp / "data").empty());
    EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"data"});
}

// 251 characters is one more than the longest accepted name. The temporary file adds a dot in
// front and ".tmp" behind, five characters, so 250 gives 255, the usual limit for one file name.
INSTANTIATE_TEST_SUITE_P(
    DataFolder, RefusedName,
    ::testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"Dot", "."},
                      RefusedCase{"DotDot", ".."}, RefusedCase{"Parent", "../escape"},
                      RefusedCase{"GrandParent", "../../etc/passwd"},
                      RefusedCase{"Absolute", "/etc/passwd"},
                      RefusedCase{"Subfolder", "saves/slot1"}, RefusedCase{"Backslash", "a\\b"},
                      RefusedCase{"Hidden", ".hidden"},
                      RefusedCase{"TemporaryFile", ".settings.json.tmp"},
                      RefusedCase{"DriveLetter", "C:evil"}, RefusedCase{"LineBreak", "line\nbreak"},
                      RefusedCase{"NulByte", std::string("nul\0byte", 8)},
                      RefusedCase{"TooLong", std::string(251, 'x')}),
    testing_support::CaseName());

// The counterpart of the refused names: two dots inside a name are harmless, letters outside ASCII
// are allowed, and 250 characters is the longest name that passes.
TEST(DataFolder, AcceptsPlainNames) {
    TempDir temp;
    const engine::DataFolder folder = OpenFolder(temp.Path());
    for (const std::string& name :
         std::vector<std::string>{"settings.json", "SaveGameData", "save-1_a.json", "a..b",
                                  "données.json", std::string(250, 'x')}) {
        const engine::ResolvedPath resolved = folder.Resolve(name);
        EXPECT_TRUE(resolved.ok) << name << ": " << resolved.error;
        EXPECT_EQ(resolved.path, temp.Path() / name);
    }
}

// A write that fails at any step before the rename keeps the old file and
// leaves no temporary file behind, even when half of the new bytes were written.
class FailedWrite : public ::testing::TestWithParam<FaultyFileSystem::Step> {};

TEST_P(FailedWrite, BeforeTheRenameLeavesTheOldFileIntactAndNoTemporaryFile) {
    TempDir temp;
    // Starts without a failing step, so the old file can be written normally before the fault is
    // switched on.
    auto faulty = std::make_shared<FaultyFileSystem>();
    const engine::DataFolder folder = OpenFolder(temp.Path(), faulty);
    ASSERT_TRUE(folder.Write("SaveGameData", "old progress").ok);

    faulty->SetFailing(GetParam());
    const engine::IoResult result = folder.Write("SaveGameData", "new progress, longer");
    // Switched off again before the checks, so they see the folder without any injected fault.
    faulty->SetFailing(FaultyFileSystem::Step::None);

    EXPECT_FALSE(result.ok);
    // Before the rename the cause is passed on unchanged; compare the longer message when only the
    // folder sync fails.
    EXPECT_EQ(result.error, "injected failure");
    EXPECT_EQ(folder.Read("SaveGameData").text, "old progress");
    EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"SaveGameData"});
}

INSTANTIATE_TEST_SUITE_P(DataFolder, FailedWrite,
                         ::testing::Values(FaultyFileSystem::Step::WriteAndSync,
                                           FaultyFileSystem::Step::Rename),
                         [](const auto& info) {
                             return info.param == FaultyFileSystem::Step::Rename ? "AtRename"
                                                                                 : "AtWrite";
                         });

TEST(DataFolder, FailedFolderSyncIsReportedThoughTheNewFileIsInPlace) {
    TempDir temp;
    auto faulty = std::make_shared<FaultyFileSystem>();
    const engine::DataFolder folder = OpenFolder(temp.Path(), faulty);
    // This step comes after the rename: the new file already has its final name, and only the
    // durability of that change is in doubt. The result is therefore an error although Read
    // returns the new text.
    faulty->SetFailing(FaultyFileSystem::Step::SyncFolder);
    const engine::IoResult result = folder.Write("SaveGameData", "new");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              "'SaveGameData' is written but may not survive a crash: injected failure");
    EXPECT_EQ(folder.Read("SaveGameData").text, "new");
    EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"SaveGameData"});
}

TEST(DataFolder, WriteReplacesATemporaryFileLeftByACrash) {
    TempDir temp;
    const engine::DataFolder folder = OpenFolder(temp.Path());
    // The name a write of "SaveGameData" uses for its temporary file. An earlier leftover must
    // neither block the new write nor mix its longer text into the result.
    std::ofstream(temp / ".SaveGameData.tmp") << "torn half of an earlier wri";
    ASSERT_TRUE(folder.Write("SaveGameData", "whole").ok);
    EXPECT_EQ(folder.Read("SaveGameData").text, "whole");
    EXPECT_EQ(FileNames(temp.Path()), std::vector<std::string>{"SaveGameData"});
}

}  // namespace
