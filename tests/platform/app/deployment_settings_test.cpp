// Deployment settings: shipped values, a data-folder override member by
// member, and what happens when either file is broken.
#include "platform/app/deployment_settings.h"

#include "platform/core/log.h"
#include "platform/storage/data_folder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

using engine::DeploymentSettings;

// Loads DeploymentSettings from two temporary folders, one in the part of the shipped content and
// one in that of the data folder. A test writes the files it needs with Ship and Override, calls
// Load, then looks values up by section and key. The data folder is opened on first use and kept
// for the rest of the test.
class DeploymentSettingsTest : public ::testing::Test {
protected:
    void Ship(const std::string& text) {
        // An ofstream creates a file but not the folders above it.
        std::filesystem::create_directories(content.Path() / "config");
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before Load reads it.
        std::ofstream(content.Path() / "config" / "deployment.json") << text;
    }
    void Override(const std::string& text) {
        // A failed ASSERT leaves just this helper; the test is marked as failed but its body runs
        // on.
        ASSERT_TRUE(Folder().Write(DeploymentSettings::kFileName, text).ok);
    }
    engine::DataFolder& Folder() {
        if (!folder) {
            folder = engine::DataFolder::Open(data.Path()).folder;
        }
        return *folder;
    }

    testing_support::TempDir content;
    testing_support::TempDir data;
    // Declared after data, so it is destroyed first, while the directory object is still alive.
    std::optional<engine::DataFolder> folder;
};

TEST_F(DeploymentSettingsTest, OverrideReplacesSingleMembersOfASection) {
    Ship(R"({"ads": {"appKey": "shipped", "privacyPolicyUrl": "https://a.example/p"},
             "links": {"store": "https://a.example/s"}})");
    // Names one member of "ads", so the other must survive from the shipped file; "extra" exists
    // in the override alone.
    Override(R"({"ads": {"appKey": "tester"}, "extra": {"x": "y"}})");
    const auto loaded = DeploymentSettings::Load(content.Path(), &Folder());
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.String("ads", "appKey"), "tester");
    EXPECT_EQ(loaded.settings.String("ads", "privacyPolicyUrl"), "https://a.example/p");
    EXPECT_EQ(loaded.settings.String("links", "store"), "https://a.example/s");
    EXPECT_EQ(loaded.settings.String("extra", "x"), "y");
    EXPECT_EQ(loaded.settings.String("ads", "missing", "fallback"), "fallback");
    EXPECT_TRUE(loaded.settings.Section("none").empty());
}

TEST_F(DeploymentSettingsTest, BrokenShippedFileIsAnErrorNamingIt) {
    Ship(R"({"ads": "not a section"})");
    const auto loaded = DeploymentSettings::Load(content.Path(), &Folder());
    EXPECT_NE(loaded.error.find("deployment.json: at ads"), std::string::npos) << loaded.error;
}

TEST_F(DeploymentSettingsTest, BrokenOverrideIsIgnoredWithAWarning) {
    Ship(R"({"ads": {"appKey": "shipped"}})");
    Override("[1, 2");
    // Has to exist before Load runs, or the warning would be missed.
    engine::LogCapture log;
    const auto loaded = DeploymentSettings::Load(content.Path(), &Folder());
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.String("ads", "appKey"), "shipped");
    EXPECT_TRUE(log.Contains("the override is ignored"));
}

TEST_F(DeploymentSettingsTest, NoFilesGiveNoValues) {
    // Neither file exists here: Ship was not called, and the null pointer means no data folder.
    const auto loaded = DeploymentSettings::Load(content.Path(), nullptr);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.settings.String("ads", "appKey"), "");
}

TEST(DeploymentSettingsShipped, ContentHasTheAdAccountAndWebLegalLinks) {
    const auto loaded = DeploymentSettings::Load(GAME_CONTENT_DIR, nullptr);
    ASSERT_EQ(loaded.error, "");
    EXPECT_NE(loaded.settings.String("ads", "appKey"), "");
    for (const char* link : {"userAgreementUrl", "privacyPolicyUrl"}) {
        // rfind with position 0 can match at the very start alone, so this tests for a prefix; a
        // missing link fails too.
        EXPECT_EQ(loaded.settings.String("ads", link).rfind("https://", 0), 0u) << link;
    }
}

}  // namespace
