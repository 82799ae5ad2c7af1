// The real battle scene run headless (camera, battlefield, level controller,
// win tracker, borders, enemy spawner, HUD and the bot, with the game's
// content, sounds and interface) holding the units of battle_bench.cpp,
// against the same floor for the same units. The borders are moved beyond
// the farthest unit, where the floor has its sensors, so the battle is not
// decided by the units standing off the screen. Goal: <= 1.5x the floor.
#include "battle_floor.h"
#include "core/game_manager.h"
#include "headless_game.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/render/null_render_backend.h"
#include "ratio_reporter.h"
#include "scenes/battle/battle_scene.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace battle_bench;

// The level the headless battle checks play: a five-lane one.
constexpr int kFaction = 0;
constexpr int kLevel = 9;

class SceneBattle {
public:
    explicit SceneBattle(int units) : world(engine::WorldOptions{7, kStep}) {
        game = bench_support::InstallHeadlessGame(world, backend, "battle_scene_bench");
        GameManager& manager = game->Game();
        FactionData* faction = manager.Factions[kFaction];
        manager.SelectFaction(faction);
        manager.SelectFactionLevel(faction->Levels()[kLevel]);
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
    state.counters["timeScale"] = battle.world.GetTime().TimeScale();
}

void BM_RawBox2DFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunFloor(state, count, SceneBattle(count).figures);
}

}  // namespace

BENCHMARK(BM_BattleScene)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DFloor)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv, {{"BM_BattleScene", "BM_RawBox2DFloor"}});
}
