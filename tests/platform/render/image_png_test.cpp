// Saving a PNG either puts the whole picture on disk or says why not: a full
// disk, a folder in the way and a missing folder are all failures that name
// the file.
#include "platform/render/image.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ImagePng, ASavedPictureReadsBackWhole) {
    testing_support::TempDir dir;
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(engine::SaveImagePng(engine::Image(3, 2, {10, 20, 30, 255}), path).Ok());
    const auto back = engine::LoadImageFile(path);
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value().width, 3);
    EXPECT_EQ(back.Value().height, 2);
    EXPECT_EQ(back.Value().Pixel(2, 1), (engine::Color32{10, 20, 30, 255}));
}

TEST(ImagePng, AFileThatCannotBeWrittenIsAFailureNamingIt) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir / "folder");
    for (const std::string& path : {std::string("/dev/full"), (dir / "folder").string(),
                                    (dir / "no" / "shot.png").string()}) {
        SCOPED_TRACE(path);
        const engine::RenderStatus saved =
            engine::SaveImagePng(engine::Image(4, 4, {255, 0, 0, 255}), path);
        EXPECT_FALSE(saved.Ok());
        EXPECT_NE(saved.Error().find("cannot save '" + path + "'"), std::string::npos)
            << saved.Error();
    }
}

}  // namespace
