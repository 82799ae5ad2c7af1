// The cooldown overlay on its own: empty at the start of a battle, a fill
// that runs down on game time only, one finish per countdown, and a
// cooldown of no time.
#include "battle_ui/cooldown_effect_ui.h"

#include "platform/runtime/entity.h"
#include "platform/ui/image.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

class CooldownEffect : public ::testing::Test, public testing_support::TestWorld {
protected:
    // The overlay as a scene builds it: drawn full in the editor.
    CooldownEffectUI* Make(float cooldownTime) {
        engine::World::ConstructionScope scope(World());
        engine::Entity* e = World().CreateEntity("Button");
        auto* cooldown = e->AddComponent<CooldownEffectUI>();
        cooldown->_cooldownTime = cooldownTime;
        auto* overlay = World().CreateEntity("Overlay", e)->AddComponent<engine::ui::Image>();
        overlay->SetType(engine::ui::Image::Type::Filled);
        cooldown->_imageCooldownEffect = overlay;
        listening.Add(cooldown->OnCooldownFinished.Subscribe([this] { ++finished; }));
        return cooldown;
    }

    int finished = 0;
    engine::SubscriptionSet listening;
};

TEST_F(CooldownEffect, StandsStillInAPausedBattleAndRunsOutOnceOnGameTime) {
    CooldownEffectUI* cooldown = Make(2.0f);
    Step();
    EXPECT_FLOAT_EQ(cooldown->ImageCooldownEffect()->FillAmount(), 0.0f) << "empty at the start";

    cooldown->StartCountdown();
    EXPECT_TRUE(cooldown->InCooldown());
    EXPECT_FLOAT_EQ(cooldown->ImageCooldownEffect()->FillAmount(), 1.0f);
    World().GetTime().SetTimeScale(0.0f);
    RunSeconds(3.0);
    EXPECT_FLOAT_EQ(cooldown->ImageCooldownEffect()->FillAmount(), 1.0f);
    EXPECT_TRUE(cooldown->InCooldown());

    World().GetTime().SetTimeScale(1.0f);
    RunSeconds(1.0);
    EXPECT_NEAR(cooldown->ImageCooldownEffect()->FillAmount(), 0.5f, 0.01f);
    EXPECT_EQ(finished, 0);
    RunSeconds(1.1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cooldown->InCooldown());
    EXPECT_FLOAT_EQ(cooldown->ImageCooldownEffect()->FillAmount(), 0.0f);
    RunSeconds(2.5);
    EXPECT_EQ(finished, 1) << "one finish a countdown";
}

TEST_F(CooldownEffect, ACooldownOfNoTimeIsOverAtOnce) {
    CooldownEffectUI* cooldown = Make(0.0f);
    Step();
    cooldown->StartCountdown();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(cooldown->InCooldown());
    EXPECT_FLOAT_EQ(cooldown->ImageCooldownEffect()->FillAmount(), 0.0f);
}

}  // namespace
