// Script gestures end to end: a drag step flicks the widget gallery's level
// list through the real input path and a wheel step scrolls it, as a player
// with a mouse would.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Gold pixels down the level list's first star column: only the first three
// levels, at the top of the list, have stars.
int GoldStarPixels(const e2e::Image& shot) {
    int gold = 0;
    for (int y = 500; y < 730; ++y) {
        const e2e::Pixel p = shot.At(1539, y);
        gold += p.r > 200 && p.g > 150 && p.b < 90 ? 1 : 0;
    }
    return gold;
}

TEST(ScriptGesturesE2E, DragAndWheelStepsScrollTheGalleryList) {
    testing_support::TempDir dir;
    e2e::WriteTextFile(dir / "gestures.json", R"([
        {"until": "PlaygroundMenu/Widgets", "tap": "PlaygroundMenu/Widgets"},
        {"until": "GalleryCanvas/Back", "screenshot": "before.png"},
        {"drag": [[1580, 700], [1580, 520], 0.3]},
        {"wait": 2, "screenshot": "dragged.png"},
        {"wheel": [1580, 620, 10]},
        {"wait": 2, "screenshot": "wheeled.png"},
        {"quit": true}])");
    const auto run = e2e::RunGame({"--headless", "--scene", "5", "--script", "gestures.json",
                                   "--data-dir", (dir / "data").string()},
                                  dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const e2e::Image before(dir / "before.png");
    const e2e::Image dragged(dir / "dragged.png");
    const e2e::Image wheeled(dir / "wheeled.png");
    ASSERT_EQ(wheeled.Width(), 1920) << run.output;
    EXPECT_GT(GoldStarPixels(before), 20) << "the list starts at the top";
    EXPECT_EQ(GoldStarPixels(dragged), 0) << "the drag scrolled the list down";
    EXPECT_GT(GoldStarPixels(wheeled), 20) << "the wheel scrolled it back up";
}

}  // namespace
