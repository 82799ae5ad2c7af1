// Deployment values: the shipped file, with a data-folder file of the same
// name laid over it member by member; broken files are reported.
#include "platform/storage/deployment_config.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::DeploymentConfig;

// Each test gets a new fixture, so the two folders start out empty and nothing written by one test
// reaches the next.
class DeploymentConfigTest : public ::testing::Test {
protected:
    void Write(const std::filesystem::path& file, const std::string& text) {
        // The shipped file sits in a config subfolder that a new folder lacks, and an ofstream
        // creates no directories.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(file) << text;
    }
    DeploymentConfig::LoadResult Load() {
        // The folder is a local that ends with this call, so the returned result must not point
        // back to it.
        const engine::DataFolder folder = *engine::DataFolder::Open(data.Path()).folder;
        return DeploymentConfig::Load(content.Path(), &folder);
    }
    testing_support::TempDir content;
    testing_support::TempDir data;
};

TEST_F(DeploymentConfigTest, DataFolderFileOverridesOnlyTheMembersItNames) {
    Write(content.Path() / "config" / "deployment.json",
          R"({"connectivityCheckUrl": "https://shipped/", "connectivityTimeoutSeconds": 15})");
    Write(data.Path() / "deployment.json", R"({"connectivityCheckUrl": "http://127.0.0.1:9/"})");
    const auto r = Load();
    EXPECT_TRUE(r.errors.empty());
    EXPECT_EQ(r.config.String("connectivityCheckUrl"), "http://127.0.0.1:9/");
    // The 15 comes from the shipped file; the default of 0 would show that the overlay had dropped
    // it.
    EXPECT_FLOAT_EQ(r.config.Float("connectivityTimeoutSeconds", 0.0f), 15.0f);
    EXPECT_EQ(r.config.String("missing", "fallback"), "fallback");
    EXPECT_FLOAT_EQ(r.config.Float("connectivityCheckUrl", 2.0f), 2.0f);  // not a number
}

TEST_F(DeploymentConfigTest, BrokenOrMissingFilesAreReportedAndTheRestKept) {
    Write(content.Path() / "config" / "deployment.json", R"({"a": "shipped"})");
    // This is valid JSON of the wrong kind, so it passes parsing and fails the check for an
    // object.
    Write(data.Path() / "deployment.json", R"(["not", "an", "object"])");
    auto r = Load();
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("expected an object"), std::string::npos);
    EXPECT_EQ(r.config.String("a"), "shipped");

    std::filesystem::remove(content.Path() / "config" / "deployment.json");
    r = Load();
    EXPECT_EQ(r.errors.size(), 2u);  // no shipped file, and the broken local one
}

TEST(DeploymentConfigShipped, TheGamesOwnFileNamesAnHttpsConnectivityPage) {
    // A null data folder means the shipped file is read with no overlay.
    const auto r = DeploymentConfig::Load(GAME_CONTENT_DIR, nullptr);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(r.config.String("connectivityCheckUrl").starts_with("https://"));
}

}  // namespace
