// The unit buttons: what each kind of slot shows and whether it ever sends,
// the level-start boost's halved cooldowns and their end, and a countdown
// under way when the boost ends.
#include "hud_fixture.h"

#include "core/creative_level_data.h"

#include <functional>
#include <ostream>

namespace battle_ui_test {
namespace {

class UnitSlot;

struct SlotCase {
    const char* name;
    // Chooses the level and puts the unit in the case's state before the
    // battle is built; null is an empty slot.
    std::function<UnitData*(UnitSlot&)> prepare;
    std::string levelText;
    bool unitShown;
    engine::Color buttonColor;
    engine::Color unitColor;
    // Starts the battle recovering, and sends once that has run out.
    bool usable;
    float cooldownTime;
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitSlot : public HudFixture, public ::testing::WithParamInterface<SlotCase> {
public:
    // For the cases' set-up.
    using HudFixture::game;
    using HudFixture::SelectFactionLevel;
    using HudFixture::UnitNamed;
};

TEST_P(UnitSlot, ShowsTheUnitAndSendsOnlyWhatThePlayerMaySend) {
    const SlotCase& c = GetParam();
    UnitData* unit = c.prepare(*this);
    Build(false);
    ButtonUnitUI* button = MakeUnitButton();
    LayOutLanes();
    button->Setup(unit, defaultSprite, selectedSprite);

    EXPECT_EQ(button->LevelText()->GetText(), c.levelText);
    EXPECT_EQ(button->_unitImage->Enabled(), c.unitShown);
    if (c.unitShown) {
        EXPECT_EQ(SpriteName(button->_unitImage.Get()), unit->UI().Icon());
    }
    EXPECT_EQ(Background(*button)->GetColor(), c.buttonColor);
    EXPECT_EQ(button->_unitImage->GetColor(), c.unitColor);
    EXPECT_EQ(SpriteName(Background(*button)), "ButtonDefault");
    EXPECT_FALSE(button->GetButton()->Interactable()) << "nothing sends at the very start";
    EXPECT_EQ(button->Cooldown()->InCooldown(), c.usable);
    if (c.usable) {
        EXPECT_FLOAT_EQ(button->Cooldown()->CooldownTime(), c.cooldownTime);
        EXPECT_EQ(button->Cooldown()->ImageCooldownEffect()->GetColor(), kDarkOverlay);
        EXPECT_FLOAT_EQ(button->Cooldown()->ImageCooldownEffect()->FillAmount(), 1.0f);
        EXPECT_FALSE(button->_levelStartBoostIcon->ActiveSelf());
    }

    RunSeconds(c.usable ? c.cooldownTime + 0.1 : 10.0);
    EXPECT_EQ(button->GetButton()->Interactable(), c.usable);
}

UnitData* FactionUnit(UnitSlot& f, const char* name, UnitData::UnitStatus status, int level) {
    f.SelectFactionLevel(0, 0);
    UnitData& unit = f.UnitNamed(name);
    unit.Status = status;
    unit.Level = level;
    return &unit;
}

INSTANTIATE_TEST_SUITE_P(
    Slots, UnitSlot,
    ::testing::Values(
        // An empty place in a creative deck.
        SlotCase{"EmptySlot",
                 [](UnitSlot& f) -> UnitData* {
                     f.game->SelectCreativeLevel();
                     f.game->CreativeLevel->ResetToDefault();
                     f.game->CreativeLevel->PlayerUnits = {nullptr};
                     return nullptr;
                 },
                 "", false, kUnusableButton, kWhite, false, 0.0f},
        // The unit's stars to unlock, then the star icon.
        SlotCase{"Locked",
                 [](UnitSlot& f) {
                     return FactionUnit(f, "HumanCrossbowman", UnitData::UnitStatus::Locked, 1);
                 },
                 "14<sprite name=\"starFilled\">", true, kUnusableButton, kUnusableUnit, false,
                 0.0f},
        SlotCase{"UnlockedNotOwned",
                 [](UnitSlot& f) {
                     return FactionUnit(f, "HumanArcher", UnitData::UnitStatus::Unlocked, 3);
                 },
                 "Lvl 3", true, kUnusableButton, kUnusableUnit, false, 0.0f},
        SlotCase{"OwnedBelowMaxLevel",
                 [](UnitSlot& f) {
                     return FactionUnit(f, "HumanArcher", UnitData::UnitStatus::Owned, 9);
                 },
                 "Lvl 9", true, kWhite, kWhite, true, 4.0f},
        SlotCase{"OwnedAtMaxLevel",
                 [](UnitSlot& f) {
                     return FactionUnit(f, "HumanSwordsman", UnitData::UnitStatus::Owned,
                                        UnitData::kDefaultMaxLevel);
                 },
                 "Max", true, kWhite, kWhite, true, 3.0f},
        // A creative deck sends whatever the player put in it, at the
        // creative cooldown factor.
        SlotCase{"CreativeLevel",
                 [](UnitSlot& f) {
                     f.game->SelectCreativeLevel();
                     f.game->CreativeLevel->ResetToDefault();
                     f.game->CreativeLevel->PlayerCreativeCooldownTimeMultiplier = 1.5f;
                     UnitData& unit = f.UnitNamed("OrcBerserker");
                     unit.Status = UnitData::UnitStatus::Locked;
                     unit.Level = 2;
                     f.game->CreativeLevel->PlayerUnits = {&unit};
                     return &unit;
                 },
                 "Lvl 2", true, kWhite, kWhite, true, 4.5f * 1.5f}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return info.param.name; });

// A battle with the level-start boost on and one owned unit whose whole
// cooldown is 6 s.
class BoostedBattle : public HudFixture {
protected:
    void SetUp() override {
        SelectFactionLevel(2, 0);
        unit = &UnitNamed("DwarfThunderer");
        ASSERT_FLOAT_EQ(unit->CooldownTime(), 6.0f);
        unit->Status = UnitData::UnitStatus::Owned;
        Build(false);
        level->LevelStartBoostActivated = true;
        button = MakeUnitButton();
        LayOutLanes();
        button->Setup(unit, defaultSprite, selectedSprite);
    }
    engine::ui::Image* Overlay() const { return button->Cooldown()->ImageCooldownEffect(); }
    void StartBoostCountdown() { level->StartRoutine(level->LevelStartBoostCountdown()); }

    UnitData* unit = nullptr;
    ButtonUnitUI* button = nullptr;
};

TEST_F(BoostedBattle, AnOwnedUnitShowsTheBoostAndIsReadyAfterHalfItsCooldown) {
    EXPECT_EQ(Overlay()->GetColor(), kBoostOverlay);
    EXPECT_TRUE(button->_levelStartBoostIcon->ActiveSelf());
    EXPECT_FLOAT_EQ(button->Cooldown()->CooldownTime(), 3.0f);
    RunSeconds(2.9);
    EXPECT_FALSE(button->GetButton()->Interactable());
    RunSeconds(0.2);
    EXPECT_TRUE(button->GetButton()->Interactable());
    RunSeconds(0.1);
    EXPECT_GT(Scale(*button->_pulseEffectCountdownFinished), 1.0f) << "ready: the button pulses";
}

TEST_F(BoostedBattle, OnceTheBoostIsOverTheNextCooldownTakesTheWholeTime) {
    StartBoostCountdown();
    RunSeconds(15.1);
    EXPECT_FALSE(level->LevelStartBoostActivated);
    EXPECT_EQ(Overlay()->GetColor(), kDarkOverlay);
    EXPECT_FALSE(button->_levelStartBoostIcon->ActiveSelf());
    EXPECT_FLOAT_EQ(button->Cooldown()->CooldownTime(), 6.0f);

    button->StartCountdown();
    RunSeconds(5.9);
    EXPECT_FALSE(button->GetButton()->Interactable());
    RunSeconds(0.2);
    EXPECT_TRUE(button->GetButton()->Interactable());
}

TEST_F(BoostedBattle, ACountdownUnderWayWhenTheBoostEndsGoesOnFromItsFillAtTheWholeRate) {
    StartBoostCountdown();
    RunSeconds(13.5);
    button->StartCountdown();
    // Half of the 3 s is run when the boost ends at 15 s; the other half
    // of the fill now takes half of 6 s, so the unit is ready at 18 s.
    RunSeconds(1.6);
    ASSERT_FALSE(level->LevelStartBoostActivated);
    EXPECT_NEAR(Overlay()->FillAmount(), 0.5f - 0.1f / 6.0f, 0.01f);
    RunSeconds(2.8);
    EXPECT_FALSE(button->GetButton()->Interactable());
    RunSeconds(0.2);
    EXPECT_TRUE(button->GetButton()->Interactable());
}

TEST_F(BoostedBattle, SendingAUnitShowsItUnselectedWhileItRecovers) {
    RunSeconds(3.1);
    button->ButtonClicked();
    ASSERT_TRUE(button->ShowsSelected());
    button->StartCountdown();
    EXPECT_FALSE(button->ShowsSelected());
    EXPECT_EQ(SpriteName(Background(*button)), "ButtonDefault");
    EXPECT_FALSE(button->GetButton()->Interactable());
}

}  // namespace
}  // namespace battle_ui_test
