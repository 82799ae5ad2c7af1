// The real battle scene run headless (camera, battlefield, level controller,
// win tracker, borders, enemy spawner, HUD and the bot, with the game's
// content, sounds and interface) holding the units of battle_bench.cpp,
// against the same floor for the same units. The borders are moved beyond
// the farthest unit, where the floor has its sensors, so the battle is not
// decided by the units standing off the screen.
// So that the scene holds as many living units as the floor, neither side
// has anything to send while every part of the scene keeps running: the
// player owns none of the level's units, items or special attacks (the bot
// still looks each frame for something ready, the HUD shows its buttons
// greyed out), and every entry of the enemy's spawn list waits longer than
// any run (the spawner has drawn its first entry and stays in that wait).
// Unkillable units that slip past the jam walk on through the far border,
// and a jam that drifts onto a border crosses it again and again: the win
// tracker counts every crossing towards a target out of reach, so the
// battle goes on and its scoring stays in the cost. Goal: <= 1.5x the floor.
#include "battle_floor.h"
#include "core/faction_data.h"
#include "core/faction_level_data.h"
#include "core/game_manager.h"
#include "core/level_data.h"
#include "core/placeable_item_data.h"
#include "core/special_attack_data.h"
#include "core/unit_data.h"
#include "fixed_iterations.h"
#include "headless_game.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/null_render_backend.h"
#include "ratio_reporter.h"
#include "scenes/battle/battle_scene.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace battle_bench;

// The level the headless battle checks play: a five-lane one.
constexpr int kFaction = 0;
constexpr int kLevel = 9;
// Scaled seconds an enemy entry waits before it is sent: beyond any run.
constexpr float kEnemyWait = 1e9f;

// Nothing for the bot to send or use: in a faction level only owned units
// are sent, and only owned items and special attacks are spent.
void OwnNothing(GameManager& manager, FactionData& faction) {
    for (UnitData* unit : faction.Units()) {
        if (unit != nullptr && unit->Status == UnitData::UnitStatus::Owned) {
            unit->Status = UnitData::UnitStatus::Unlocked;
        }
    }
    for (PlaceableItemData* item : manager.PlaceableItems) {
        item->QuantityOwned = 0;
    }
    for (SpecialAttackData* attack : manager.SpecialAttacks) {
        attack->QuantityOwned = 0;
    }
}

// The enemy's spawn list with every entry waiting kEnemyWait longer, and
// crossings that never decide the battle.
void HoldBattleOpen(LevelData& level) {
    std::vector<LevelData::UnitSpawnConfiguration> held;
    for (const auto& entry : level.EnemySpawnConfiguration()) {
        held.emplace_back(entry.UnitData(), entry.Level(), entry.SpawnProbability(),
                          entry.ExtraCooldownTime() + kEnemyWait);
    }
    level.SetEnemySpawnConfiguration(std::move(held));
    level.SetUnitsCrossedToWin(std::numeric_limits<int>::max());
}

class SceneBattle {
public:
    explicit SceneBattle(int units) : world(engine::WorldOptions{7, kStep}) {
        game = bench_support::InstallHeadlessGame(world, backend, "battle_scene_bench");
        GameManager& manager = game->Game();
        FactionData* faction = manager.Factions[kFaction];
        manager.SelectFaction(faction);
        FactionLevelData* level = faction->Levels()[kLevel];
        manager.SelectFactionLevel(level);
        OwnNothing(manager, *faction);
        HoldBattleOpen(*level);
        BattleSceneOptions options;
        options.Autoplay = true;
        {
            engine::World::ConstructionScope scope(world);
            BuildBattleScene(world, options);
        }
        world.Step(kFrame);
        figures = SpawnUnits(world, units);
        for (const char* name : {"PlayerBorder", "EnemyBorder"}) {
            if (engine::Entity* border = world.FindEntity(name, true)) {
                const float side = name[0] == 'P' ? -1.0f : 1.0f;
                border->GetTransform().SetPosition({side * figures.borderX, 0.0f, 0.0f});
            }
        }
    }

    engine::NullRenderBackend backend{{1920, 1080}};
    engine::World world;
    std::unique_ptr<GameContent> game;
    UnitFigures figures;
};

void BM_BattleScene(benchmark::State& state) {
    SceneBattle battle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        battle.world.Step(kFrame);
    }
    state.counters["living"] = static_cast<double>(battle.world.FindAll<UnitBaseManager>().size());
    // 1 while the battle goes on (a decided battle stops time).
    state.counters["timeScale"] = battle.world.GetTime().TimeScale();
}

void BM_RawBox2DFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunFloor(state, count, SceneBattle(count).figures);
}

}  // namespace

BENCHMARK(BM_BattleScene)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(FixedIterationsFromEnvironment);
BENCHMARK(BM_RawBox2DFloor)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(FixedIterationsFromEnvironment);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"BM_BattleScene", "BM_RawBox2DFloor"}});
}
