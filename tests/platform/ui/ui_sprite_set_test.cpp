// Loading interface art from SVG files in a batch: each file becomes a sprite
// of the asked size, a name already present keeps its sprite, and a file that
// is missing is reported without stopping the others.
#include "platform/ui/ui_sprite_set.h"

#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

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

// Big art drawn in the background: an image asking for it draws nothing
// until it arrives on the main thread, then shows it; the set says what is
// still loading and announces each arrival once.
class BackgroundArt : public ::testing::Test, public testing_support::TestWorld {};

TEST_F(BackgroundArt, AnImageWaitingForItsSpriteShowsItWhenItArrives) {
    const auto good = DataDir() / "map.svg";
    std::ofstream(good) << kSquare;
    auto& ui = engine::ui::UiSystem::Install(World());
    ui.Sprites().LoadSvgsInBackground(
        {{"map", good.string(), 40, 20, {}, 1.0f},
         {"gone", (DataDir() / "none.svg").string(), 8, 8, {}, 1.0f}});
    EXPECT_TRUE(ui.Sprites().IsLoading("map"));
    std::vector<std::string> arrived;
    auto listening = ui.Sprites().OnSpriteAdded.Subscribe(
        [&](const std::string& name) { arrived.push_back(name); });

    engine::Entity* e = World().CreateEntity("Map");
    e->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({100.0f, 50.0f});
    auto* image = e->AddComponent<engine::ui::Image>();
    image->SetSprite("map");
    EXPECT_EQ(image->Sprite(), nullptr);

    ui.Sprites().FinishBackgroundLoads();
    ASSERT_NE(ui.Sprites().Find("map"), nullptr);
    EXPECT_EQ(image->Sprite(), ui.Sprites().Find("map"));
    EXPECT_FALSE(ui.Sprites().IsLoading("map"));
    EXPECT_EQ(ui.Sprites().Find("gone"), nullptr);
    EXPECT_EQ(arrived, std::vector<std::string>{"map"});
}

}  // namespace
