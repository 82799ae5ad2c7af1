// A battle's simulation held at a number of living units: real unit
// templates (swordsmen against grunts, five lanes, made unkillable so the
// count holds) walking, jamming, looking ahead and striking, one iteration
// per 1/60 s frame with no drawing, against the floor of battle_floor.h for
// the same units, so the ratio is what our layer and the unit components
// cost over the physics. Goals: <= 1.2x the floor at 100 and 500 units;
// 1000 units jammed in one lane <= 2.5x 500.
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

#include <filesystem>
#include <memory>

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
