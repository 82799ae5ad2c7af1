// The widget gallery end to end: a script opens it from the playground by
// tapping a button by name, looks at it, presses one of its buttons and goes
// back, as a person would.
#include "e2e/game_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(WidgetGalleryE2E, OpensFromThePlaygroundByNameAndShowsItsWidgets) {
    testing_support::TempDir dir;
    e2e::WriteTextFile(dir / "gallery.json", R"([
        {"until": "PlaygroundMenu/Widgets", "tap": "PlaygroundMenu/Widgets"},
        {"until": "GalleryCanvas/Back", "screenshot": "gallery.png"},
        {"tap": "GalleryCanvas/WidgetGallery/Buttons/Body/Play"},
        {"wait": 0.2, "tap": "GalleryCanvas/Back"},
        {"wait": 0.5, "quit": true}])");
    const auto run =
        e2e::RunGame({"--headless", "--scene", "5", "--script", "gallery.json", "--report",
                      "report.json", "--data-dir", (dir / "data").string()},
                     dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(e2e::ReadJsonFile(dir / "report.json")["scene"], 5) << "back in the playground";

    const e2e::Image shot(dir / "gallery.png");
    ASSERT_EQ(shot.Width(), 1920) << run.output;
    const e2e::Pixel play = shot.At(345, 372);  // the green Play button
    EXPECT_GT(play.g, play.r);
    EXPECT_GT(play.g, play.b);
    EXPECT_GT(play.g, 150);
    const e2e::Pixel banner = shot.At(760, 50);  // the orange title banner
    EXPECT_GT(banner.r, 150);
    EXPECT_GT(banner.r, banner.g);
    EXPECT_GT(banner.g, banner.b);
    const e2e::Pixel card = shot.At(960, 960);  // cream card body
    EXPECT_GT(card.r, 200);
    EXPECT_GT(card.g, 190);
    const e2e::Pixel backdrop = shot.At(20, 1060);  // the dark wooden backdrop
    EXPECT_LT(backdrop.r, 110);
    EXPECT_LT(backdrop.b, 60);
}

}  // namespace
