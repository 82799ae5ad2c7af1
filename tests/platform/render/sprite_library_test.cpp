// Loading art into sprites: SVG rasterised at the asked size, PNG resampled,
// world size from pixels per unit, and errors that name the file.
#include "platform/render/sprite_library.h"
#include "render_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using render_testing::RenderFixture;

// Feeds a name, a file and load options to the sprite library, then reads the resulting sprite's
// pixel region, world size, pivot, texture and UVs. Each load returns a result whose Value may be
// read only after Ok; failing loads are judged by their Error text. The library and backend come
// from the fixture, but two tests build a second library on the same backend to get an atlas or
// base folder of their own. This path ends in a slash, so file names are appended to it directly.
const std::string kArt = std::string(GAME_CONTENT_DIR) + "/art/playground/";

class SpriteLibraryTest : public RenderFixture {};

// The crate is loaded under two names because a repeated name returns the first sprite and ignores
// the new height.
TEST_F(SpriteLibraryTest, SvgRasterisedAtTwoHeightsGivesTwoPixelSizes) {
    auto small = sprites->LoadSprite("crate_small", kArt + "crate.svg", {.pixelHeight = 48});
    auto large = sprites->LoadSprite("crate_large", kArt + "crate.svg", {.pixelHeight = 200});
    ASSERT_TRUE(small.Ok()) << small.Error();
    ASSERT_TRUE(large.Ok()) << large.Error();
    EXPECT_EQ(small.Value()->region.width, 48);
    EXPECT_EQ(small.Value()->region.height, 48);
    EXPECT_EQ(large.Value()->region.height, 200);
    // The soldier is 64 × 96 points: width follows the aspect ratio.
    auto soldier =
        sprites->LoadSprite("soldier", kArt + "soldier_walk_0.svg", {.pixelHeight = 150});
    ASSERT_TRUE(soldier.Ok()) << soldier.Error();
    // 150 × 64 / 96 = 100.
    EXPECT_EQ(soldier.Value()->region.width, 100);
    // Scale instead of height: natural size times the scale.
    auto scaled = sprites->LoadSprite("crate_x2", kArt + "crate.svg", {.scale = 2.0f});
    ASSERT_TRUE(scaled.Ok()) << scaled.Error();
    // Scale 2 giving 128 means the crate's natural width is 64.
    EXPECT_EQ(scaled.Value()->region.width, 128);
}

TEST_F(SpriteLibraryTest, WorldSizeIsPixelsOverPixelsPerUnit) {
    auto r = sprites->LoadSprite("soldier", kArt + "soldier_walk_0.svg",
                                 {.pixelHeight = 162, .pivot = {0.5f, 0.0f}, .pixelsPerUnit = 108});
    ASSERT_TRUE(r.Ok()) << r.Error();
    const engine::Sprite& s = *r.Value();
    // 162 pixels / 108 pixels per unit = 1.5 units. The width is 162 × 64 / 96 = 108 pixels, so 1
    // unit.
    EXPECT_FLOAT_EQ(s.WorldSize().y, 1.5f);
    EXPECT_FLOAT_EQ(s.WorldSize().x, 108.0f / 108.0f);
    // The pivot option is a fraction of the region, so 0.5 of 108 pixels is 54 and the y of 0
    // stays on the edge.
    EXPECT_EQ(s.PivotPixels(), (engine::Vec2{54.0f, 0.0f}));
}

TEST_F(SpriteLibraryTest, SpritesShareAPageTextureAndUvsMatchTheirRegion) {
    const engine::Sprite* a = SolidSprite("a", 40, 20);
    const engine::Sprite* b = SolidSprite("b", 30, 30);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_EQ(sprites->PageCount(), 1);
    // Two sprites but one live texture: the page is what gets uploaded, not the single sprite.
    EXPECT_EQ(backend.LiveTextures(), 1u);
    const engine::Rect uv = b->Uv();
    // UVs are fractions of the page, 2048 pixels wide here, so multiplying by that width gives
    // back the region's x and width in pixels.
    EXPECT_FLOAT_EQ(uv.x * 2048.0f, static_cast<float>(b->region.x));
    EXPECT_FLOAT_EQ(uv.width * 2048.0f, 30.0f);
}

// Loading many files at once decodes them side by side but packs them in
// the order asked, so the atlas is the one a file-by-file load makes; a bad
// file fails in its own slot and the rest still load.
TEST_F(SpriteLibraryTest, ABatchPacksLikeOneByOneAndFailsOnlyTheBadFile) {
    const std::vector<engine::SpriteLibrary::Request> requests = {
        {"crate", kArt + "crate.svg", {.pixelHeight = 48}},
        {"missing", kArt + "no_such_file.svg", {}},
        {"soldier", kArt + "soldier_walk_0.svg", {.pixelHeight = 150}},
        {"background", kArt + "background.svg", {.pixelHeight = 300}},
    };
    const auto batch = sprites->LoadSprites(requests);
    // Results line up with requests by index; the failed one keeps its slot instead of shortening
    // the list.
    ASSERT_EQ(batch.size(), requests.size());
    EXPECT_FALSE(batch[1].Ok());
    EXPECT_NE(batch[1].Error().find("no_such_file.svg"), std::string::npos) << batch[1].Error();

    // An empty library gives the one-by-one loads the same starting atlas as the batch had. Index
    // 1 is left out here, so equal regions also show that the missing file took no room on the
    // page.
    engine::SpriteLibrary single(backend);
    for (std::size_t i : {0u, 2u, 3u}) {
        ASSERT_TRUE(batch[i].Ok()) << batch[i].Error();
        auto alone = single.LoadSprite(requests[i].name, requests[i].file, requests[i].options);
        ASSERT_TRUE(alone.Ok()) << alone.Error();
        EXPECT_EQ(batch[i].Value()->region, alone.Value()->region) << requests[i].name;
    }
}

TEST_F(SpriteLibraryTest, UnknownFileFailsNamingTheFileAndTheReason) {
    auto r = sprites->LoadSprite("ghost", kArt + "no_such_art.svg");
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.Error().find("no_such_art.svg"), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("ghost"), std::string::npos) << r.Error();
    // The fixed wording and the path are measured, not matched: an error no longer than them would
    // carry no reason after the colon.
    EXPECT_GT(r.Error().size(), std::string("sprite 'ghost': cannot load image '").size() +
                                    kArt.size() + std::string("no_such_art.svg': ").size())
        << "SDL_image's reason is missing: " << r.Error();
    // A failed load must not leave its name registered.
    EXPECT_EQ(sprites->FindSprite("ghost"), nullptr);
}

TEST_F(SpriteLibraryTest, NotAnImageFails) {
    testing_support::TempDir dir;
    const std::string path = (dir / "notes.png").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file exists and has an image extension, so the failure has to come from its content.
    std::fputs("this is not a picture", f);
    // Closing flushes the text to disk before the loader opens the file.
    std::fclose(f);
    auto r = sprites->LoadSprite("notes", path);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.Error().find("notes.png"), std::string::npos) << r.Error();
}

TEST_F(SpriteLibraryTest, PngIsResampledToTheAskedHeight) {
    testing_support::TempDir dir;
    const std::string path = (dir / "square.png").string();
    ASSERT_TRUE(engine::SaveImagePng(engine::Image(10, 20, {0, 200, 0, 255}), path).Ok());
    // Reading the file back at its own size first separates a faulty PNG round trip from faulty
    // resampling.
    auto native = engine::LoadImageFile(path);
    ASSERT_TRUE(native.Ok()) << native.Error();
    EXPECT_EQ(native.Value().width, 10);
    EXPECT_EQ(native.Value().Pixel(5, 5), (engine::Color32{0, 200, 0, 255}));
    auto r = sprites->LoadSprite("square", path, {.pixelHeight = 40});
    ASSERT_TRUE(r.Ok()) << r.Error();
    // 40 is twice the stored height of 20, so the width doubles from 10 to 20.
    EXPECT_EQ(r.Value()->region.width, 20);
    EXPECT_EQ(r.Value()->region.height, 40);
}

TEST_F(SpriteLibraryTest, LoadingANameAgainKeepsTheFirstSprite) {
    auto first = sprites->LoadSprite("crate", kArt + "crate.svg", {.pixelHeight = 32});
    auto again = sprites->LoadSprite("crate", kArt + "crate.svg", {.pixelHeight = 64});
    ASSERT_TRUE(first.Ok() && again.Ok());
    // Both results hold the same pointer, and the height asked the second time, 64, has no effect.
    EXPECT_EQ(first.Value(), again.Value());
    EXPECT_EQ(again.Value()->region.height, 32);
    EXPECT_EQ(sprites->SpriteCount(), 1u);
}

TEST_F(SpriteLibraryTest, RelativeNamesResolveUnderTheBaseFolder) {
    engine::SpriteLibrary library(backend, {.baseFolder = kArt});
    auto r = library.LoadSprite("crate", "crate.svg", {.pixelHeight = 16});
    EXPECT_TRUE(r.Ok()) << r.Error();
}

}  // namespace
