// A battle's physics load: dynamic boxes in five lanes, two teams walking at
// each other (so they jam and push), every box setting its velocity and
// casting one look-ahead ray for the first enemy each step. Measured through
// our layer (a World with entities, Rigidbody2D, BoxCollider2D and a walker
// component) and through raw Box2D with the same bodies and rays. One
// iteration is one 0.02 s physics step. Goal: layer time <= 1.2x raw.
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/runtime/world.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace {

// Builds one crowd of boxes in two ways, as entities driven by LaneWalker and as bare Box2D bodies
// driven by a lambda, and times a step of each. Layout and these constants feed both, so a change
// here keeps the two comparable. Each run warms up first, then clears its hit count and reports
// hits per step, which shows whether both sides see similar crowds.
constexpr int kLanes = 5;
constexpr float kLaneGap = 2.0f;
constexpr float kSpacing = 1.2f;  // along a lane; boxes are 0.8 wide
constexpr float kHalf = 0.4f;
constexpr float kSpeed = 1.0f;
// Measured from the centre of a box. A neighbour in the lane starts 1.2 away with its near face at
// 0.8, so facing enemies are in reach from the first step.
constexpr float kReach = 2.0f;
constexpr float kStep = 0.02f;
// Facing neighbours start 0.4 apart and close at 2 units a second, so they meet after about 0.2 s,
// or 10 steps; 150 steps give the lanes 3 s.
constexpr int kWarmSteps = 150;  // let the lanes jam before timing
// The layers double as bit positions in the ray masks: layer 1 becomes 0x2 and layer 2 becomes
// 0x4.
constexpr int kPlayer = 1;
constexpr int kEnemy = 2;

struct Spawn {
    float x;
    float y;
    int layer;
};

// Alternating teams along each lane, players facing +x, enemies -x.
std::vector<Spawn> Layout(int count) {
    std::vector<Spawn> out;
    // Rounds up so that a partly filled slot counts: 101 boxes give 21 per lane.
    const int perLane = (count + kLanes - 1) / kLanes;
    for (int i = 0; i < count; ++i) {
        const int lane = i % kLanes;
        const int slot = i / kLanes;
        // Centres the crowd on the origin. With 100 boxes, x runs from -12 to 10.8 and y from -4
        // to 4; the 2.0 below is the middle of five lanes and has to follow kLanes.
        out.push_back({(static_cast<float>(slot) - static_cast<float>(perLane) * 0.5f) * kSpacing,
                       (static_cast<float>(lane) - 2.0f) * kLaneGap,
                       slot % 2 == 0 ? kPlayer : kEnemy});
    }
    return out;
}

// Awake reads the body and the layer once and keeps what it derives, so both must be in place
// before it runs, and a later change of layer would not turn the walker round.
class LaneWalker final : public engine::Component {
public:
    void Awake() override {
        _body = GetComponent<engine::Rigidbody2D>();
        const bool player = GetEntity().Layer() == kPlayer;
        _direction = player ? 1.0f : -1.0f;
        _targets = 1u << static_cast<unsigned>(player ? kEnemy : kPlayer);
    }
    void FixedUpdate() override {
        // Contacts slow a jammed box, so its walking speed is set again on every step.
        _body->SetVelocity({_direction * kSpeed, 0.0f});
        const auto hit = engine::Physics2D::Raycast(GetWorld(), _body->Position(),
                                                    {_direction, 0.0f}, kReach, _targets);
        if (hit) {
            ++hits;
        }
    }
    // Shared by all walkers and kept between benchmark runs, so each run has to clear it.
    static inline std::int64_t hits = 0;

private:
    engine::Rigidbody2D* _body = nullptr;
    float _direction = 1.0f;
    std::uint32_t _targets = 0;
};

void BM_OurLayer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world(engine::WorldOptions{1, kStep});
    for (const Spawn& s : Layout(count)) {
        engine::Entity* e = world.CreateEntity(s.layer == kPlayer ? "Player" : "Enemy");
        e->SetLayer(s.layer);
        e->GetTransform().SetPosition({s.x, s.y, 0.0f});
        auto* body = e->AddComponent<engine::Rigidbody2D>();
        body->SetFixedRotation(true);
        e->AddComponent<engine::BoxCollider2D>()->SetSize({kHalf * 2.0f, kHalf * 2.0f});
        // Added last, once the layer and the body it looks up are there.
        e->AddComponent<LaneWalker>();
    }
    for (int i = 0; i < kWarmSteps; ++i) {
        world.Step(kStep);
    }
    // Drops the warm-up hits, since the total is divided by the timed iterations alone.
    LaneWalker::hits = 0;
    for (auto _ : state) {
        world.Step(kStep);
    }
    state.counters["hits/step"] =
        static_cast<double>(LaneWalker::hits) / static_cast<double>(state.iterations());
}

// Box2D reports fixtures in no fixed order. Returning -1 skips one, while returning the fraction
// cuts the ray there, so only nearer fixtures can follow: a hit at 0.9 and then one at 0.4 leaves
// the second in best.
struct NearestEnemy final : public b2RayCastCallback {
    std::uint16_t mask = 0;
    b2Fixture* best = nullptr;
    float fraction = 1.0f;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float frac) override {
        if ((f->GetFilterData().categoryBits & mask) == 0) {
            return -1.0f;
        }
        best = f;
        fraction = frac;
        return frac;
    }
};

void BM_RawBox2D(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.0f, 0.0f));
    world.SetAllowSleeping(false);
    struct Walker {
        b2Body* body;
        float direction;
        std::uint16_t targets;
    };
    std::vector<Walker> walkers;
    for (const Spawn& s : Layout(count)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.x, s.y);
        def.fixedRotation = true;
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(kHalf, kHalf);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        // The mask bits keep their default, so boxes of the same team collide too.
        fixture.filter.categoryBits = static_cast<std::uint16_t>(1u << s.layer);
        body->CreateFixture(&fixture);
        b2MassData mass;
        body->GetMassData(&mass);
        // An 0.8 by 0.8 box of density 1 weighs 0.64, and this brings each body to mass 1. The
        // inertia is scaled first because the next line overwrites the mass it divides by.
        mass.I *= 1.0f / mass.mass;
        mass.mass = 1.0f;
        body->SetMassData(&mass);
        const bool player = s.layer == kPlayer;
        walkers.push_back({body, player ? 1.0f : -1.0f,
                           static_cast<std::uint16_t>(1u << (player ? kEnemy : kPlayer))});
    }
    std::int64_t hits = 0;
    auto step = [&] {
        for (const Walker& w : walkers) {
            w.body->SetLinearVelocity({w.direction * kSpeed, 0.0f});
            // A new callback for each ray, so best starts out null.
            NearestEnemy ray;
            ray.mask = w.targets;
            const b2Vec2 from = w.body->GetPosition();
            world.RayCast(&ray, from, from + b2Vec2(w.direction * kReach, 0.0f));
            if (ray.best != nullptr) {
                ++hits;
            }
        }
        // Runs after every walker has moved its velocity and cast its ray, so all rays in a step
        // see the same positions.
        world.Step(kStep, 8, 3);
    };
    for (int i = 0; i < kWarmSteps; ++i) {
        step();
    }
    hits = 0;
    for (auto _ : state) {
        step();
    }
    state.counters["hits/step"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_OurLayer)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBox2D)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
