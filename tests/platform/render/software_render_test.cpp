// Real pixels from the SDL software renderer on an offscreen surface: a
// sprite at a known world position, clipping, a mirrored sprite, and a
// screenshot written as PNG.
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Color32;

// Draws scenes with a real renderer into a 480 × 270 surface and compares single pixels of the
// result. The holder creates the backend and is the first base of the fixture, so the backend
// exists before the world and is destroyed after it. SetUp then builds the library, system and
// camera on top, and Frame steps the world once and reads the pixels back. At this size one world
// unit is 27 px and the world origin is at (240, 135).
struct SoftwareBackendHolder {
    SoftwareBackendHolder() {
        auto made = engine::SdlRenderBackend::Create({.headless = true, .size = {480, 270}});
        EXPECT_TRUE(made.Ok()) << made.Error();
        // On failure the pointer stays null, which SetUp checks before it uses the backend.
        if (made.Ok()) {
            backend = std::move(made.Value());
        }
    }
    std::unique_ptr<engine::SdlRenderBackend> backend;
};

class SoftwareRenderTest : public SoftwareBackendHolder,
                           public ::testing::Test,
                           public testing_support::TestWorld {
protected:
    // Done here rather than in a constructor because ASSERT macros need a function returning void,
    // and a fatal failure in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_NE(backend, nullptr);
        sprites = World().AddService(std::make_unique<engine::SpriteLibrary>(*backend));
        // The test reads the frame back itself after the Render phase.
        system = engine::RenderSystem::Attach(World(), *backend, {.present = false});
        engine::Entity* eye = World().CreateEntity("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
        camera->SetBackgroundColor(engine::Color::Black());
    }

    // Scenes must be arranged before this call, since it draws the frame it returns. If reading
    // fails it records the failure and returns an empty image, so a test can check the width
    // before it looks at pixels.
    engine::Image Frame() {
        Step();
        auto frame = backend->ReadPixels();
        EXPECT_TRUE(frame.Ok()) << frame.Error();
        return frame.Ok() ? frame.Value() : engine::Image();
    }

    engine::SpriteRenderer* Show(const char* name, Color32 colour, int w, int h, engine::Vec3 at,
                                 engine::Vec2 pivot = {0.5f, 0.5f}) {
        // 27 px a world unit on a 270 px high frame, so ppu 27 keeps pixels 1:1.
        auto sprite = sprites->AddSprite(name, engine::Image(w, h, colour), pivot, 27.0f);
        EXPECT_TRUE(sprite.Ok()) << sprite.Error();
        engine::Entity* e = World().CreateEntity(name);
        e->GetTransform().SetPosition(at);
        auto* r = e->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprite.Value());
        return r;
    }

    engine::SpriteLibrary* sprites = nullptr;
    engine::RenderSystem* system = nullptr;
    engine::Camera* camera = nullptr;
};

constexpr Color32 kRed{255, 0, 0, 255};
// Equals the background set in SetUp, so a pixel of this colour is one that nothing was drawn on.
constexpr Color32 kBlack{0, 0, 0, 255};

TEST_F(SoftwareRenderTest, RedSpriteCoversItsScreenRectangleOnly) {
    EXPECT_EQ(backend->OutputSize(), (engine::PixelSize{480, 270}));
    // One world unit square at (2, 1): screen centre (240 + 54, 135 - 27).
    Show("red", kRed, 27, 27, {2.0f, 1.0f, 0.0f});
    const engine::Image frame = Frame();
    ASSERT_EQ(frame.width, 480);
    const engine::Vec3 centre = camera->WorldToScreenPoint({2.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(centre.x, 294.0f);
    EXPECT_FLOAT_EQ(centre.y, 108.0f);
    EXPECT_EQ(frame.Pixel(294, 108), kRed);
    // The square spans x from 280.5 to 307.5 and y from 94.5 to 121.5. The probes stay at least a
    // pixel clear of those edges, so rounding of half pixels cannot decide the result.
    EXPECT_EQ(frame.Pixel(282, 96), kRed);   // near the top-left corner inside
    EXPECT_EQ(frame.Pixel(306, 120), kRed);  // near the bottom-right corner inside
    EXPECT_EQ(frame.Pixel(277, 108), kBlack);
    EXPECT_EQ(frame.Pixel(311, 108), kBlack);
    EXPECT_EQ(frame.Pixel(294, 91), kBlack);
    EXPECT_EQ(frame.Pixel(240, 135), kBlack);
}

TEST_F(SoftwareRenderTest, TintAndAlphaBlendOverTheBackground) {
    camera->SetBackgroundColor(engine::Color::Hex(0x0000FF));
    engine::SpriteRenderer* r = Show("white", {255, 255, 255, 255}, 54, 54, {});
    // The tint multiplies white down to pure red, and half alpha mixes it evenly with the blue
    // behind: 255 * 0.5 = 127.5 for red and for blue. The tolerance of 3 allows for rounding in
    // the renderer.
    r->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    const Color32 c = engine::Image(Frame()).Pixel(240, 135);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.g, 0, 3);
    EXPECT_NEAR(c.b, 127, 3);
}

TEST_F(SoftwareRenderTest, TurnedSpriteShowsItsArtMirrored) {
    // Left half red, right half green, pivot at the left edge.
    engine::Image art(54, 27, kRed);
    // Columns 27 to 53 turn green. The two halves need different colours, because a plain sprite
    // would look the same mirrored or merely moved.
    for (int y = 0; y < 27; ++y) {
        for (int x = 27; x < 54; ++x) {
            art.SetPixel(x, y, {0, 255, 0, 255});
        }
    }
    auto sprite = sprites->AddSprite("flag", art, {0.0f, 0.5f}, 27.0f);
    ASSERT_TRUE(sprite.Ok());
    engine::Entity* e = World().CreateEntity("Flag");
    e->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite.Value());
    // Unturned, the art would cover x from 240 to 294. Turned, it covers 186 to 240, with red from
    // 213 on, so 230 is red, 196 green and 250 background.
    e->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    const engine::Image frame = Frame();
    // Turned about y, the art extends to the left of the pivot, with its
    // red left half next to the pivot and its green right half beyond.
    EXPECT_EQ(frame.Pixel(240 - 10, 135), kRed);
    EXPECT_EQ(frame.Pixel(240 - 44, 135), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(frame.Pixel(240 + 10, 135), kBlack);
}

TEST_F(SoftwareRenderTest, ClipRectKeepsOverlayDrawingInside) {
    engine::Subscription overlay = system->AddOverlay([](engine::RenderBackend& b) {
        // The rectangle takes in pixels 100 to 149 on both axes; 99 and 150 are the first ones
        // outside, and both are probed below.
        b.SetClipRect(engine::PixelRect{100, 100, 50, 50});
        const Color32 white{255, 255, 255, 255};
        // Covers the whole frame, so any pixel left black was held back by the clip and not by the
        // shape. With no texture given, the colour comes from the vertices.
        const engine::Vertex quad[4] = {{{0, 0}, white, {}},
                                        {{480, 0}, white, {}},
                                        {{480, 270}, white, {}},
                                        {{0, 270}, white, {}}};
        const std::int32_t indices[6] = {0, 1, 2, 0, 2, 3};
        b.DrawTriangles({}, quad, indices);
        // Lifts the clip again, so that it does not carry over to whatever is drawn next.
        b.SetClipRect(std::nullopt);
    });
    const engine::Image frame = Frame();
    EXPECT_EQ(frame.Pixel(120, 120), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(frame.Pixel(99, 120), kBlack);
    EXPECT_EQ(frame.Pixel(150, 120), kBlack);
    EXPECT_EQ(frame.Pixel(120, 151), kBlack);
}

TEST_F(SoftwareRenderTest, ScreenshotIsAPngOfTheFrame) {
    Show("red", kRed, 27, 27, {});
    testing_support::TempDir dir;
    const std::string path = (dir / "shot.png").string();
    // Starts as a failure, so an overlay that never runs fails the test with this message instead
    // of passing unnoticed.
    engine::RenderStatus saved = engine::RenderStatus::Failure("overlay did not run");
    // The shot is taken from an overlay because the frame is complete but still being handled
    // then; order 1000 puts it behind overlays with lower orders.
    engine::Subscription overlay = system->AddOverlay(
        [&](engine::RenderBackend& b) { saved = engine::SaveScreenshotPng(b, path); }, 1000);
    Step();
    ASSERT_TRUE(saved.Ok()) << saved.Error();
    auto png = engine::LoadImageFile(path);
    ASSERT_TRUE(png.Ok()) << png.Error();
    EXPECT_EQ(png.Value().width, 480);
    EXPECT_EQ(png.Value().Pixel(240, 135), kRed);
    EXPECT_EQ(png.Value().Pixel(10, 10), kBlack);
}

TEST(SoftwareRenderBackend, ScreenshotToAMissingFolderFailsWithTheReason) {
    auto made = engine::SdlRenderBackend::Create({.headless = true, .size = {16, 16}});
    ASSERT_TRUE(made.Ok()) << made.Error();
    // Begins a frame by hand, as there is no world or render system here to do it. The save then
    // has a cleared picture to read, and the missing folder is what stops it.
    made.Value()->BeginFrame(engine::Color::Black());
    engine::RenderStatus s = engine::SaveScreenshotPng(*made.Value(), "/no/such/folder/shot.png");
    ASSERT_FALSE(s.Ok());
    EXPECT_NE(s.Error().find("/no/such/folder/shot.png"), std::string::npos) << s.Error();
}

}  // namespace
