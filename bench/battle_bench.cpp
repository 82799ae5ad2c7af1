// A battle's simulation held at a number of living units: real unit
// templates (swordsmen against grunts, five lanes, made unkillable so the
// count holds) walking, jamming, looking ahead and striking, one iteration
// per 1/60 s frame with no drawing, against the floor of battle_floor.h for
// the same units, so the ratio is what our layer and the unit components
// cost over the physics. Goals: <= 1.2x the floor at 100 and 500 units;
// 1000 units jammed in one lane <= 2.5x 500. BM_BattlePairedWithFloor times
// the two in turns for a ratio that the machine's other work moves less.
#include "battle_floor.h"
#include "core/catalogue_loader.h"
#include "fixed_iterations.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/runtime/fixed_step_clock.h"
#include "ratio_reporter.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace battle_bench;

class BattleSimulation {
public:
    explicit BattleSimulation(int units, int lanes = kLanes, bool jammed = false)
        : world(engine::WorldOptions{1, kStep}) {
        const std::string content = GAME_CONTENT_DIR;
        engine::PhysicsWorld::Install(world);
        (void)engine::LoadPhysicsLayers(world, content + "/physics/layers.json");
        auto* sprites = world.AddService(std::make_unique<engine::SpriteLibrary>(backend));
        // As in the headless program: sprites are kept, frames are not drawn.
        engine::RenderSystemOptions drawing;
        drawing.renderEachFrame = false;
        engine::RenderSystem::Attach(world, backend, drawing);
        engine::Entity* eye = world.CreateEntity("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        catalogue = std::move(CatalogueLoader::Load(content + "/catalogue").Catalogue);
        world.SetService<ContentCatalogue>(catalogue.get());
        namespace fs = std::filesystem;
        for (const auto& f : fs::recursive_directory_iterator(fs::path(content) / "art")) {
            if (f.path().extension() == ".svg") {
                const std::string name = fs::relative(f.path(), fs::path(content) / "art")
                                             .replace_extension()
                                             .generic_string();
                (void)sprites->AddSprite(name, engine::Image(4, 4, {255, 255, 255, 255}));
            }
        }
        (void)LoadBattleTemplates(world, content + "/templates");
        figures = SpawnUnits(world, units, lanes, jammed);
    }

    engine::NullRenderBackend backend{{1920, 1080}};
    engine::World world;
    std::unique_ptr<ContentCatalogue> catalogue;
    UnitFigures figures;
};

void BM_Battle(benchmark::State& state) {
    BattleSimulation battle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        battle.world.Step(kFrame);
    }
    state.counters["living"] = static_cast<double>(battle.world.FindAll<UnitBaseManager>().size());
    state.counters["touching"] =
        static_cast<double>(engine::PhysicsWorld::Find(battle.world)->TouchingContactCount());
}

// The same battle driven as the game drives it: one 1/60 s display frame
// through the fixed-step clock, which runs its one tick.
void BM_BattleFixedStep(benchmark::State& state) {
    BattleSimulation battle(static_cast<int>(state.range(0)));
    engine::FixedStepClock clock(battle.world);
    for (auto _ : state) {
        clock.Advance(kFrame);
    }
    state.counters["living"] = static_cast<double>(battle.world.FindAll<UnitBaseManager>().size());
}

void BM_RawBox2DFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunFloor(state, count, BattleSimulation(count).figures);
}

// The battle and its floor in turns, timed turn by turn, so that both meet
// the same load of the machine: other work on the host slows a run down by
// more than the goal's margin, and it comes and goes within seconds, between
// the two benchmarks above. "paired" is the median of the turns' ratios.
// A turn starts with a few untimed frames that warm the caches the other
// side's turn took.
void BM_BattlePairedWithFloor(benchmark::State& state) {
    constexpr int kTurnFrames = 60;
    constexpr int kUntimedFrames = 3;
    const int count = static_cast<int>(state.range(0));
    BattleSimulation battle(count);
    Floor floor(count, battle.figures);
    using Clock = std::chrono::steady_clock;
    auto turn = [&](auto&& frame) {
        for (int i = 0; i < kUntimedFrames; ++i) {
            frame();
        }
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kTurnFrames; ++i) {
            frame();
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> ratios;
    double gameSeconds = 0.0;
    double floorSeconds = 0.0;
    for (auto _ : state) {
        const double game = turn([&] { battle.world.Step(kFrame); });
        const double raw = turn([&] { floor.Frame(); });
        gameSeconds += game;
        floorSeconds += raw;
        ratios.push_back(game / raw);
    }
    if (ratios.empty()) {
        return;
    }
    std::nth_element(ratios.begin(),
                     ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
    state.counters["paired"] = ratios[ratios.size() / 2];
    const double frames = static_cast<double>(state.iterations()) * kTurnFrames;
    state.counters["game_us"] = gameSeconds / frames * 1e6;
    state.counters["floor_us"] = floorSeconds / frames * 1e6;
}

// Every unit in one lane: both sides pile up where they meet, so each
// look-ahead starts inside a stack of its own side.
void BM_JammedLane(benchmark::State& state) {
    BattleSimulation battle(static_cast<int>(state.range(0)), 1, true);
    for (auto _ : state) {
        battle.world.Step(kFrame);
    }
    state.counters["touching"] =
        static_cast<double>(engine::PhysicsWorld::Find(battle.world)->TouchingContactCount());
}

// The floor of the same jam: the physics alone grows with the pairs that touch.
void BM_JammedLaneFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RunFloor(state, count, BattleSimulation(count, 1, true).figures, 1, true);
}

}  // namespace

BENCHMARK(BM_Battle)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(FixedIterationsFromEnvironment);
BENCHMARK(BM_BattleFixedStep)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(FixedIterationsFromEnvironment);
BENCHMARK(BM_BattlePairedWithFloor)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBox2DFloor)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(FixedIterationsFromEnvironment);
BENCHMARK(BM_JammedLane)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(FixedIterationsFromEnvironment);
BENCHMARK(BM_JammedLaneFloor)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(FixedIterationsFromEnvironment);

int main(int argc, char** argv) {
    return RunWithRatios(argc, argv,
                         {{"BM_Battle", "BM_RawBox2DFloor"},
                          {"BM_BattleFixedStep", "BM_RawBox2DFloor"},
                          {"BM_JammedLane/1000", "BM_JammedLane/500"},
                          {"BM_JammedLaneFloor/1000", "BM_JammedLaneFloor/500"},
                          {"BM_JammedLane", "BM_JammedLaneFloor"}});
}
