// Tweened effects: their time bases at time scale 0, restarts from rest,
// resets on deactivation, the clouds' shortened first pass, press feedback,
// floating text and frame animation.
#include "presentation/ui_effects.h"
#include "presentation/sprite_animation_ui.h"

#include "platform/runtime/entity.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sprite.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::ui::RectTransform;

// Fixture for the effect tests and the base of the other two fixtures here. The world is a base
// class, and gtest builds a new fixture object for each test, so entities, time scale and clock
// readings don't carry over from one test to the next.
class UiEffectsTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    // An interface element (a RectTransform) with the effect, configured
    // while inactive and then shown, as a screen would.
    template <typename T>
    T* Make(const std::function<void(T&)>& configure) {
        // The entity is switched off before the effect is added and on again after configure has
        // run. An effect that starts on activation therefore reads the configured fields, not its
        // defaults. Adding the effect to an active entity would lose that order.
        engine::Entity* e = World().CreateEntity("Element");
        e->SetActive(false);
        e->AddComponent<RectTransform>();
        T* effect = e->AddComponent<T>();
        configure(*effect);
        e->SetActive(true);
        return effect;
    }
    // Reads x alone as the measure of the scale; y and z go unchecked in the tests that use it.
    static float Scale(const engine::Component& c) { return c.GetTransform().LocalScale().x; }
    // Degrees about z. The rotation test expects negative values such as -90, so the angle must
    // come back signed and not wrapped to 0 to 360.
    static float Angle(const engine::Component& c) { return c.GetTransform().LocalEulerAngles().z; }
    // The RectTransform is dereferenced unchecked, so call this just for elements that have one;
    // the test of an element without a rectangle reads the transform instead.
    static engine::Vec2 Pos(const engine::Component& c) {
        return c.GetComponent<RectTransform>()->AnchoredPosition();
    }
};

// Both effects keep going and share one world whose game clock is stopped, so the difference
// between them comes from their time base alone. The jump's y must still be 0 after 2.45 s.
TEST_F(UiEffectsTest, InAPausedBattleThePulseGoesOnAndTheJumpStandsStill) {
    World().GetTime().SetTimeScale(0.0f);
    auto* pulse = Make<PulseEffectUI>([](PulseEffectUI& p) {
        p.NewSize = 1.5f;
        p.Duration = 1.0f;
        p.KeepGoing = true;
    });
    auto* jump = Make<JumpEffectUI>([](JumpEffectUI& j) {
        j._endPosY = 50.0f;
        j.KeepGoing = true;
    });
    RunSeconds(0.25);
    EXPECT_GT(Scale(*pulse), 1.1f);
    EXPECT_FLOAT_EQ(Pos(*jump).y, 0.0f);
    RunSeconds(2.0);  // two whole pulses later it still pulses
    // The two samples fall 2.25 s and 2.45 s after the start. With a 1 s pulse those are 0.25 and
    // 0.45 into a pulse, both on the way up, so the sizes must differ. Samples mirrored about the
    // peak, such as 0.4 and 0.6, could read the same and fail a pulse that works.
    const float before = Scale(*pulse);
    RunSeconds(0.2);
    EXPECT_NE(Scale(*pulse), before);
    EXPECT_FLOAT_EQ(Pos(*jump).y, 0.0f);
}

// Every effect at time scale 0: the real-time ones animate, the game-time
// ones keep their first value.
struct TimeBaseCase {
    // Becomes the suffix of the generated test name, so it must be unique among the cases and hold
    // just letters, digits or underscores.
    const char* name;
    // Picks the assertion: true demands that the value has changed, false that it has not.
    bool realTime;
    // Builds the effect on a fresh element and starts it.
    std::function<engine::Component*(UiEffectsTest&, engine::World&)> make;
    // The animated value.
    std::function<float(const engine::Component&)> read;
};

// Runs one test body over a table of effects. The table's lambdas stand outside the class and
// cannot reach the protected Make, so a public static Build repeats its steps on a world handed
// in.
class EffectTimeBase : public UiEffectsTest, public ::testing::WithParamInterface<TimeBaseCase> {
public:
    template <typename T>
    static T* Build(engine::World& world, const std::function<void(T&)>& configure) {
        engine::Entity* e = world.CreateEntity("Element");
        e->SetActive(false);
        e->AddComponent<RectTransform>();
        // Decided at compile time: floating text fades a Text, so its element gets one before the
        // effect is added. The other effects get none.
        if constexpr (std::is_same_v<T, TextMoveFadeEffectUI>) {
            e->AddComponent<engine::ui::Text>();
        }
        T* effect = e->AddComponent<T>();
        configure(*effect);
        e->SetActive(true);
        return effect;
    }
};

// X and Y are free functions so that the table below can pass them directly as read; the fixture's
// Pos is protected.
float X(const engine::Component& c) {
    return c.GetComponent<RectTransform>()->AnchoredPosition().x;
}
float Y(const engine::Component& c) {
    return c.GetComponent<RectTransform>()->AnchoredPosition().y;
}

// The clock is stopped before the effect is built, so no game time reaches it at all. The first
// reading waits for one Step, so that a value set on the first frame counts as the starting one
// and not as movement.
TEST_P(EffectTimeBase, AtTimeScaleZeroOnlyRealTimeEffectsMove) {
    World().GetTime().SetTimeScale(0.0f);
    engine::Component* effect = GetParam().make(*this, World());
    Step();
    const float first = GetParam().read(*effect);
    RunSeconds(0.3);
    if (GetParam().realTime) {
        // The absolute difference is needed because the change can be negative: a rotation of -180
        // degrees a second has gone about -54 degrees after 0.3 s.
        EXPECT_GT(std::abs(GetParam().read(*effect) - first), 0.01f);
    } else {
        EXPECT_FLOAT_EQ(GetParam().read(*effect), first);
    }
}

// Five real-time effects, then three on game time. A new effect needs its expected time base, a
// make that really starts it and a read of a value that it animates. A game-time case whose effect
// was never started would pass without proving anything.
INSTANTIATE_TEST_SUITE_P(
    UiEffects, EffectTimeBase,
    ::testing::Values(TimeBaseCase{"Pulse", true,
                                   [](UiEffectsTest&, engine::World& w) -> engine::Component* {
                                       return EffectTimeBase::Build<PulseEffectUI>(
                                           w, [](PulseEffectUI& p) {
                                               p.NewSize = 2.0f;
                                               p.Duration = 1.0f;
                                               // Starts the pulse on activation, so this case needs
                                               // no call after Build.
                                               p.PulseOnceOnEnable = true;
                                           });
                                   },
                                   [](const engine::Component& c) {
                                       return c.GetTransform().LocalScale().x;
                                   }},
                      TimeBaseCase{"Move", true,
                                   [](UiEffectsTest&, engine::World& w) -> engine::Component* {
                                       auto* m = EffectTimeBase::Build<MoveEffectUI>(
                                           w, [](MoveEffectUI& m) {
                                               m._endPos = {100.0f, 0.0f};
                                               m.DurationToEnd = 1.0f;
                                           });
                                       // Without KeepGoing the move waits for a call, so it is
                                       // started by hand once Build has activated the element.
                                       m->MoveOnce();
                                       return m;
                                   },
                                   X},
                      TimeBaseCase{"Rotate", true,
                                   [](UiEffectsTest&, engine::World& w) -> engine::Component* {
                                       return EffectTimeBase::Build<RotateEffectUI>(
                                           w, [](RotateEffectUI& r) { r.Duration = 1.0f; });
                                   },
                                   [](const engine::Component& c) {
                                       return c.GetTransform().LocalEulerAngles().z;
                                   }},
                      TimeBaseCase{"Shine", true,
                                   [](UiEffectsTest&, engine::World& w) -> engine::Component* {
                                       return EffectTimeBase::Build<ShineEffectUI>(
                                           w, [](ShineEffectUI& s) {
                                               s._endPosX = 100.0f;
                                               s.Duration = 1.0f;
                                               // Starts the sweep on activation; the shine test
                                               // further down leaves this off and calls ShineOnce
                                               // instead.
                                               s.KeepGoing = true;
                                           });
                                   },
                                   X},
                      TimeBaseCase{"Sparkle", true,
                                   [](UiEffectsTest&, engine::World& w) -> engine::Component* {
                                       return EffectTimeBase::Build<SparkleEffectUI>(
                                           w, [](SparkleEffectUI& s) { s.Duration = 1.0f; });
                                   },
                                   [](const engine::Component& c) {
                                       return c.GetTransform().LocalScale().x;
                                   }},
                      TimeBaseCase{"Jump", false,
                                   [](UiEffectsTest&, engine::World& w) -> engine::Component* {
                                       auto* j = EffectTimeBase::Build<JumpEffectUI>(
                                           w, [](JumpEffectUI& j) { j._endPosY = 50.0f; });
                                       // The jump is started explicitly, so its unchanged y shows
                                       // a stopped clock and not an effect that was left idle.
                                       j->JumpOnce();
                                       return j;
                                   },
                                   Y},
                      TimeBaseCase{"FloatingText", false,
                                   [](UiEffectsTest&, engine::World& w) -> engine::Component* {
                                       auto* t = EffectTimeBase::Build<TextMoveFadeEffectUI>(
                                           w, [](TextMoveFadeEffectUI& t) { t.endPosY = 80.0f; });
                                       t->MoveFadeEffect();
                                       return t;
                                   },
                                   Y},
                      TimeBaseCase{"InterfaceCloud", false,
                                   [](UiEffectsTest&, engine::World& w) -> engine::Component* {
                                       return EffectTimeBase::Build<CloudMoveEffectUI>(
                                           w, [](CloudMoveEffectUI& c) {
                                               c.startPosX = -100.0f;
                                               c.endPosX = 100.0f;
                                               c.Duration = 2.0f;
                                           });
                                   },
                                   X}),
    [](const auto& info) { return std::string(info.param.name); });

// The second PulseOnce comes at 0.4 s, with the element already past 1.5. The size must be back at
// 1 at once, before any Step. A restart from the current size would take the enlarged value as its
// base and grow from there. At 1.4 s after the restart the 1 s pulse is over and the size is the
// default again.
TEST_F(UiEffectsTest, PulsingAgainRestartsFromTheDefaultSize) {
    auto* pulse = Make<PulseEffectUI>([](PulseEffectUI& p) {
        p.NewSize = 2.0f;
        p.Duration = 1.0f;
    });
    pulse->PulseOnce();
    RunSeconds(0.4);
    ASSERT_GT(Scale(*pulse), 1.5f);
    pulse->PulseOnce();
    EXPECT_FLOAT_EQ(Scale(*pulse), 1.0f);
    RunSeconds(0.4);
    EXPECT_LT(Scale(*pulse), 2.0f);  // one pulse, never two stacked
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Scale(*pulse), 1.0f);
}

// The reset happens inside SetActive(false): x is read as 10 with no Step in between. KeepGoing
// then starts the move again on activation, and after one Step it may have covered less than 5 of
// its 100 units. Continuing from the halfway point would read above 40.
TEST_F(UiEffectsTest, DeactivatingAMoveMidwayPutsItBackAtItsStart) {
    auto* move = Make<MoveEffectUI>([](MoveEffectUI& m) {
        m._startPos = {10.0f, 20.0f};
        m._endPos = {110.0f, 20.0f};
        m.DurationToEnd = 1.0f;
        m.KeepGoing = true;
    });
    RunSeconds(0.5);
    ASSERT_GT(Pos(*move).x, 40.0f);
    move->GetEntity().SetActive(false);
    EXPECT_FLOAT_EQ(Pos(*move).x, 10.0f);
    move->GetEntity().SetActive(true);
    Step();
    EXPECT_LT(Pos(*move).x, 15.0f);  // starts again from rest
}

// The counterpart of the looping move above: without KeepGoing, activation alone must not start
// anything. After half a second of being active again y is still -30, where a resumed or restarted
// move would have left it.
TEST_F(UiEffectsTest, DeactivatingAOneShotMoveMidwayResetsAndItStaysThere) {
    auto* move = Make<MoveEffectUI>([](MoveEffectUI& m) {
        m._startPos = {0.0f, -30.0f};
        m._endPos = {0.0f, 70.0f};
        m.DurationToEnd = 1.0f;
    });
    move->MoveOnce();
    RunSeconds(0.5);
    ASSERT_GT(Pos(*move).y, 0.0f);
    move->GetEntity().SetActive(false);
    EXPECT_FLOAT_EQ(Pos(*move).y, -30.0f);
    move->GetEntity().SetActive(true);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Pos(*move).y, -30.0f);  // the killed move does not come back
}

// The panel is 400 wide, so its left edge lies at -200 from its centre. An anchored x of 150 from
// there gives a local x of -200 + 150 = -50. An effect that wrote the local position itself would
// leave 150 there, and the two checks together tell these apart.
TEST_F(UiEffectsTest, MovesPlaceTheAnchoredPositionAndLeaveTheTransformToTheRectangle) {
    engine::Entity* parent = World().CreateEntity("Panel");
    parent->AddComponent<RectTransform>()->SetSizeDelta({400.0f, 400.0f});
    engine::Entity* e = World().CreateEntity("Badge", parent);
    e->SetActive(false);
    auto* rect = e->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});  // bottom-left corner of the panel
    auto* move = e->AddComponent<MoveEffectUI>();
    move->_startPos = {50.0f, 50.0f};
    move->_endPos = {150.0f, 50.0f};
    move->DurationToEnd = 1.0f;
    e->SetActive(true);
    move->MoveToEnd();
    RunSeconds(1.1);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 150.0f);
    // The panel's corner is at -200: the anchors, not the effect, place the entity.
    EXPECT_FLOAT_EQ(e->GetTransform().LocalPosition().x, -50.0f);
}

// JumpOnce on an entity without a RectTransform must neither fail nor fall back to moving the
// transform: y stays 4 although the jump's end is set to 50.
TEST_F(UiEffectsTest, AnElementWithoutARectangleIsLeftAlone) {
    engine::Entity* e = World().CreateEntity("Plain");
    e->GetTransform().SetLocalPosition({3.0f, 4.0f, 0.0f});
    auto* jump = e->AddComponent<JumpEffectUI>();
    jump->_endPosY = 50.0f;
    jump->JumpOnce();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(e->GetTransform().LocalPosition().y, 4.0f);
}

// A loop goes from 0 to -180 degrees in Duration, so 0.5 s reads -90. At 1.25 s the second loop is
// a quarter done and reads -45; a turn that kept adding up would stand at -225. The tolerance of 3
// degrees is a sixtieth of a second at this speed.
TEST_F(UiEffectsTest, RotationTurnsHalfAWayClockwiseEachLoopAndRestsAtZero) {
    auto* rotate = Make<RotateEffectUI>([](RotateEffectUI& r) { r.Duration = 1.0f; });
    RunSeconds(0.5);
    EXPECT_NEAR(Angle(*rotate), -90.0f, 3.0f);
    RunSeconds(0.75);  // the second loop starts again from 0°
    EXPECT_NEAR(Angle(*rotate), -45.0f, 3.0f);
    rotate->GetEntity().SetActive(false);
    EXPECT_FLOAT_EQ(Angle(*rotate), 0.0f);
}

// The samples fall at 0.4 s, 1.0 s and 1.6 s. The sweep runs from 0.5 s to 1.5 s, so they land in
// the delay, at the middle of -200 to 200, and after the end, when x has to be back at -200 and
// not resting at 200.
TEST_F(UiEffectsTest, AShineSweepsOnceAndGoesBackToItsStart) {
    auto* shine = Make<ShineEffectUI>([](ShineEffectUI& s) {
        s._startPosX = -200.0f;
        s._endPosX = 200.0f;
        s.Duration = 1.0f;
        s.StartDelay = 0.5f;
    });
    shine->ShineOnce();
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(Pos(*shine).x, -200.0f);  // still waiting
    RunSeconds(0.6);
    EXPECT_NEAR(Pos(*shine).x, 0.0f, 10.0f);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Pos(*shine).x, -200.0f);
}

// One cycle is 1 s of twinkle plus 0.5 s of interval, after a single start delay of 0.2 s. The
// peak is due at 0.7 s, the end at 1.2 s, the next start at 1.7 s and the next peak at 2.2 s. The
// readings at 0.7, 1.25 and 2.2 s follow from that.
TEST_F(UiEffectsTest, ASparkleGrowsToItsPeakAndVanishesWhileItSpins) {
    auto* sparkle = Make<SparkleEffectUI>([](SparkleEffectUI& s) {
        s.Duration = 1.0f;
        s.StartDelay = 0.2f;
        s.Delay = 0.5f;
    });
    // Read straight after activation, within the start delay: the sparkle must already be
    // invisible while it waits.
    EXPECT_FLOAT_EQ(Scale(*sparkle), 0.0f);
    RunSeconds(0.2 + 0.5);
    EXPECT_NEAR(Scale(*sparkle), SparkleEffectUI::kPeakSize, 0.03f);
    EXPECT_GT(Angle(*sparkle), 140.0f);
    RunSeconds(0.55);  // in the interval: gone, and the turn complete
    EXPECT_FLOAT_EQ(Scale(*sparkle), 0.0f);
    // The angle keeps its final value during the interval; it is not put back to 0 when the
    // twinkle ends.
    EXPECT_FLOAT_EQ(Angle(*sparkle), SparkleEffectUI::kTurnDegrees);
    RunSeconds(0.45 + 0.5);  // the next twinkle
    EXPECT_NEAR(Scale(*sparkle), SparkleEffectUI::kPeakSize, 0.03f);
}

TEST_F(UiEffectsTest, FloatingTextRisesFadesAndHidesOrDestroysItself) {
    for (const bool destroy : {false, true}) {
        engine::Entity* e = World().CreateEntity("Plus");
        e->AddComponent<RectTransform>();
        auto* text = e->AddComponent<engine::ui::Text>();
        text->SetColor(engine::Color{0.2f, 0.8f, 0.2f, 0.0f});
        auto* floating = e->AddComponent<TextMoveFadeEffectUI>();
        floating->StartPosY = 10.0f;
        floating->endPosY = 110.0f;
        floating->Duration = 1.0f;
        floating->DestroyOnFinish = destroy;
        // Hidden on purpose: MoveFadeEffect has to activate the element itself, and raise the
        // opacity from the 0 set above to 1, before the text can be seen.
        e->SetActive(false);
        floating->MoveFadeEffect();
        ASSERT_TRUE(e->ActiveSelf());
        EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);
        EXPECT_FLOAT_EQ(text->GetColor().g, 0.8f);  // only the opacity changes
        RunSeconds(0.5);
        // Halfway through, y is 10 + 0.5 × 100 = 60 and the opacity 0.5.
        EXPECT_NEAR(Pos(*floating).y, 60.0f, 3.0f);
        EXPECT_NEAR(text->GetColor().a, 0.5f, 0.03f);
        // Taken while the entity still exists, because the raw pointer may dangle once the effect
        // has finished. The reference turns false when the entity is destroyed, so it is tested
        // before e is used again.
        engine::Ref<engine::Entity> ref(e);
        RunSeconds(0.6);
        if (destroy) {
            EXPECT_FALSE(ref);
        } else {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(e->ActiveSelf());
        }
    }
}

// The cloud rests at 300, half of endPosX, and the first pass is expected to take 2 of the 4
// seconds. The second activation repeats the checks, so the shortened time has to be worked out
// afresh from the restored resting place.
TEST_F(UiEffectsTest, AnInterfaceCloudHalfwayTakesHalfItsDurationForTheFirstPass) {
    engine::Entity* e = World().CreateEntity("Cloud");
    e->SetActive(false);
    e->AddComponent<RectTransform>()->SetAnchoredPosition({300.0f, 40.0f});
    auto* cloud = e->AddComponent<CloudMoveEffectUI>();
    cloud->startPosX = -600.0f;
    cloud->endPosX = 600.0f;
    cloud->Duration = 4.0f;
    for (int activation = 0; activation < 2; ++activation) {
        e->SetActive(true);
        EXPECT_FLOAT_EQ(cloud->ActualDuration, 2.0f);
        // At 2.05 s the full-length loop is 0.05 s old: -600 + 1200 × 0.05 / 4 = -585. Two seconds
        // later it stands at about 15, within the 30 allowed around the middle.
        RunSeconds(2.05);
        EXPECT_LT(Pos(*cloud).x, -550.0f);
        RunSeconds(2.0);
        EXPECT_NEAR(Pos(*cloud).x, 0.0f, 30.0f);
        EXPECT_FLOAT_EQ(Pos(*cloud).y, 40.0f);
        e->SetActive(false);
        EXPECT_FLOAT_EQ(Pos(*cloud).x, 300.0f);
    }
}

// The same course for the variant that moves an entity's world position and needs no
// RectTransform. At 2.05 s x is about -9.75, and at 4.05 s about 0.25. Deactivation restores the 5
// it was placed at, which the second activation depends on.
TEST_F(UiEffectsTest, ACloudHalfwayTakesHalfItsDurationForTheFirstPassOnly) {
    engine::Entity* e = World().CreateEntity("Cloud");
    e->SetActive(false);
    e->GetTransform().SetPosition({5.0f, 3.0f, 0.0f});
    auto* cloud = e->AddComponent<CloudMoveEffect>();
    cloud->startPosX = -10.0f;
    cloud->endPosX = 10.0f;
    cloud->Duration = 4.0f;
    for (int activation = 0; activation < 2; ++activation) {
        e->SetActive(true);
        EXPECT_FLOAT_EQ(cloud->ActualDuration, 2.0f);
        RunSeconds(2.05);  // first pass done: back at the start, looping
        EXPECT_LT(e->GetTransform().Position().x, -9.0f);
        RunSeconds(2.0);  // half a loop of the configured 4 s
        EXPECT_NEAR(e->GetTransform().Position().x, 0.0f, 0.5f);
        e->SetActive(false);
        EXPECT_FLOAT_EQ(e->GetTransform().Position().x, 5.0f);
    }
}

// The handlers are called directly, without a pointer going through the interface. Leaving the
// button must undo the press just as a release would, or a finger sliding off would leave it
// shrunk. Once the button is not interactable, a press must leave the size at 1.
TEST_F(UiEffectsTest, PressFeedbackFollowsThePointerOnlyWhileTheButtonIsInteractable) {
    engine::Entity* e = World().CreateEntity("Play");
    e->SetActive(false);
    e->AddComponent<RectTransform>();
    auto* button = e->AddComponent<engine::ui::Button>();
    auto* press = e->AddComponent<ButtonClickEffectUI>();
    press->NewSize = 0.8f;
    press->Duration = 0.2f;
    e->SetActive(true);
    engine::ui::PointerEventData data;

    press->OnPointerDown(data);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(*press), 0.8f);
    press->OnPointerExit(data);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(*press), 1.0f);

    button->SetInteractable(false);
    press->OnPointerDown(data);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(Scale(*press), 1.0f);
}

// A world of distinct sprites the animation can show; only their addresses matter.
class SpriteAnimationTest : public UiEffectsTest {
protected:
    // The vector gets its full size here and must not grow later: the animation holds pointers to
    // its elements, and a reallocation would leave them dangling.
    SpriteAnimationTest() : sprites(10) {
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            sprites[i].name = "frame" + std::to_string(i);
        }
    }
    // Builds the animated element and records its image and finish times in the fixture. Those
    // members serve one animation at a time, so a second call in the same test would redirect
    // Watch to the new image.
    SpriteAnimationUI* MakeAnimation(int start, bool loop) {
        engine::Entity* e = World().CreateEntity("Coin");
        e->SetActive(false);
        e->AddComponent<RectTransform>();
        image = e->AddComponent<engine::ui::Image>();
        auto* anim = e->AddComponent<SpriteAnimationUI>();
        for (const auto& s : sprites) {
            anim->Sprites.push_back(&s);
        }
        // One second over ten sprites makes 0.1 s a frame, the figure behind the times expected
        // below.
        anim->AnimationLength = 1.0f;
        anim->StartSpriteIndex = start;
        anim->_loop = loop;
        // Subscribed before activation, so that a run finishing at once would be recorded too. The
        // subscription is kept in the fixture to last for the whole test.
        finished = anim->OnAnimationFinished.Subscribe(
            [this] { finishedAt.push_back(World().GetTime().RealtimeSinceStartup()); });
        e->SetActive(true);
        return anim;
    }
    // The frames shown, one entry per change, while running seconds.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> shown;
        // The end is set on the real-time clock, so the loop also finishes when the time scale is
        // 0.
        const double end = World().GetTime().RealtimeSinceStartup() + seconds;
        while (World().GetTime().RealtimeSinceStartup() < end) {
            // The image is read before the Step, so the frame shown on activation is the first
            // entry. An image without a sprite is recorded as an empty name.
            const std::string name = image->Sprite() != nullptr ? image->Sprite()->name : "";
            if (shown.empty() || shown.back() != name) {
                shown.push_back(name);
            }
            Step();
        }
        return shown;
    }

    std::vector<engine::ui::UiSprite> sprites;
    engine::ui::Image* image = nullptr;
    engine::Subscription finished;
    std::vector<double> finishedAt;
};

// Starting at index 5 leaves five frames of 0.1 s, so the run finishes after 0.5 s. Stretching
// them over the whole AnimationLength would give 1 s. The watch goes on for another half second to
// show that the last frame stays and the finish is reported once.
TEST_F(SpriteAnimationTest, FromALaterStartIndexFramesKeepTheirLengthAndTheRunIsShorter) {
    World().GetTime().SetTimeScale(0.0f);  // real time: plays in a paused battle too
    const double started = World().GetTime().RealtimeSinceStartup();
    MakeAnimation(5, false);
    const auto shown = Watch(1.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"frame5", "frame6", "frame7", "frame8", "frame9"}));
    ASSERT_EQ(finishedAt.size(), 1u);
    EXPECT_NEAR(finishedAt[0] - started, 0.5, 1.5 * kFrame);
}

// A run from index 8 is two frames, 0.2 s. In 0.55 s the picture changes at 0.1, 0.2, 0.3, 0.4 and
// 0.5 s, which makes six entries. Runs end at 0.2 and 0.4 s, and each end is reported although the
// loop goes on; the third would come at 0.6 s.
TEST_F(SpriteAnimationTest, ALoopStartsEachRunAgainFromTheStartIndex) {
    const double started = World().GetTime().RealtimeSinceStartup();
    MakeAnimation(8, true);
    const auto shown = Watch(0.55);
    EXPECT_EQ(shown, (std::vector<std::string>{"frame8", "frame9", "frame8", "frame9", "frame8",
                                               "frame9"}));
    ASSERT_EQ(finishedAt.size(), 2u);
    EXPECT_NEAR(finishedAt[1] - started, 0.4, 1.5 * kFrame);
}

// With ten sprites the last index is 9, so a run from 10 has no frames and no length. Looping is
// the hard case: repeating an empty run within one update would never return. The image stays
// without a sprite and no finish is reported.
TEST_F(SpriteAnimationTest, AStartIndexPastTheLastSpriteShowsNothingAndNeverHangs) {
    MakeAnimation(10, true);
    EXPECT_EQ(Watch(0.3), (std::vector<std::string>{""}));
    EXPECT_TRUE(finishedAt.empty());
}

}  // namespace
