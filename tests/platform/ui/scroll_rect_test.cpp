// Scroll views: dragging, gliding to rest, elastic and clamped edges, the wheel.
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using engine::ui::ScrollRect;

// A 600 × 600 view in the screen's centre over a 600 × 3000 list, top-aligned.
class Scrolling : public ui_testing::UiFixture {
protected:
    Scrolling() {
        engine::ui::Image* view = MakeImage(Root(), "View", {0, 0}, {600, 600});
        scroll = view->GetEntity().AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        content = MakeRect(&view->GetEntity(), "Content", {0, 0}, {600, 3000}, {0.5f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        scroll->SetContent(content);
        Step();
    }
    float Y() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll;
    engine::ui::RectTransform* content;
};

TEST_F(Scrolling, FlickGlidesAndComesToRestWithinBounds) {
    Drag({960, 700}, {960, 300}, 4);
    const float released = Y();
    EXPECT_GT(scroll->Velocity().y, 100.0f);
    RunSeconds(0.5);
    EXPECT_GT(Y(), released);  // kept moving after the finger left
    RunSeconds(6.0);
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
    const float rest = Y();
    Step(10);
    EXPECT_EQ(Y(), rest);
    EXPECT_GE(rest, 0.0f);
    EXPECT_LE(rest, 2400.0f + 0.01f);
}

TEST_F(Scrolling, ElasticTopEdgeStretchesThenSpringsBack) {
    Press({960, 500});
    for (int i = 1; i <= 5; ++i) {
        Move({960.0f, 500.0f + 80.0f * static_cast<float>(i)});
    }
    // Pulled down past the top: follows with resistance, less than the finger.
    EXPECT_LT(Y(), 0.0f);
    EXPECT_GT(Y(), -400.0f);
    Release({960, 900});
    RunSeconds(2.0);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
}

TEST_F(Scrolling, ClampedNeverLeavesTheBounds) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({960, 300}, {960, 900});
    EXPECT_EQ(Y(), 0.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(Y(), 2400.0f, 0.01f);
    Drag({960, 900}, {960, 300});
    RunSeconds(3.0);
    EXPECT_NEAR(Y(), 2400.0f, 0.01f);
}

TEST_F(Scrolling, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 1800.0f, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(Scrolling, WheelDownShowsWhatIsBelow) {
    Move({960, 540});
    input.Enqueue(engine::InputEvent::Wheel(-2.0f));
    Step();
    EXPECT_NEAR(Y(), 2.0f * scroll->ScrollSensitivity(), 0.01f);
}

TEST_F(Scrolling, FingerDragsLikeTheMouse) {
    using Kind = engine::InputEvent::Kind;
    input.Enqueue(engine::InputEvent::Finger(Kind::FingerDown, 7, {960, 700}));
    Step();
    for (int i = 1; i <= 5; ++i) {
        const Vec2 p{960.0f, 700.0f - 80.0f * static_cast<float>(i)};
        input.Enqueue(engine::InputEvent::Finger(Kind::FingerMove, 7, p));
        Step();
    }
    // Held from the first move, past the threshold: 320 pixels up since.
    EXPECT_NEAR(Y(), 320.0f, 0.5f);
    EXPECT_TRUE(scroll->Dragging());
    input.Enqueue(engine::InputEvent::Finger(Kind::FingerUp, 7, {960, 300}));
    Step();
    EXPECT_FALSE(scroll->Dragging());
}

// Moves the content's pivot mid-drag without moving it on screen, as a
// view that zooms around the pointer does.
class PivotMovingScroll final : public ScrollRect {
public:
    void MovePivot(Vec2 pivot) {
        engine::ui::RectTransform* c = Content();
        const Vec2 before = c->AnchoredPosition();
        const Vec2 shift = Vec2::Scale(pivot - c->Pivot(), c->Size());
        c->SetPivot(pivot);
        c->SetAnchoredPosition(before + shift);
        ContentShifted(shift);
    }
};

TEST_F(Scrolling, PivotMovedMidDragKeepsTheContentUnderTheFinger) {
    scroll->SetEnabled(false);
    auto* moving = scroll->GetEntity().AddComponent<PivotMovingScroll>();
    moving->SetHorizontal(false);
    moving->SetContent(content);
    const float top = content->WorldRect().YMax();
    Press({960, 700});
    Move({960, 650});
    Move({960, 600});
    moving->MovePivot({0.5f, 0.5f});
    EXPECT_NEAR(content->WorldRect().YMax() - top, 50.0f, 0.01f);
    Move({960, 500});
    // 150 pixels up since the drag took hold at the first move.
    EXPECT_NEAR(content->WorldRect().YMax() - top, 150.0f, 0.01f);
    Release({960, 500});
}

// A subclass takes over content moves, as the map's zooming view does.
class RecordingScroll final : public ScrollRect {
public:
    int moves = 0;

protected:
    void SetContentAnchoredPosition(Vec2 position) override {
        ++moves;
        ScrollRect::SetContentAnchoredPosition(position);
    }
};

TEST_F(Scrolling, DragsGoThroughTheOverridableSetter) {
    scroll->SetEnabled(false);
    auto* recording = scroll->GetEntity().AddComponent<RecordingScroll>();
    recording->SetHorizontal(false);
    recording->SetContent(content);
    Drag({960, 700}, {960, 500});
    EXPECT_GT(recording->moves, 0);
    EXPECT_GT(Y(), 100.0f);
}

}  // namespace
