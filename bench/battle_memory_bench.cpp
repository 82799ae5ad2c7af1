// Many headless battles one after another in one process, as the balance
// runs play them: the battle scene is loaded again after each battle is
// decided (or after three minutes of game time), the bot plays, and the
// resident memory is read after the 100th battle and after the last. The
// counters give both and their difference. Goal: the last within 5 MB of
// the 100th over 2000 battles. Run with --benchmark_filter and the count
// as its argument; each battle takes a fraction of a second.
#include "battle/units_crossed_tracker.h"
#include "core/game_manager.h"
#include "headless_game.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/world.h"
#include "scenes/battle/battle_scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMostFrames = 180 * 60;
constexpr int kFaction = 0;
constexpr int kLevel = 9;

// Resident set of this process in MB, from /proc.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
    }
    return 0.0;
}

void BM_BattlesInOneProcess(benchmark::State& state) {
    const int battles = static_cast<int>(state.range(0));
    engine::NullRenderBackend backend{{1920, 1080}};
    engine::World world(engine::WorldOptions{7, 0.02f});
    std::unique_ptr<GameContent> game =
        bench_support::InstallHeadlessGame(world, backend, "battle_memory_bench");
    BattleSceneOptions options;
    options.Autoplay = true;
    world.Scenes().Register(GameManager::kBattleScene, "Battle",
                            [options](engine::World& w) { BuildBattleScene(w, options); });
    GameManager& manager = game->Game();
    double at100 = 0.0;
    double last = 0.0;
    std::int64_t frames = 0;
    int decided = 0;
    for (auto _ : state) {
        for (int b = 1; b <= battles; ++b) {
            FactionData* faction = manager.Factions[kFaction];
            manager.SelectFaction(faction);
            manager.SelectFactionLevel(faction->Levels()[kLevel]);
            world.Scenes().LoadScene(GameManager::kBattleScene);
            world.Step(kFrame);
            world.GetTime().SetTimeScale(1.0f);
            // Lives until the next load.
            const auto* tracker = world.FindFirst<UnitsCrossedTracker>(true);
            for (int f = 0; f < kMostFrames && tracker != nullptr && !tracker->BattleDecided();
                 ++f) {
                world.Step(kFrame);
                ++frames;
            }
            decided += tracker != nullptr && tracker->BattleDecided() ? 1 : 0;
            if (b == 100) {
                at100 = ResidentMegabytes();
            }
        }
        last = ResidentMegabytes();
    }
    state.counters["rss_mb_at_100"] = at100;
    state.counters["rss_mb_at_last"] = last;
    state.counters["growth_mb"] = last - at100;
    state.counters["decided"] = decided;
    state.counters["frames_per_battle"] =
        static_cast<double>(frames) / static_cast<double>(std::max(1, battles));
}

}  // namespace

BENCHMARK(BM_BattlesInOneProcess)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
