// Screen and world conversion of the orthographic camera, and which camera
// is the main one.
#include "platform/render/camera.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec3;
using render_testing::RenderFixture;

// Checks both conversions on the fixture's 1920 × 1080 screen, then sends points there and back on
// other screens through CameraRoundTrip. The later tests change tags, active state and enabled
// state step by step to see which camera Main returns, and use a camera with no render system
// behind it.
class CameraTest : public RenderFixture {};

TEST_F(CameraTest, SixteenByNineShowsEightPointEightEightNineEitherSide) {
    // Size 5 is half the view height: 10 units fill 1080 px at 108 px a unit, so 960 / 108 =
    // 8.8889 units lie either side.
    EXPECT_FLOAT_EQ(camera->Aspect(), 16.0f / 9.0f);
    const Vec3 right = camera->ScreenToWorldPoint({1920.0f, 540.0f, 0.0f});
    EXPECT_NEAR(right.x, 8.8889f, 1e-3f);
    EXPECT_NEAR(right.y, 0.0f, 1e-5f);
    const engine::Rect view = camera->ViewRect();
    EXPECT_NEAR(view.XMax(), 8.8889f, 1e-3f);
    EXPECT_NEAR(view.x, -8.8889f, 1e-3f);
    EXPECT_FLOAT_EQ(view.height, 10.0f);
}

TEST_F(CameraTest, ScreenOriginIsTheTopLeftCorner) {
    const Vec3 topLeft = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(topLeft.x, -8.8889f, 1e-3f);
    EXPECT_NEAR(topLeft.y, 5.0f, 1e-5f);
    // World y grows upward and screen y downward, so 4 units up lands 540 - 432 = 108 px from the
    // top.
    const Vec3 up = camera->WorldToScreenPoint({0.0f, 4.0f, 0.0f});
    EXPECT_NEAR(up.y, 540.0f - 4.0f * 108.0f, 1e-3f);
}

struct RoundTripCase {
    const char* name;
    engine::PixelSize screen;
    float orthographicSize;
    Vec3 cameraAt;
    Vec3 world;
};

class CameraRoundTrip : public RenderFixture,
                        public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBackIsTheSamePoint) {
    const RoundTripCase& c = GetParam();
    // The camera was made at 1920 × 1080. A stale size would put the middle of a 1024 px wide
    // screen at 960 instead of 512.
    backend.SetOutputSize(c.screen);
    camera->SetOrthographicSize(c.orthographicSize);
    camera->GetTransform().SetPosition(c.cameraAt);
    const Vec3 screen = camera->WorldToScreenPoint(c.world);
    const Vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    // The camera's own position is always the middle of the screen.
    const Vec3 middle = camera->WorldToScreenPoint(c.cameraAt);
    EXPECT_NEAR(middle.x, c.screen.width * 0.5f, 1e-3f);
    EXPECT_NEAR(middle.y, c.screen.height * 0.5f, 1e-3f);
}

// At 117 px a unit the wide phone's point has screen x 1266 - 11 * 117 = -21, so points outside
// the screen must survive the trip too.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraRoundTrip,
    ::testing::Values(
        RoundTripCase{"Desktop", {1920, 1080}, 5.0f, {0, 0, -10}, {3.5f, -2.0f, 0}},
        RoundTripCase{"WidePhoneOffScreen", {2532, 1170}, 5.0f, {0, 0, -10}, {-11.0f, 4.9f, 1}},
        RoundTripCase{"TabletMovedCamera", {1024, 768}, 5.0f, {2, 1, -10}, {0.25f, 0.75f, 0}},
        RoundTripCase{"PortraitZoomed", {800, 1280}, 3.0f, {-4, 0, 0}, {-6.0f, -2.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, MainPrefersTheTaggedCameraOverEarlierOnes) {
    camera->GetEntity().SetTag("Untagged");
    engine::Entity* other = World().CreateEntity("Other");
    auto* second = other->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(World()), camera);
    other->SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::Main(World()), second);
    // An inactive entity rules out even a tagged camera, so Main falls back to the untagged one;
    // once that is disabled, nothing is left to return.
    other->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(World()), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(World()), nullptr);
}

TEST(CameraWithoutRenderSystem, UsesItsOwnScreenSize) {
    testing_support::TestWorld w;
    auto* cam = w.World().CreateEntity("Eye")->AddComponent<engine::Camera>();
    cam->SetScreenSize({1000, 500});
    EXPECT_EQ(engine::Camera::Main(w.World()), cam);
    // 500 px over 10 units is 50 px a unit, so the right edge is 500 / 50 = 10 units from the
    // middle.
    EXPECT_NEAR(cam->ScreenToWorldPoint({1000.0f, 0.0f, 0.0f}).x, 10.0f, 1e-4f);
}

}  // namespace
