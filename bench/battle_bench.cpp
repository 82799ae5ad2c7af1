// A battle's simulation held at a number of living units: real unit
// templates (swordsmen against grunts, five lanes, made unkillable so the
// count holds) walking, jamming, looking ahead and striking, one iteration
// per 1/60 s frame with no drawing. The floor is raw Box2D with the same
// bodies, the same fixed steps and one look-ahead ray per unit a frame.
// Goals: <= 1.5x the floor at 100 units, <= 1.2x at 500.
#include "battle/battle_content.h"
#include "battle/health.h"
#include "battle/unit_base_manager.h"
#include "core/catalogue_loader.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/null_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_library.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/fixed_step_clock.h"
#include "platform/runtime/world.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
constexpr int kLanes = 5;
constexpr float kLaneGap = 1.5f;
constexpr float kSpacing = 0.9f;
constexpr int kWarmFrames = 120;

struct Spawn {
    float x, y;
    bool player;
};

// Alternating sides along each lane, so every lane jams and fights.
std::vector<Spawn> Layout(int count) {
    std::vector<Spawn> out;
    const int perLane = (count + kLanes - 1) / kLanes;
    for (int i = 0; i < count; ++i) {
        const int lane = i % kLanes;
        const int slot = i / kLanes;
        out.push_back({(static_cast<float>(slot) - static_cast<float>(perLane) * 0.5f) * kSpacing,
                       (static_cast<float>(lane) - 2.0f) * kLaneGap, slot % 2 == 0});
    }
    return out;
}

class BattleSimulation {
public:
    explicit BattleSimulation(int units) : world(engine::WorldOptions{1, kStep}) {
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
        const engine::Template* player = FindBattleTemplate(world, "human_swordsman");
        const engine::Template* enemy = FindBattleTemplate(world, "orc_grunt");
        for (const Spawn& s : Layout(units)) {
            engine::Entity* e =
                engine::Instantiate(world, s.player ? *player : *enemy, {s.x, s.y, 0.0f});
            auto* unit = e->GetComponent<UnitBaseManager>();
            unit->PopulateData(s.player, 1);
            unit->Health()->SetCurrentHealth(1e12f);
            if (boxSize.x == 0.0f) {
                boxSize = e->GetComponent<engine::BoxCollider2D>()->Size();
            }
        }
        for (int i = 0; i < kWarmFrames; ++i) {
            world.Step(kFrame);
        }
    }

    engine::NullRenderBackend backend{{1920, 1080}};
    engine::World world;
    std::unique_ptr<ContentCatalogue> catalogue;
    engine::Vec2 boxSize;
};

void BM_Battle(benchmark::State& state) {
    BattleSimulation battle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        battle.world.Step(kFrame);
    }
    state.counters["living"] = static_cast<double>(battle.world.FindAll<UnitBaseManager>().size());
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

// Nearest fixture of the other side along a ray, as the look-ahead wants it.
class NearestOfCategory final : public b2RayCastCallback {
public:
    explicit NearestOfCategory(std::uint16_t category) : _category(category) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if ((fixture->GetFilterData().categoryBits & _category) == 0) {
            return -1.0f;
        }
        if (fraction < best) {
            best = fraction;
        }
        return fraction;
    }
    float best = 2.0f;

private:
    std::uint16_t _category;
};

void BM_RawBox2DFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const engine::Vec2 size = BattleSimulation(1).boxSize;
    b2World world(b2Vec2(0.0f, 0.0f));
    struct Body {
        b2Body* body;
        float direction;
        std::uint16_t enemies;
    };
    std::vector<Body> bodies;
    for (const Spawn& s : Layout(count)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.allowSleep = false;
        def.position.Set(s.x, s.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        // Units of one side pass through each other.
        fixture.filter.categoryBits = s.player ? 0x2 : 0x4;
        fixture.filter.maskBits = s.player ? 0x4 : 0x2;
        body->CreateFixture(&fixture);
        bodies.push_back(
            {body, s.player ? 1.0f : -1.0f, static_cast<std::uint16_t>(s.player ? 0x4 : 0x2)});
    }
    double accumulator = 0.0;
    std::int64_t hits = 0;
    auto frame = [&] {
        accumulator += kFrame;
        while (accumulator >= kStep) {
            accumulator -= kStep;
            world.Step(kStep, 8, 3);
        }
        for (const Body& b : bodies) {
            b.body->SetLinearVelocity(b2Vec2(b.direction * 0.6f, 0.0f));
            const b2Vec2 from = b.body->GetPosition() + b2Vec2(b.direction * size.x * 0.5f, 0.0f);
            NearestOfCategory nearest(b.enemies);
            world.RayCast(&nearest, from, from + b2Vec2(b.direction * 0.5f, 0.0f));
            hits += nearest.best <= 1.0f ? 1 : 0;
        }
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    benchmark::DoNotOptimize(hits);
}

}  // namespace

BENCHMARK(BM_Battle)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFixedStep)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2DFloor)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
