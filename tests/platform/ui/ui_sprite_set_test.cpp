// Loading interface art from SVG files in a batch: each file becomes a sprite
// of the asked size, a name already present keeps its sprite, and a file that
// is missing is reported without stopping the others.
#include "platform/ui/ui_sprite_set.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::ui::UiSpriteSet;

constexpr const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 5">)"
                                R"(<rect width="10" height="5" fill="#FF0000"/></svg>)";

TEST(UiSpriteSetTest, ABatchOfSvgsIsDrawnAtItsSizesAndABadFileIsReported) {
    testing_support::TempDir dir;
    const auto good = dir.Path() / "good.svg";
    std::ofstream(good) << kSquare;

    UiSpriteSet sprites;
    const auto* kept = sprites.AddBitmap("kept", std::make_unique<engine::ui::UiBitmap>(2, 2));
    const auto problems = sprites.LoadSvgs({
        {"wide", good.string(), 200, 100, {}, 1.0f},
        {"kept", good.string(), 64, 64, {}, 1.0f},
        {"missing", (dir.Path() / "none.svg").string(), 16, 16, {}, 1.0f},
    });

    ASSERT_NE(sprites.Find("wide"), nullptr);
    EXPECT_EQ(sprites.Find("wide")->size.x, 200.0f);
    EXPECT_EQ(sprites.Find("wide")->size.y, 100.0f);
    EXPECT_EQ(sprites.Find("kept"), kept) << "a name already present keeps its sprite";
    EXPECT_EQ(sprites.Find("missing"), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("none.svg"), std::string::npos) << problems[0];
}

}  // namespace
