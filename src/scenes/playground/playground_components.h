// Small behaviours of the playground scene, which shows the engine working
// end to end before the game's own scenes exist: walkers crossing the
// field, crates pushed into a goal that counts them on screen.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

#include <string>
#include <vector>

namespace engine {
class Entity;
}

namespace playground {

// Walks along x at speed, turning around at the edges (a 180° turn about y
// mirrors the sprite, as units do when they face left).
class Walker final : public engine::Component {
public:
    float speed = 1.5f;
    float minX = -7.5f;
    float maxX = 7.5f;

    void Update() override;
};

// Every interval seconds, pushes the next crate towards the goal with an
// impulse; a crate that reached the goal is put back at its start.
class CratePusher final : public engine::Component {
public:
    float interval = 1.2f;
    engine::Vec2 impulse{7.5f, 0.0f};
    std::vector<engine::Ref<engine::Entity>> crates;
    std::vector<engine::Vec3> starts;

    void Start() override;
    void Update() override;
    void Return(engine::Entity& crate);

private:
    engine::Routine PushLoop();
    std::size_t _next = 0;
};

// The goal: counts crates entering its trigger and shows the count as a
// row of markers above it.
class GoalCounter final : public engine::Component {
public:
    std::string markerSprite = "playground/marker";
    int count = 0;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void AddMarker();
};

}  // namespace playground
