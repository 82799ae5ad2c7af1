// A world with the Input service and the UI installed, a 1920 × 1080
// screen and one overlay canvas, plus helpers to make rectangles and to
// press, move and release the mouse as a player would. Shared by the UI tests.
#pragma once

#include "platform/input/input.h"
#include "platform/runtime/entity.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace ui_testing {

class UiFixture : public ::testing::Test, public testing_support::TestWorld {
protected:
    UiFixture()
        : input(engine::Input::Install(World())), ui(engine::ui::UiSystem::Install(World())) {
        input.SetScreenSize(1920, 1080);
        ui.SetScreenSize({1920.0f, 1080.0f});
        canvas = MakeCanvas("Canvas", 0);
    }

    engine::ui::Canvas* MakeCanvas(const char* name, int sortingOrder) {
        engine::Entity* e = World().CreateEntity(name);
        e->AddComponent<engine::ui::RectTransform>();
        auto* c = e->AddComponent<engine::ui::Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    // A rectangle anchored at one point of its parent (the centre by default).
    engine::ui::RectTransform* MakeRect(engine::Entity* parent, const char* name,
                                        engine::Vec2 position, engine::Vec2 size,
                                        engine::Vec2 anchor = {0.5f, 0.5f}) {
        engine::Entity* e = World().CreateEntity(name, parent);
        auto* rt = e->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    engine::ui::Image* MakeImage(engine::Entity* parent, const char* name, engine::Vec2 position,
                                 engine::Vec2 size) {
        return MakeRect(parent, name, position, size)
            ->GetEntity()
            .AddComponent<engine::ui::Image>();
    }
    engine::Entity* Root() { return &canvas->GetEntity(); }

    // Screen points: top-left origin, as the Input service reports them.
    void Move(engine::Vec2 p) {
        input.Enqueue(engine::InputEvent::MouseMove(p));
        Step();
    }
    void Press(engine::Vec2 p) {
        input.Enqueue(engine::InputEvent::MouseDown(p));
        Step();
    }
    void Release(engine::Vec2 p) {
        input.Enqueue(engine::InputEvent::MouseUp(p));
        Step();
    }
    void Tap(engine::Vec2 p) {
        Press(p);
        Release(p);
    }
    // Press at from, move in steps to to, release there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 6) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            Move(engine::Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        }
        Release(to);
    }

    engine::ui::EventSystem& Events() { return *World().GetService<engine::ui::EventSystem>(); }

    engine::Input& input;
    engine::ui::UiSystem& ui;
    engine::ui::Canvas* canvas = nullptr;
};

}  // namespace ui_testing
