/*
 * Moves the playground's walkers and runs the crate loop. CratePusher's routine pushes one crate
 * per interval; a crate entering the goal's trigger makes GoalCounter count it, add a marker and
 * hand it back through CratePusher::Return. CratePusher also calls Return itself for crates that
 * stall on the way, so both outcomes end at the start position.
 */
#include "scenes/playground/playground_components.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/world.h"

namespace playground {

void Walker::Update() {
    engine::Transform& t = GetTransform();
    // The y rotation is the only record of direction: 0 faces right, 180 faces left. Turning only
    // when facing outward stops a walker still beyond the edge, say at 7.52, from flipping again
    // next frame.
    const bool facingLeft = t.LocalEulerAngles().y > 90.0f;
    engine::Vec3 p = t.LocalPosition();
    p.x += (facingLeft ? -speed : speed) * GetTime().DeltaTime();
    if (p.x > maxX && !facingLeft) {
        t.SetLocalEulerAngles({0, 180, 0});
    } else if (p.x < minX && facingLeft) {
        t.SetLocalEulerAngles({0, 0, 0});
    }
    t.SetLocalPosition(p);
}

void CratePusher::Start() {
    StartRoutine(PushLoop());
}

void CratePusher::Update() {
    // A crate that stopped short of the goal goes back to try again.
    for (std::size_t i = 0; i < crates.size(); ++i) {
        engine::Entity* crate = crates[i].Get();
        auto* body = crate != nullptr ? crate->GetComponent<engine::Rigidbody2D>() : nullptr;
        // The limit is a squared speed, so 0.0025 means 0.05 units a second. The distance test
        // spares crates waiting at their start: one starting at -7.4 must be past -6.4.
        if (body != nullptr && body->Velocity().SqrLength() < 0.0025f &&
            crate->GetTransform().Position().x > starts[i].x + 1.0f) {
            Return(*crate);
        }
    }
}

engine::Routine CratePusher::PushLoop() {
    for (;;) {
        // Waiting comes first so that the continue paths below cannot spin without yielding.
        co_await engine::WaitSeconds{interval};
        if (crates.empty()) {
            continue;
        }
        engine::Entity* crate = crates[_next % crates.size()].Get();
        // Advancing before the null check lets a destroyed crate use up its turn instead of
        // blocking the rest.
        ++_next;
        if (crate == nullptr) {
            continue;
        }
        if (auto* body = crate->GetComponent<engine::Rigidbody2D>()) {
            body->AddImpulse(impulse);
        }
    }
}

// Finds the start by the crate's index, so crates and starts must stay parallel; an unlisted
// entity is left alone.
void CratePusher::Return(engine::Entity& crate) {
    for (std::size_t i = 0; i < crates.size(); ++i) {
        if (crates[i].Get() == &crate) {
            crate.GetTransform().SetPosition(starts[i]);
            if (auto* body = crate.GetComponent<engine::Rigidbody2D>()) {
                body->SetVelocity({0, 0});
            }
        }
    }
}

void GoalCounter::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.GetEntity().CompareTag("Crate")) {
        return;
    }
    ++count;
    // Must follow the increment, since AddMarker places the marker from count - 1.
    AddMarker();
    if (auto* pusher = GetWorld().FindFirst<CratePusher>()) {
        pusher->Return(other.GetEntity());
    }
}

void GoalCounter::AddMarker() {
    auto* sprites = GetWorld().GetService<engine::SpriteLibrary>();
    const engine::Sprite* sprite = sprites != nullptr ? sprites->FindSprite(markerSprite) : nullptr;
    if (sprite == nullptr) {
        return;
    }
    // Five markers a row, rows stacking upwards above the goal.
    const int index = count - 1;
    // Count 12 gives index 11, so column 1 and row 1: x = -1.05, y = 1.9.
    engine::Entity* marker = GetWorld().CreateEntity("Marker", &GetEntity());
    marker->GetTransform().SetLocalPosition({-1.35f + 0.3f * static_cast<float>(index % 10),
                                             1.6f + 0.3f * static_cast<float>(index / 10), 0.0f});
    auto* r = marker->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(20);
}

}  // namespace playground
