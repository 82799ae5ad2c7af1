// Shared set-up for the physics tests: a TestWorld with physics, named
// layers, helpers that build boxes and bodies, and a step that runs frames
// until a whole physics step has happened.
#pragma once

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/runtime/world.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <optional>

namespace physics_test {

class PhysicsFixture : public ::testing::Test, public testing_support::TestWorld {
protected:
    PhysicsFixture() : physics(engine::PhysicsWorld::Install(World())) {
        World().SetLayerName(1, "Player");
        World().SetLayerName(2, "Enemy");
        World().SetLayerName(3, "Border");
    }

    // A box collider on a new entity; with a body type, a rigidbody too.
    engine::BoxCollider2D* Box(const char* name, engine::Vec2 position, engine::Vec2 size,
                               int layer = 0, bool trigger = false,
                               std::optional<engine::RigidbodyType2D> body = std::nullopt,
                               engine::Entity* parent = nullptr) {
        engine::Entity* e = World().CreateEntity(name, parent);
        e->SetLayer(layer);
        e->GetTransform().SetPosition({position.x, position.y, 0.0f});
        if (body) {
            e->AddComponent<engine::Rigidbody2D>()->SetBodyType(*body);
        }
        auto* box = e->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }

    // Runs frames until `steps` more physics steps have run.
    void StepPhysics(int steps = 1) {
        const std::int64_t target = physics.StepCount() + steps;
        while (physics.StepCount() < target) {
            Step();
        }
    }

    engine::PhysicsWorld& physics;
};

}  // namespace physics_test
