// Tweened effects: their time bases at time scale 0, restarts from rest,
// resets on deactivation, and the clouds' shortened first pass.
#include "presentation/ui_effects.h"

#include "platform/runtime/entity.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

class UiEffectsTest : public ::testing::Test, public testing_support::TestWorld {
protected:
    template <typename T>
    T* Make(const std::function<void(T&)>& configure) {
        engine::Entity* e = World().CreateEntity("Element");
        e->SetActive(false);
        T* effect = e->AddComponent<T>();
        configure(*effect);
        e->SetActive(true);
        return effect;
    }
    static float Scale(const engine::Component& c) { return c.GetTransform().LocalScale().x; }
    static engine::Vec3 Pos(const engine::Component& c) { return c.GetTransform().LocalPosition(); }
};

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
    const float before = Scale(*pulse);
    RunSeconds(0.2);
    EXPECT_NE(Scale(*pulse), before);
    EXPECT_FLOAT_EQ(Pos(*jump).y, 0.0f);
}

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

}  // namespace
