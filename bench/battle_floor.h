// Shared by the battle benchmarks: where the units stand, the real units
// spawned into a world (unkillable, so the count holds) with the figures a
// floor copies from them, and the floor itself: raw Box2D doing the same
// physics work (each side's bodies, boxes, masses and damping, the same
// fixed steps, the two border sensors, walking by moving bodies, rays at
// the rate the units cast them, and the blows' knock-back, so the same
// bodies touch).
#pragma once

#include "battle/battle_content.h"
#include "battle/health.h"
#include "battle/movement.h"
#include "battle/range.h"
#include "battle/rigidbody_force.h"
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
#include <string_view>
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

// What a floor copies from the real units of one side.
struct SideFigures {
    engine::Vec2 boxSize{0.5f, 0.5f};
    engine::Vec2 boxOffset{0.0f, 0.0f};
    float mass = 1.0f;
    float damping = 0.0f;
    float speed = 0.6f;
    float rayLength = 0.5f;
    float rayOffset = 0.0f;
    // The blow's knock-back: an impulse towards the striker's front, given
    // with this chance.
    float knockBack = 0.0f;
    float knockBackChance = 0.0f;
    // The swing, in seconds into the attack clip: its length, the blow, and
    // the moment it holds still for the cool-down, and for how long.
    float swingSeconds = 0.6f;
    float strikeAt = 0.3f;
    float holdAt = 0.45f;
    float holdSeconds = 0.0f;
};

struct UnitFigures {
    SideFigures player, enemy;
    // Where the borders stand: beyond the farthest unit.
    float borderX = 2.0f;
};

// The attack clip's event time by name, in seconds; -1 without one.
inline float EventSeconds(const engine::AnimationClip& clip, std::string_view function) {
    for (const engine::AnimationEvent& event : clip.events) {
        if (event.function == function && clip.frameRate > 0.0f) {
            return static_cast<float>(event.frame) / clip.frameRate;
        }
    }
    return -1.0f;
}

inline SideFigures ReadFigures(engine::Entity& e) {
    SideFigures figures;
    const auto* box = e.GetComponent<engine::BoxCollider2D>();
    figures.boxSize = box->Size();
    figures.boxOffset = box->Offset();
    const auto* body = e.GetComponent<engine::Rigidbody2D>();
    figures.mass = body->Mass();
    figures.damping = body->LinearDamping();
    figures.speed = e.GetComponent<Movement>()->MoveSpeed();
    const Range* range = e.GetComponent<Range>();
    figures.rayLength = range->Distance();
    figures.rayOffset = std::fabs(range->Offset().x);
    if (const auto* force = e.GetComponent<RigidbodyForce>()) {
        figures.knockBack = std::fabs(force->Force);
        figures.knockBackChance = force->ForceProbability;
    }
    const auto* unit = e.GetComponent<UnitBaseManager>();
    figures.holdSeconds = unit->CooldownTime();
    const auto* animator = e.GetComponentInChildren<engine::Animator>();
    if (const engine::AnimationClip* clip =
            animator != nullptr ? animator->FindClip(unit->attackAnimation) : nullptr) {
        figures.swingSeconds = clip->Length();
        figures.strikeAt = EventSeconds(*clip, "Attack");
        figures.holdAt = EventSeconds(*clip, "Cooldown");
    }
    return figures;
}

// Swordsmen against grunts at the layout's places, made unkillable, then
// warmed up; the figures are read from the first unit of each side.
inline UnitFigures SpawnUnits(engine::World& world, int count, int lanes = kLanes,
                              bool jammed = false) {
    UnitFigures figures;
    const engine::Template* player = FindBattleTemplate(world, "human_swordsman");
    const engine::Template* enemy = FindBattleTemplate(world, "orc_grunt");
    bool playerRead = false;
    bool enemyRead = false;
    for (const Spawn& s : Layout(count, lanes, jammed)) {
        engine::Entity* e =
            engine::Instantiate(world, s.player ? *player : *enemy, {s.x, s.y, 0.0f});
        auto* unit = e->GetComponent<UnitBaseManager>();
        unit->PopulateData(s.player, 1);
        unit->Health()->SetCurrentHealth(1e12f);
        figures.borderX = std::max(figures.borderX, std::fabs(s.x) + 2.0f);
        bool& read = s.player ? playerRead : enemyRead;
        if (!read) {
            read = true;
            (s.player ? figures.player : figures.enemy) = ReadFigures(*e);
        }
    }
    if (!enemyRead) {
        figures.enemy = figures.player;
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        world.Step(kFrame);
    }
    return figures;
}

// The floor for count units laid out as the real ones, with their figures.
// Each unit does in raw Box2D what a real one asks of the physics: it walks
// by moving its body (handed over before each step), looks ahead every
// frame while walking, and swings while an opponent is in reach. A swing
// looks once for the blow, which knocks the opponent back with the unit's
// chance; it holds still for the cool-down, and looks again every frame of
// its last tenth, walking on if nobody is there.
class Floor {
public:
    Floor(int count, const UnitFigures& figures, int lanes = kLanes, bool jammed = false)
        : _count(count), _world(b2Vec2(0.0f, 0.0f)) {
        auto framesOf = [](float seconds) {
            return static_cast<int>(std::lround(seconds * 60.0f));
        };
        for (const Spawn& s : Layout(count, lanes, jammed)) {
            const SideFigures& side = s.player ? figures.player : figures.enemy;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.allowSleep = false;
            def.linearDamping = side.damping;
            def.position.Set(s.x, s.y);
            b2Body* body = _world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(side.boxSize.x * 0.5f, side.boxSize.y * 0.5f,
                         b2Vec2(side.boxOffset.x, side.boxOffset.y), 0.0f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = side.mass / (side.boxSize.x * side.boxSize.y);
            // Units of one side pass through each other.
            fixture.filter.categoryBits = s.player ? 0x2 : 0x4;
            fixture.filter.maskBits = s.player ? 0x4 | 0x8 : 0x2 | 0x8;
            body->CreateFixture(&fixture);
            const int swingFrames = std::max(1, framesOf(side.swingSeconds));
            _bodies.push_back({body, &side, s.player ? 1.0f : -1.0f,
                               static_cast<std::uint16_t>(s.player ? 0x4 : 0x2), swingFrames,
                               side.strikeAt >= 0.0f ? framesOf(side.strikeAt) : -1,
                               side.holdAt >= 0.0f ? framesOf(side.holdAt) : -1,
                               framesOf(side.holdSeconds), -1, 0, 0.0f});
        }
        // The two borders: tall sensors beyond each end of the lanes.
        for (const float side : {-1.0f, 1.0f}) {
            b2BodyDef def;
            def.position.Set(side * figures.borderX, 0.0f);
            b2Body* border = _world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 7.5f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.isSensor = true;
            fixture.filter.categoryBits = 0x8;
            fixture.filter.maskBits = side < 0.0f ? 0x4 : 0x2;
            border->CreateFixture(&fixture);
        }
        for (int i = 0; i < kWarmFrames; ++i) {
            Frame();
        }
        _rays = 0;
        _blows = 0;
        _frames = 0;
    }

    void Frame() {
        _accumulator += kFrame;
        while (_accumulator >= kStep) {
            _accumulator -= kStep;
            for (Body& b : _bodies) {
                if (b.pending != 0.0f) {
                    b.body->SetTransform(b.body->GetPosition() + b2Vec2(b.pending, 0.0f), 0.0f);
                    b.pending = 0.0f;
                }
            }
            _world.Step(kStep, 8, 3);
        }
        for (Body& b : _bodies) {
            if (b.swing < 0) {
                b.pending += b.direction * b.figures->speed * kFrame;
                if (Look(b) != nullptr) {
                    b.swing = 0;
                    b.hold = 0;
                }
                continue;
            }
            if (b.hold > 0) {
                --b.hold;
                continue;
            }
            b.swing = (b.swing + 1) % b.swingFrames;
            if (b.swing == b.strikeFrame) {
                ++_blows;
                if (b2Body* target = Look(b);
                    target != nullptr && Chance() <= b.figures->knockBackChance) {
                    target->ApplyLinearImpulseToCenter(
                        b2Vec2(b.direction * b.figures->knockBack, 0.0f), true);
                }
            }
            if (b.swing == b.holdFrame) {
                b.hold = b.holdFrames;
            }
            if (b.swing * 10 > b.swingFrames * 9 && Look(b) == nullptr) {
                b.swing = -1;
            }
        }
        ++_frames;
    }

    // Rays and blows a unit a frame since warming up, and the touching pairs.
    void Report(benchmark::State& state) const {
        const auto perUnitFrame = [&](std::int64_t n) {
            return _frames > 0 ? static_cast<double>(n) / static_cast<double>(_frames * _count)
                               : 0.0;
        };
        state.counters["rays_perUnitFrame"] = perUnitFrame(_rays);
        state.counters["blows_perUnitFrame"] = perUnitFrame(_blows);
        std::size_t touching = 0;
        for (const b2Contact* c = _world.GetContactList(); c != nullptr; c = c->GetNext()) {
            touching += c->IsTouching() ? 1 : 0;
        }
        state.counters["touching"] = static_cast<double>(touching);
    }

private:
    // Nearest fixture of the other side along a ray, as the look-ahead wants it.
    class NearestOfCategory final : public b2RayCastCallback {
    public:
        explicit NearestOfCategory(std::uint16_t category) : _category(category) {}
        float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&,
                            float fraction) override {
            if ((fixture->GetFilterData().categoryBits & _category) == 0) {
                return -1.0f;
            }
            if (fraction < best) {
                best = fraction;
                body = fixture->GetBody();
            }
            return fraction;
        }
        float best = 2.0f;
        b2Body* body = nullptr;

    private:
        std::uint16_t _category;
    };

    struct Body {
        b2Body* body;
        const SideFigures* figures;
        float direction;
        std::uint16_t enemies;
        int swingFrames, strikeFrame, holdFrame, holdFrames;
        int swing;      // frames into the current swing; -1 while walking
        int hold;       // frames of cool-down left
        float pending;  // walked since the last step
    };

    b2Body* Look(const Body& b) {
        const b2Vec2 from =
            b.body->GetPosition() + b2Vec2(b.pending + b.direction * b.figures->rayOffset, 0.0f);
        NearestOfCategory nearest(b.enemies);
        _world.RayCast(&nearest, from, from + b2Vec2(b.direction * b.figures->rayLength, 0.0f));
        ++_rays;
        return nearest.best <= 1.0f ? nearest.body : nullptr;
    }

    float Chance() {
        _seed = _seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(_seed >> 40) / static_cast<float>(1 << 24);
    }

    int _count;
    b2World _world;
    std::vector<Body> _bodies;
    double _accumulator = 0.0;
    std::int64_t _rays = 0;
    std::int64_t _blows = 0;
    std::int64_t _frames = 0;
    std::uint64_t _seed = 0x9e3779b97f4a7c15ULL;
};

inline void RunFloor(benchmark::State& state, int count, const UnitFigures& figures,
                     int lanes = kLanes, bool jammed = false) {
    Floor floor(count, figures, lanes, jammed);
    for (auto _ : state) {
        floor.Frame();
    }
    floor.Report(state);
}

}  // namespace battle_bench
