// A projectile in flight: moves every frame, is armed by the shooter with
// its direction, damage and push, and is removed once it is well outside
// the camera's view, so shots that miss do not fly on for ever. Arrow is the
// kind that strikes the first target entering its trigger.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"

class Damage;
class Movement;
class RigidbodyForce;
class TriggerOverlapLayer;

class RangedAttackBase : public engine::Component {
public:
    // World units beyond the camera's view at which a projectile is removed.
    static constexpr float kOffscreenMargin = 3.0f;

    void Awake() override;
    void Update() override;

    // direction.x > 0 flies right at "Enemy", otherwise left at "Player".
    void SetData(engine::Vec2 direction, float damage, float force, float forceProbability);

protected:
    engine::Ref<Damage> damage;
    engine::Ref<Movement> movement;
    engine::Ref<TriggerOverlapLayer> triggerOverlapLayer;
    engine::Ref<RigidbodyForce> rigidbodyForce;

private:
    bool IsFarOffscreen() const;
};
