// The special attacks and the level-start boost in a battle as the scene
// wires it: what spending takes and saves, the charge's unit pool per level
// type, the cannon's four shots at an empty field, the freeze's restart,
// the boost's effect on unit cooldowns, and placing an item.
#include "battle/bomb.h"
#include "battle/health.h"
#include "battle/mortar.h"
#include "battle/unit_base_manager.h"
#include "battle/unit_cooldowns.h"
#include "core/arena_data.h"
#include "core/arena_level_data.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "core/unit_data.h"
#include "level_fixture.h"

#include <set>

namespace battle_test {
namespace {

using Attack = SpecialAttackData::SpecialAttack;

// Plays special attacks, the boost and item placing against a level set up in a fixed order:
// select the level, Build, then LayOutLanes, with changes to decks and unit ownership made before
// Build. Owned sets the stock that ConsumeSpecialAttack spends, while Charge and Freeze are called
// directly where stock is not the point. Outcomes are read from the catalogue entries, the level's
// counters, the recording saver and audio, and the components found in the world.
class SpecialAttacks : public LevelFixture {
protected:
    SpecialAttackData& Owned(Attack attack, int quantity) {
        // The enum's value is the index, so the catalogue must list the attacks in the enum's
        // order. The entry is returned by reference, so a test sees the stock fall on the same
        // object the level spends from.
        SpecialAttackData& data = *game->SpecialAttacks[static_cast<std::size_t>(attack)];
        data.QuantityOwned = quantity;
        return data;
    }
    std::vector<UnitBaseManager*> PlayerUnitsOnField() {
        std::vector<UnitBaseManager*> found;
        for (UnitBaseManager* u : World().FindAll<UnitBaseManager>()) {
            if (u->IsPlayer()) {
                found.push_back(u);
            }
        }
        return found;
    }
    // Where the cannon shots now on the field landed.
    std::vector<engine::Vec2> CannonShots() {
        std::vector<engine::Vec2> shots;
        for (const Mortar* m : World().FindAll<Mortar>()) {
            const engine::Vec3 p = m->GetTransform().Position();
            shots.push_back({p.x, p.y});
        }
        return shots;
    }
};

TEST_F(SpecialAttacks, SpendingTheLastOneLeavesNoneCountsItAndSaves) {
    SelectFactionLevel(0, 0);
    Build(false);
    LayOutLanes();
    SpecialAttackData& freeze = Owned(Attack::FreezeStrike, 1);
    // No frame is stepped before the checks, so the stock, the counter, the save and the sound
    // must all be settled when the call returns.
    level->ConsumeSpecialAttack(static_cast<int>(Attack::FreezeStrike));
    EXPECT_EQ(freeze.QuantityOwned, 0);
    EXPECT_EQ(level->SpecialAttacksUsed(), 1);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_EQ(audio.Count(BattleSound::SpecialAttackFreezeStrike), 1);

    // Nothing left: nothing happens, and the count stays at 0.
    level->ConsumeSpecialAttack(static_cast<int>(Attack::FreezeStrike));
    EXPECT_EQ(freeze.QuantityOwned, 0);
    EXPECT_EQ(level->SpecialAttacksUsed(), 1);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_EQ(audio.Count(BattleSound::SpecialAttackFreezeStrike), 1);
}

TEST_F(SpecialAttacks, ChargeInAnArenaDeckWithEmptySlotsSendsOneUnitALaneFromTheFilledSlots) {
    ArenaLevelData* arena = nullptr;
    // Finds the first arena level with at least three lanes. The null test in the condition lets
    // the first pass in, and the assertion inside ends the search when the levels run out.
    for (int i = 1; arena == nullptr || arena->Lanes() < 3; ++i) {
        arena = game->Arena->LevelAt(i);
        ASSERT_NE(arena, nullptr) << "no arena level with three lanes";
    }
    UnitData* a = Faction(0).Units()[0];
    UnitData* b = Faction(1).Units()[2];
    // Empty slots stand at both ends and between the two units, so a charge that picked slots
    // without skipping the empty ones would meet a null. The units come from different factions,
    // which shows that the deck is the pool and not one faction.
    arena->PlayerUnits = {nullptr, a, nullptr, b, nullptr};
    game->SelectArenaLevel(arena);
    Build(false);
    LayOutLanes();
    Owned(Attack::Charge, 1);
    level->ConsumeSpecialAttack(static_cast<int>(Attack::Charge));
    Step();

    const auto sent = PlayerUnitsOnField();
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(arena->Lanes()));
    std::set<int> lanes;
    for (const UnitBaseManager* u : sent) {
        EXPECT_TRUE(u->unitData == a || u->unitData == b);
        lanes.insert(u->LaneIndex);
    }
    // As many different lane indices as units, and as many units as lanes, leaves no lane doubled
    // or missed.
    EXPECT_EQ(lanes.size(), sent.size()) << "one unit in every lane";
    EXPECT_EQ(audio.Count(BattleSound::SpecialAttackCharge), 1);
}

TEST_F(SpecialAttacks, ChargeInAFactionLevelCanSendUnitsThePlayerDoesNotOwn) {
    SelectFactionLevel(0, 4);
    FactionData& faction = Faction(0);
    for (UnitData* u : faction.Units()) {
        u->Status = UnitData::UnitStatus::Locked;
    }
    // Unit 0 becomes the only owned one. Unit 3 is given a level but stays locked.
    faction.Units()[0]->Status = UnitData::UnitStatus::Owned;
    faction.Units()[3]->Level = 4;
    Build(false);
    LayOutLanes();
    std::set<const UnitData*> seen;
    for (int charge = 0; charge < 10; ++charge) {
        // Called directly, so no stock is needed. Ten charges give enough picks for several
        // different units to turn up.
        level->Charge();
    }
    Step();
    for (const UnitBaseManager* u : PlayerUnitsOnField()) {
        seen.insert(u->unitData);
    }
    const bool sentNotOwned = std::any_of(seen.begin(), seen.end(), [](const UnitData* u) {
        return u->Status != UnitData::UnitStatus::Owned;
    });
    EXPECT_TRUE(sentNotOwned);
    // With one unit owned, a pool limited to owned units could never show more than one kind here.
    EXPECT_GT(seen.size(), 2u);
}

TEST_F(SpecialAttacks, CannonWithNoEnemyFiresFourShotsInsideTheBand) {
    SelectFactionLevel(0, 0);
    Build(false);
    LayOutLanes();
    level->MortarStrike = Template("cannon_shot");
    ASSERT_NE(level->MortarStrike, nullptr);
    Owned(Attack::Cannon, 1);
    level->ConsumeSpecialAttack(static_cast<int>(Attack::Cannon));
    // The screen's top edge (screen y counts down from it).
    const float h = camera->ScreenToWorldPoint({1920.0f, 0.0f, 0.0f}).y;
    ASSERT_NEAR(h, 5.0f, 1e-3f);

    std::vector<engine::Vec2> landed;
    // A shot stays on the field for more than one frame, so its exact position serves as its
    // identity and it is counted on first sight only. Pairs are used because a std::set needs an
    // ordering.
    std::set<std::pair<float, float>> counted;
    // Five seconds of frames, enough for the first landing at 2 s and the three that follow.
    for (int frame = 0; frame < 5 * 60; ++frame) {
        Step();
        for (const engine::Vec2& p : CannonShots()) {
            if (counted.insert({p.x, p.y}).second) {
                landed.push_back(p);
                if (landed.size() == 1) {
                    // The attack is called before this test steps any frame, so the time since the
                    // level loaded stands for the time since the call.
                    EXPECT_NEAR(World().GetTime().TimeSinceLevelLoad(), 2.0, 0.05)
                        << "the first shot lands 2 s after the call";
                }
            }
        }
    }
    ASSERT_EQ(landed.size(), 4u);
    for (const engine::Vec2& p : landed) {
        EXPECT_GE(p.x, 1.0f - w);
        EXPECT_LE(p.x, w - 1.0f);
        // With h at 5 the band runs from -5 up to 1, which keeps the top 4 units of the screen
        // free of shots.
        EXPECT_GE(p.y, -h);
        EXPECT_LE(p.y, h - 4.0f);
    }
    EXPECT_EQ(audio.Count(BattleSound::SpecialAttackCannon), 1);
}

TEST_F(SpecialAttacks, FreezingTwiceWithinFiveSecondsRestartsTheFiveSeconds) {
    SelectFactionLevel(0, 0);
    Build(false);
    LayOutLanes();
    UnitBaseManager* enemy = Spawn(Faction(1).Units()[0]->Template(), false, {5.0f, 0.0f});
    Step();
    level->Freeze();
    EXPECT_EQ(enemy->currentState, UnitBaseManager::FreezeState());
    RunSeconds(3.0);
    // The second strike comes at 3 s. Were the first countdown still in force, the unit would thaw
    // at 5 s, well before the next check at 7.5 s.
    level->Freeze();
    RunSeconds(4.5);
    EXPECT_EQ(enemy->currentState, UnitBaseManager::FreezeState())
        << "7.5 s after the first strike, 4.5 s after the second";
    // Now 5.5 s after the second strike, so the restarted five seconds are over.
    RunSeconds(1.0);
    EXPECT_NE(enemy->currentState, UnitBaseManager::FreezeState());
}

TEST_F(SpecialAttacks, WithTheBoostAnOwnedUnitIsReadyInHalfItsCooldownUntilTheBoostEnds) {
    SelectFactionLevel(0, 0);
    UnitData* unit = Faction(0).Units()[0];
    unit->Status = UnitData::UnitStatus::Owned;
    Build(false);
    level->LevelStartBoostActivated = true;
    LayOutLanes();
    UnitCooldowns cooldowns;
    cooldowns.Setup(*level);
    const float full = unit->CooldownTime();
    // Keeps the 0.1 s margins below meaningful, as half the cooldown is then more than 0.5 s.
    ASSERT_GT(full, 1.0f);
    EXPECT_FLOAT_EQ(cooldowns.CooldownTime(0), full * 0.5f);
    EXPECT_FALSE(cooldowns.Usable(1)) << "a unit not owned has no cooldown";

    level->StartRoutine(level->LevelStartBoostCountdown());
    // The cooldowns are not driven by the world, so each frame is stepped and then ticked with
    // that frame's time. Rounding keeps a product such as 5.9999 from losing a frame.
    const auto run = [&](double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds * 60.0)); frames > 0; --frames) {
            Step();
            cooldowns.Tick(World().GetTime().DeltaTime());
        }
    };
    run(full * 0.5 - 0.1);
    EXPECT_FALSE(cooldowns.Ready(0));
    run(0.1);
    EXPECT_TRUE(cooldowns.Ready(0)) << "half the cooldown after the start";

    // The two runs before this add up to half the cooldown, so this one brings the total to 15.05
    // s, just past the boost's 15 s.
    run(15.0 - full * 0.5 + 0.05);
    EXPECT_FALSE(level->LevelStartBoostActivated);
    // Setup is not called again, so the cooldown time must follow the boost flag as it stands now.
    EXPECT_FLOAT_EQ(cooldowns.CooldownTime(0), full);
    cooldowns.StartAll();
    run(full - 0.1);
    EXPECT_FALSE(cooldowns.Ready(0));
    run(0.1);
    EXPECT_TRUE(cooldowns.Ready(0)) << "the whole cooldown once the boost is over";

    // A second countdown ends nothing more.
    level->StartRoutine(level->LevelStartBoostCountdown());
    // Long enough for another 15 s countdown to run out. The cooldown must stay at its full length
    // and not be changed a second time.
    run(16.0);
    EXPECT_FLOAT_EQ(cooldowns.CooldownTime(0), full);
}

TEST_F(SpecialAttacks, PlacingAnItemSpendsOneCountsItAndSavesAtOnce) {
    SelectFactionLevel(0, 0);
    Build(false);
    LayOutLanes();
    PlaceableItemData& bomb = *game->PlaceableItems[1];
    bomb.QuantityOwned = 2;
    level->SelectedPlaceableItem = &bomb;
    // The checks follow without a frame between, so the spending, the count, the save and the bomb
    // itself are all due by the time the call returns.
    level->SpawnPlaceableItemAt(0, -2.0f);
    EXPECT_EQ(bomb.QuantityOwned, 1);
    EXPECT_EQ(level->PlaceableItemsUsed(), 1);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_EQ(World().FindAll<Bomb>().size(), 1u);

    // None left: nothing lands, and the count stays at 0.
    bomb.QuantityOwned = 0;
    level->SpawnPlaceableItemAt(0, -1.0f);
    EXPECT_EQ(bomb.QuantityOwned, 0);
    EXPECT_EQ(level->PlaceableItemsUsed(), 1);
    EXPECT_EQ(saver.saves, 1);
    EXPECT_EQ(World().FindAll<Bomb>().size(), 1u);
}

}  // namespace
}  // namespace battle_test
