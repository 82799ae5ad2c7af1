// The map's zooming scroll view: pinch and wheel set the target zoom, the
// scale eases to it around the fingers or the pointer, a pinch blocks
// panning until every finger is up, a disabled view does nothing, and a
// view that must cover its viewport never zooms out past it.
#include "menus/pinchable_scroll_view.h"

#include "platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::InputEvent;
using engine::Vec2;
using engine::ui::RectTransform;
using Kind = engine::InputEvent::Kind;

// A full-screen viewport over a big map, on a 1280 × 720 screen so screen
// pixels and canvas units differ (two thirds of a unit a pixel).
class MapView : public ui_testing::UiFixture {
protected:
    explicit MapView(Vec2 mapSize = {8000.0f, 6000.0f}) {
        SetScreen(1280, 720);
        engine::ui::Image* viewport = MakeImage(Root(), "Viewport", {}, {});
        viewport->GetComponent<RectTransform>()->Stretch();
        view = viewport->GetEntity().AddComponent<PinchableScrollView>();
        map = MakeRect(&viewport->GetEntity(), "Map", {}, mapSize);
        SetScale(0.4f);
        view->SetContent(map);
        Step();
    }

    void SetScreen(int width, int height) {
        input.SetScreenSize(width, height);
        ui.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    }
    void SetScale(float s) { map->GetEntity().GetTransform().SetLocalScale({s, s, s}); }
    float Scale() const { return map->GetEntity().GetTransform().LocalScale().x; }

    // A spot on the map, placed under a screen point as the map lies now.
    RectTransform* Landmark(Vec2 screen) {
        Vec2 local;
        EXPECT_TRUE(ui.ScreenToLocal(*map, screen, local));
        const Vec2 size = map->Size();
        const Vec2 fromCorner = local + Vec2::Scale(map->Pivot(), size);
        RectTransform* mark = MakeRect(&map->GetEntity(), "Landmark", {}, {10, 10}, {0, 0});
        mark->SetAnchoredPosition(fromCorner);
        return mark;
    }
    Vec2 OnScreen(RectTransform* mark) {
        Vec2 screen;
        EXPECT_TRUE(ui.LocalToScreen(*mark, {}, screen));
        return screen;
    }

    void Finger(Kind kind, std::int64_t finger, Vec2 p) {
        input.Enqueue(InputEvent::Finger(kind, finger, p));
    }
    // Two fingers down at a and b, then spread to a2 and b2 over frames.
    void Pinch(Vec2 a, Vec2 b, Vec2 a2, Vec2 b2, int frames = 5) {
        Finger(Kind::FingerDown, 1, a);
        Finger(Kind::FingerDown, 2, b);
        Step();
        Spread(a, b, a2, b2, frames);
    }
    void Spread(Vec2 a, Vec2 b, Vec2 a2, Vec2 b2, int frames = 5) {
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Finger(Kind::FingerMove, 1, Vec2::Lerp(a, a2, t));
            Finger(Kind::FingerMove, 2, Vec2::Lerp(b, b2, t));
            Step();
        }
    }
    void Wheel(Vec2 at, float notches) {
        input.Enqueue(InputEvent::MouseMove(at));
        input.Enqueue(InputEvent::Wheel(notches));
        Step();
    }

    PinchableScrollView* view = nullptr;
    RectTransform* map = nullptr;
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(MapView, PinchScalesTheTargetByTheSpreadAndClampsAtTheMaximum) {
    const Vec2 centre{400, 200};
    RectTransform* mark = Landmark(centre);
    Pinch({300, 200}, {500, 200}, {200, 200}, {600, 200});
    EXPECT_TRUE(view->IsPinching());
    EXPECT_NEAR(view->CurrentZoom(), 0.8f, 1e-4f);
    Spread({200, 200}, {600, 200}, {0, 200}, {800, 200});
    EXPECT_FLOAT_EQ(view->CurrentZoom(), 1.0f);
    RunSeconds(1.0);
    EXPECT_NEAR(Scale(), 1.0f, 0.001f);
    ExpectNear(OnScreen(mark), centre, 1.0f);  // zoomed around the fingers
}

TEST_F(MapView, WheelZoomsAroundThePointerWithoutScrolling) {
    SetScale(0.5f);
    view->SetCurrentZoom(0.5f);
    const Vec2 pointer{900, 500};
    RectTransform* mark = Landmark(pointer);
    Wheel(pointer, 1.0f);  // one notch reads +0.1
    EXPECT_NEAR(view->CurrentZoom(), 0.55f, 1e-5f);
    RunSeconds(1.0);
    EXPECT_NEAR(Scale(), 0.55f, 0.001f);
    ExpectNear(OnScreen(mark), pointer, 0.5f);
}

TEST_F(MapView, WheelDuringADragKeepsTheGrabbedSpotUnderThePointer) {
    Press({600, 400});
    Move({640, 400});  // past the drag threshold: the map is held from here
    RectTransform* mark = Landmark({640, 400});
    Move({700, 420});
    ExpectNear(OnScreen(mark), {700, 420}, 0.5f);
    Wheel({700, 420}, 2.0f);
    RunSeconds(0.5);
    Move({760, 460});
    ExpectNear(OnScreen(mark), {760, 460}, 0.5f);
    Release({760, 460});
}

TEST_F(MapView, PanStaysBlockedUntilEveryFingerOfAPinchHasLifted) {
    Finger(Kind::FingerDown, 1, {400, 360});
    Finger(Kind::FingerDown, 2, {880, 360});
    Step();
    Finger(Kind::FingerUp, 2, {880, 360});
    Step(2);
    const Vec2 held = map->AnchoredPosition();
    for (int i = 1; i <= 5; ++i) {
        Finger(Kind::FingerMove, 1, {400.0f + 60.0f * static_cast<float>(i), 360});
        Step();
    }
    EXPECT_EQ(map->AnchoredPosition(), held) << "the finger left over must not pan";
    EXPECT_TRUE(view->blockPan);
    Finger(Kind::FingerUp, 1, {700, 360});
    Step(2);
    EXPECT_FALSE(view->blockPan);

    // A fresh finger pans: 160 screen pixels after the drag threshold.
    Finger(Kind::FingerDown, 3, {400, 360});
    Step();
    for (int i = 1; i <= 5; ++i) {
        Finger(Kind::FingerMove, 3, {400.0f + 40.0f * static_cast<float>(i), 360});
        Step();
    }
    EXPECT_NEAR(map->AnchoredPosition().x - held.x, 160.0f * 1.5f, 0.5f);
    EXPECT_NEAR(map->AnchoredPosition().y, held.y, 0.01f);
}

TEST_F(MapView, EachFrameClosesTheSpeedTimesFrameTimeShareOfTheGap) {
    World().GetTime().SetTimeScale(0.0f);  // menus ease on real time
    view->SetCurrentZoom(0.8f);
    for (int frame = 0; frame < 5; ++frame) {
        const float gap = 0.8f - Scale();
        World().Step(0.02f);
        EXPECT_NEAR(0.8f - Scale(), gap * 0.8f, 1e-5f) << "frame " << frame;
    }
    SetScale(0.8f - 0.0009f);
    World().Step(0.02f);
    EXPECT_EQ(Scale(), 0.8f - 0.0009f) << "close enough is left alone";
}

TEST_F(MapView, DisabledViewNeitherZoomsEasesNorPans) {
    view->SetCurrentZoom(0.8f);
    view->SetEnabled(false);
    const Vec2 position = map->AnchoredPosition();
    Wheel({640, 360}, 3.0f);
    Pinch({500, 360}, {780, 360}, {300, 360}, {980, 360});
    Finger(Kind::FingerUp, 1, {300, 360});
    Finger(Kind::FingerUp, 2, {980, 360});
    Step();
    Drag({640, 360}, {900, 500});
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(view->CurrentZoom(), 0.8f);
    EXPECT_FLOAT_EQ(Scale(), 0.4f);
    EXPECT_EQ(map->AnchoredPosition(), position);
    EXPECT_EQ(map->Pivot(), (Vec2{0.5f, 0.5f}));
}

// A wide, short map: at zoom 0.72 it is exactly as tall as the 1080-unit
// viewport, so covering the viewport needs at least that.
class WideMap : public MapView {
protected:
    WideMap() : MapView({4000.0f, 1500.0f}) {}

    bool CoversTheViewport() const {
        const engine::Rect shown = map->WorldRect();
        const engine::Rect viewport = view->Viewport()->WorldRect();
        const float slack = 0.5f;
        return shown.x <= viewport.x + slack && shown.y <= viewport.y + slack &&
               shown.XMax() >= viewport.XMax() - slack && shown.YMax() >= viewport.YMax() - slack;
    }
};

TEST_F(WideMap, ZoomsOutPastItsEdgesUnlessItMustCoverTheViewport) {
    Wheel({640, 360}, -5.0f);
    RunSeconds(1.0);
    EXPECT_NEAR(view->CurrentZoom(), 0.3f, 1e-5f);
    EXPECT_FALSE(CoversTheViewport());

    view->_coverViewport = true;
    Step();
    EXPECT_NEAR(view->CurrentZoom(), 0.72f, 1e-4f);
    EXPECT_GE(Scale(), 0.72f - 1e-4f) << "no frame shows an edge";
    Wheel({640, 360}, -5.0f);
    EXPECT_NEAR(view->CurrentZoom(), 0.72f, 1e-4f);
    RunSeconds(2.0);
    EXPECT_TRUE(CoversTheViewport());

    // A 32:9 screen: the viewport is 3840 units wide, so the 4000-unit map
    // needs 0.96.
    SetScreen(2560, 720);
    Step();
    EXPECT_GE(Scale(), 0.96f - 1e-4f);
    RunSeconds(2.0);
    EXPECT_TRUE(CoversTheViewport());
}

}  // namespace
