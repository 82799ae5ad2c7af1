// Where anchors, pivots, positions and sizes put a rectangle inside its
// parent, and that the canvas follows the screen's shape.
#include "support/case_name.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::Vec2;

// Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a
// rectangle, and the scaling that fits a canvas to the screen. Both halves are driven by tables of
// inputs with expected results, and single tests add parent resizing, edge insets, scale and
// rotation. Rectangles are measured from their own pivot, so tests add the local position to get a
// place inside the parent.
struct PlacementCase {
    const char* name;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    Rect expected;  // in the parent's local units, parent is 400 × 200 centred at 0
};

// The TEST_F cases below share this fixture for its helpers and must not call GetParam(), which
// has a value only in TEST_P cases.
class RectPlacement : public ui_testing::UiFixture,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(RectPlacement, GivesTheRectangle) {
    const PlacementCase& c = GetParam();
    engine::ui::RectTransform* parent = MakeRect(Root(), "Parent", {0, 0}, {400, 200});
    engine::Entity* e = World().CreateEntity("Child", &parent->GetEntity());
    auto* rt = e->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);

    const Rect local = rt->GetRect();
    const engine::Vec3 p = e->GetTransform().LocalPosition();
    // The local position is where the pivot lies in the parent, and the rectangle's corner is
    // relative to that pivot. A centred 100 × 50 child has its pivot at (0, 0) and its corner at
    // (-50, -25).
    const Rect inParent{p.x + local.x, p.y + local.y, local.width, local.height};
    EXPECT_FLOAT_EQ(inParent.x, c.expected.x);
    EXPECT_FLOAT_EQ(inParent.y, c.expected.y);
    EXPECT_FLOAT_EQ(inParent.width, c.expected.width);
    EXPECT_FLOAT_EQ(inParent.height, c.expected.height);
}

// The parent runs from (-200, -100) to (200, 100). For the top-left case the anchor is (-200,
// 100); moving by (10, -20) puts the pivot at (-190, 80), and a height of 50 below it gives y =
// 30. When the anchors are apart, the size delta is added to the span between them: 400 - 20 = 380
// for the inset case. The left half spans 200 and is moved 10 to the right, so it starts at -190.
INSTANTIATE_TEST_SUITE_P(Anchors, RectPlacement,
                         ::testing::Values(PlacementCase{"CentredPoint",
                                                         {0.5f, 0.5f},
                                                         {0.5f, 0.5f},
                                                         {0.5f, 0.5f},
                                                         {0, 0},
                                                         {100, 50},
                                                         {-50, -25, 100, 50}},
                                           PlacementCase{"TopLeftCornerPivotTopLeft",
                                                         {0, 1},
                                                         {0, 1},
                                                         {0, 1},
                                                         {10, -20},
                                                         {100, 50},
                                                         {-190, 30, 100, 50}},
                                           PlacementCase{"BottomRightPivotBottomRight",
                                                         {1, 0},
                                                         {1, 0},
                                                         {1, 0},
                                                         {-5, 5},
                                                         {60, 40},
                                                         {135, -95, 60, 40}},
                                           PlacementCase{"StretchFullWithInset",
                                                         {0, 0},
                                                         {1, 1},
                                                         {0.5f, 0.5f},
                                                         {0, 0},
                                                         {-20, -20},
                                                         {-190, -90, 380, 180}},
                                           PlacementCase{"StretchWidthTopStrip",
                                                         {0, 1},
                                                         {1, 1},
                                                         {0.5f, 1},
                                                         {0, 0},
                                                         {0, 30},
                                                         {-200, 70, 400, 30}},
                                           PlacementCase{"OffsetStretchLeftHalf",
                                                         {0, 0},
                                                         {0.5f, 1},
                                                         {0, 0},
                                                         {10, 0},
                                                         {0, 0},
                                                         {-190, -100, 200, 200}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectPlacement, StretchedChildFollowsParentResize) {
    engine::ui::RectTransform* parent = MakeRect(Root(), "Parent", {0, 0}, {400, 200});
    engine::ui::RectTransform* child = MakeRect(&parent->GetEntity(), "Child", {0, 0}, {0, 0});
    // With a size delta of zero and anchors on opposite corners, the child is exactly as large as
    // its parent.
    child->SetAnchors({0, 0}, {1, 1});
    // Changed after the child is set up and with no explicit layout call, so the child's size must
    // follow by itself.
    parent->SetSizeDelta({600, 300});
    EXPECT_EQ(child->Size(), (Vec2{600, 300}));
    // The child's world corners follow the parent.
    const Rect world = child->WorldRect();
    EXPECT_FLOAT_EQ(world.width, 600.0f);
    EXPECT_FLOAT_EQ(world.x, 960.0f - 300.0f);
}

TEST_F(RectPlacement, SetInsetFromTopEdgeMeasuresDownwards) {
    engine::ui::RectTransform* parent = MakeRect(Root(), "Parent", {0, 0}, {400, 200});
    engine::ui::RectTransform* child = MakeRect(&parent->GetEntity(), "Child", {0, 0}, {10, 10});
    child->SetInsetAndSizeFromParentEdge(engine::ui::RectTransform::Edge::Top, 30, 50);
    // Each call sets one axis and must leave the other alone: the height of 50 from the first call
    // still has to be there at the end.
    child->SetInsetAndSizeFromParentEdge(engine::ui::RectTransform::Edge::Left, 20, 80);
    const engine::Vec3 p = child->GetEntity().GetTransform().LocalPosition();
    const Rect r = child->GetRect();
    // The parent's top is at y = 100, so an inset of 30 puts the child's top at 70.
    EXPECT_FLOAT_EQ(p.y + r.YMax(), 100.0f - 30.0f);
    EXPECT_FLOAT_EQ(p.x + r.x, -200.0f + 20.0f);
    EXPECT_EQ(r.Size(), (Vec2{80, 50}));
}

TEST_F(RectPlacement, ScaleAndRotationOfTheTransformMoveTheCorners) {
    engine::ui::RectTransform* rt = MakeRect(Root(), "Box", {0, 0}, {100, 50});
    rt->GetEntity().GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_FLOAT_EQ(rt->WorldRect().width, 200.0f);
    // The scale of 2 is still in force. The 200 × 100 box turns on its side, and WorldRect gives
    // the upright bounds, 100 × 200.
    rt->GetEntity().GetTransform().SetLocalEulerAngles({0, 0, 90});
    const Rect turned = rt->WorldRect();
    // A tolerance is used because turning the corners brings in rounding.
    EXPECT_NEAR(turned.width, 100.0f, 1e-3f);
    EXPECT_NEAR(turned.height, 200.0f, 1e-3f);
}

struct ScreenCase {
    const char* name;
    float width;
    float height;
    // Screen pixels for one canvas unit: the smaller of width / 1920 and height / 1080.
    float scale;
    // The screen size divided by the scale, so one side matches the reference and the other may be
    // longer.
    Vec2 canvasSize;
};

class CanvasScaling : public ui_testing::UiFixture,
                      public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, FitsTheReferenceAndReachesTheRealEdges) {
    const ScreenCase& c = GetParam();
    ui.SetScreenSize({c.width, c.height});
    // Applies the new screen size to the canvas before its scale and size are read.
    ui.UpdateLayout();
    EXPECT_FLOAT_EQ(ui.ScreenScale(), c.scale);
    EXPECT_NEAR(canvas->GetRectTransform()->Size().x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas->GetRectTransform()->Size().y, c.canvasSize.y, 1e-2f);
    // A corner-anchored rectangle sits on the true screen corner.
    engine::ui::RectTransform* corner = MakeRect(Root(), "Corner", {0, 0}, {10, 10}, {1, 1});
    // Puts the rectangle's own top-right corner on the anchor, so that GetRect().Max() is the
    // point that should meet the screen's corner.
    corner->SetPivot({1, 1});
    Vec2 screen;
    // Stops the test if the conversion fails, since screen would then hold nothing worth
    // comparing.
    ASSERT_TRUE(ui.LocalToScreen(*corner, corner->GetRect().Max(), screen));
    EXPECT_NEAR(screen.x, c.width, 1e-2f);
    // The top edge is y = 0 on screen, although it is the largest y on the canvas.
    EXPECT_NEAR(screen.y, 0.0f, 1e-2f);
}

// At 1440 × 1080 the ratios are 0.75 and 1. The smaller wins and the canvas becomes 1920 × 1440,
// taller than the reference. At 2400 × 1080 they are 1.25 and 1, so the scale stays at 1 and the
// extra width goes to the canvas.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScreenCase{"Reference", 1920, 1080, 1.0f, {1920, 1080}},
                      ScreenCase{"HalfSize", 960, 540, 0.5f, {1920, 1080}},
                      ScreenCase{"NarrowerKeepsTheWidth", 1440, 1080, 0.75f, {1920, 1440}},
                      ScreenCase{"WiderKeepsTheHeight", 2400, 1080, 1.0f, {2400, 1080}}),
    testing_support::CaseName());

}  // namespace
