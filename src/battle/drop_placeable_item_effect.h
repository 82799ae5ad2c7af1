// The short fall of a placeable item into its place: on start the item
// jumps startOffsetY above where it was put and drops back in 0.1 s
// (quartic ease-in), then raises OnPlaced and shows its landing dust for
// one length of the dust's animation. On the item's root entity.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

namespace engine {
class Animator;
class Entity;
}  // namespace engine

class DropPlaceableItemEffect final : public engine::Component {
public:
    // Seconds of the fall.
    static constexpr float kDropDuration = 0.1f;
    // Items sit in front of the battlefield once they have landed.
    static constexpr float kPlacedZ = 1.0f;

    // World units above its place at which the item starts falling.
    float startOffsetY = 1.5f;
    // Raised once, when the item lands.
    engine::Event<> OnPlaced;

    // "startOffsetY", "placeDustEffect": path to the dust's entity.
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;

    engine::Routine WaitForDustAnimationToFinish();

    bool Placed() const { return _placed; }

private:
    void Land();

    engine::Ref<engine::Entity> _placeDustEffect;
    engine::Ref<engine::Animator> _placeDustEffectAnimation;
    bool _placed = false;
};
