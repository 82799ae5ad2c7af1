// Shared by the battle benchmarks: where the units stand, the real units
// spawned into a world (unkillable, so the count holds) with the figures a
// floor copies from them, and the floor itself: raw Box2D doing the same
// physics work (the same bodies, sizes, damping, speeds and fixed steps,
// the two border sensors, and rays at the rate the units cast them: every
// frame while walking, then near the end of each swing and once a strike).
#pragma once

#include "battle/battle_content.h"
#include "battle/health.h"
#include "battle/movement.h"
#include "battle/range.h"
#include "battle/unit_base_manager.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/world.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace battle_bench {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kStep = 0.02f;
inline constexpr int kLanes = 5;
inline constexpr float kLaneGap = 1.5f;
inline constexpr float kSpacing = 0.9f;
inline constexpr int kWarmFrames = 120;

struct Spawn {
    float x, y;
    bool player;
};

// Alternating sides along each lane, so every lane jams and fights. With
// jammed set, the sides start bunched on either side of the middle and pile
// up where they meet (a side's units pass through each other).
inline std::vector<Spawn> Layout(int count, int lanes = kLanes, bool jammed = false) {
    std::vector<Spawn> out;
    const int perLane = (count + lanes - 1) / lanes;
    for (int i = 0; i < count; ++i) {
        const int lane = i % lanes;
        const int slot = i / lanes;
        const float y =
            (static_cast<float>(lane) - static_cast<float>(lanes - 1) * 0.5f) * kLaneGap;
        if (jammed) {
            const bool player = slot % 2 == 0;
            const float x = 1.0f + 0.05f * static_cast<float>(slot % 40);
            out.push_back({player ? -x : x, y, player});
        } else {
            out.push_back(
                {(static_cast<float>(slot) - static_cast<float>(perLane) * 0.5f) * kSpacing, y,
                 slot % 2 == 0});
        }
    }
    return out;
}

// What a floor copies from the real units.
struct UnitFigures {
    engine::Vec2 boxSize{0.5f, 0.5f};
    float rayLength = 0.5f;
    float rayOffset = 0.0f;
    float speed = 0.6f;
    float damping = 0.0f;
    float swingSeconds = 1.0f;
    // Where the borders stand: beyond the farthest unit.
    float borderX = 2.0f;
};

// Swordsmen against grunts at the layout's places, made unkillable, then
// warmed up; the figures are read from them.
inline UnitFigures SpawnUnits(engine::World& world, int count, int lanes = kLanes,
                              bool jammed = false) {
    UnitFigures figures;
    const engine::Template* player = FindBattleTemplate(world, "human_swordsman");
    const engine::Template* enemy = FindBattleTemplate(world, "orc_grunt");
    bool first = true;
    for (const Spawn& s : Layout(count, lanes, jammed)) {
        engine::Entity* e =
            engine::Instantiate(world, s.player ? *player : *enemy, {s.x, s.y, 0.0f});
        auto* unit = e->GetComponent<UnitBaseManager>();
        unit->PopulateData(s.player, 1);
        unit->Health()->SetCurrentHealth(1e12f);
        figures.borderX = std::max(figures.borderX, std::fabs(s.x) + 2.0f);
        if (first) {
            first = false;
            figures.boxSize = e->GetComponent<engine::BoxCollider2D>()->Size();
            const Range* range = e->GetComponent<Range>();
            figures.rayLength = range->Distance();
            figures.rayOffset = std::fabs(range->Offset().x);
            figures.speed = e->GetComponent<Movement>()->MoveSpeed();
            figures.damping = e->GetComponent<engine::Rigidbody2D>()->LinearDamping();
        }
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        world.Step(kFrame);
    }
    for (const UnitBaseManager* unit : world.FindAll<UnitBaseManager>()) {
        const auto* animator = unit->GetEntity().GetComponentInChildren<engine::Animator>();
        if (unit->currentState == UnitBaseManager::DefaultAttackState() && animator != nullptr &&
            animator->CurrentStateLength() > 0.0f) {
            figures.swingSeconds = animator->CurrentStateLength();
            break;
        }
    }
    return figures;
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

// The floor for count units laid out as the real ones, with their figures.
inline void RunFloor(benchmark::State& state, int count, const UnitFigures& probe,
                     int lanes = kLanes, bool jammed = false) {
    const engine::Vec2 size = probe.boxSize;
    const int swingFrames = std::max(1, static_cast<int>(std::lround(probe.swingSeconds * 60.0f)));
    // A unit looks again only in the last tenth of its swing, as the units do.
    const int lookFrom = static_cast<int>(static_cast<float>(swingFrames) * 0.9f);
    b2World world(b2Vec2(0.0f, 0.0f));
    struct Body {
        b2Body* body;
        float direction;
        std::uint16_t enemies;
        int swing;  // frames into the current swing; -1 while walking
    };
    std::vector<Body> bodies;
    for (const Spawn& s : Layout(count, lanes, jammed)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.allowSleep = false;
        def.linearDamping = probe.damping;
        def.position.Set(s.x, s.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f;
        // Units of one side pass through each other.
        fixture.filter.categoryBits = s.player ? 0x2 : 0x4;
        fixture.filter.maskBits = s.player ? 0x4 | 0x8 : 0x2 | 0x8;
        body->CreateFixture(&fixture);
        bodies.push_back(
            {body, s.player ? 1.0f : -1.0f, static_cast<std::uint16_t>(s.player ? 0x4 : 0x2), -1});
    }
    // The two borders: tall sensors beyond each end of the lanes.
    for (const float side : {-1.0f, 1.0f}) {
        b2BodyDef def;
        def.position.Set(side * probe.borderX, 0.0f);
        b2Body* border = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 7.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = true;
        fixture.filter.categoryBits = 0x8;
        fixture.filter.maskBits = side < 0.0f ? 0x4 : 0x2;
        border->CreateFixture(&fixture);
    }
    double accumulator = 0.0;
    std::int64_t rays = 0;
    std::int64_t frames = 0;
    auto look = [&](const Body& b) {
        const b2Vec2 from = b.body->GetPosition() + b2Vec2(b.direction * probe.rayOffset, 0.0f);
        NearestOfCategory nearest(b.enemies);
        world.RayCast(&nearest, from, from + b2Vec2(b.direction * probe.rayLength, 0.0f));
        ++rays;
        return nearest.best <= 1.0f;
    };
    auto frame = [&] {
        accumulator += kFrame;
        while (accumulator >= kStep) {
            accumulator -= kStep;
            world.Step(kStep, 8, 3);
        }
        for (Body& b : bodies) {
            if (b.swing < 0) {
                b.body->SetLinearVelocity(b2Vec2(b.direction * probe.speed, 0.0f));
                if (look(b)) {
                    b.swing = 0;
                }
                continue;
            }
            b.swing = (b.swing + 1) % swingFrames;
            if (b.swing == swingFrames / 2) {
                (void)look(b);  // the strike
            }
            if (b.swing >= lookFrom && !look(b)) {
                b.swing = -1;
            }
        }
        ++frames;
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        frame();
    }
    rays = 0;
    frames = 0;
    for (auto _ : state) {
        frame();
    }
    state.counters["rays_per_unit_frame"] =
        frames > 0 ? static_cast<double>(rays) / static_cast<double>(frames * count) : 0.0;
    std::size_t touching = 0;
    for (const b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext()) {
        touching += c->IsTouching() ? 1 : 0;
    }
    state.counters["touching"] = static_cast<double>(touching);
}

}  // namespace battle_bench
