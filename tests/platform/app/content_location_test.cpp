// Where the game looks for its content: an explicit folder alone, else the
// installed layout beside the program, a content/ folder next to it, and the
// source tree last; when none holds content the error names every place.
#include "platform/app/content_location.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A fake machine: prefix/bin/ holds the program; content can be placed in
// prefix/share/lane-battle, prefix/bin/content or a source tree.
class ContentLocationTest : public ::testing::Test {
protected:
    ContentLocationTest() { fs::create_directories(Bin()); }
    fs::path Bin() const { return dir / "prefix" / "bin"; }
    fs::path Installed() const { return dir / "prefix" / "share" / "lane-battle"; }
    fs::path Source() const { return dir / "source" / "content"; }
    static void MakeContent(const fs::path& at) { fs::create_directories(at / "catalogue"); }
    engine::ContentLocation Find(const fs::path& explicitDir = {}) const {
        return engine::FindContent(explicitDir, Bin(), "../share/lane-battle", Source());
    }

    testing_support::TempDir dir;
};

TEST_F(ContentLocationTest, TheInstalledContentComesBeforeTheOthers) {
    MakeContent(Installed());
    MakeContent(Bin() / "content");
    MakeContent(Source());
    EXPECT_EQ(Find().dir, Installed());
    EXPECT_TRUE(Find().Error().empty());
}

TEST_F(ContentLocationTest, AContentFolderNextToTheProgramComesBeforeTheSourceTree) {
    MakeContent(Bin() / "content");
    MakeContent(Source());
    EXPECT_EQ(Find().dir, Bin() / "content");
}

TEST_F(ContentLocationTest, TheSourceTreeIsTheLastResort) {
    MakeContent(Source());
    fs::create_directories(Installed());  // a folder without a catalogue is not content
    EXPECT_EQ(Find().dir, Source());
}

TEST_F(ContentLocationTest, AnExplicitFolderIsTheOnlyPlaceLookedAt) {
    MakeContent(Installed());
    MakeContent(dir / "mine");
    EXPECT_EQ(Find(dir / "mine").dir, dir / "mine");

    const engine::ContentLocation wrong = Find(dir / "missing");
    EXPECT_TRUE(wrong.dir.empty());
    EXPECT_EQ(wrong.tried, std::vector<fs::path>{dir / "missing"});
    EXPECT_NE(wrong.Error().find((dir / "missing").string()), std::string::npos);
}

// Art is named by its path under the content folder, so a folder given as
// "../x/content" from some working folder must come back whole and plain.
TEST_F(ContentLocationTest, ARelativeFolderComesBackAbsoluteWithoutDotDot) {
    MakeContent(dir / "game" / "content");
    fs::create_directories(dir / "work");
    const fs::path before = fs::current_path();
    fs::current_path(dir / "work");
    const engine::ContentLocation found = Find(fs::path("..") / "game" / "content");
    fs::current_path(before);
    EXPECT_EQ(found.dir, (dir / "game" / "content").lexically_normal());
    EXPECT_TRUE(found.dir.is_absolute());
}

TEST_F(ContentLocationTest, WithNoContentAnywhereTheErrorNamesEveryPlaceAndTheFlag) {
    const engine::ContentLocation none = Find();
    EXPECT_TRUE(none.dir.empty());
    EXPECT_EQ(none.tried, (std::vector<fs::path>{Installed(), Bin() / "content", Source()}));
    const std::string error = none.Error();
    for (const fs::path& place : none.tried) {
        EXPECT_NE(error.find(place.string()), std::string::npos) << error;
    }
    EXPECT_NE(error.find("--content DIR"), std::string::npos) << error;
}

}  // namespace
