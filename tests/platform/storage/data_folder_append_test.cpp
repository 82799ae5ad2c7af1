// Appending to a data-folder file: created on first use, grown after, and
// held to the same plain-name rule as every other file.
#include "platform/storage/data_folder.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFolderAppend, CreatesThenGrowsAndRefusesNamesOutsideTheFolder) {
    testing_support::TempDir dir;
    const engine::DataFolder folder = *engine::DataFolder::Open(dir.Path()).folder;
    ASSERT_TRUE(folder.Append("log.jsonl", "a\n").ok);
    ASSERT_TRUE(folder.Append("log.jsonl", "b\n").ok);
    EXPECT_EQ(folder.Read("log.jsonl").text, "a\nb\n");
    for (const char* bad : {"../log.jsonl", ".log.jsonl.tmp", "sub/log", ""}) {
        EXPECT_FALSE(folder.Append(bad, "x").ok) << bad;
    }
}

}  // namespace
