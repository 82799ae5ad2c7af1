// A melee unit's blow, called by its attack clip at the hit frame: pushes and
// damages the nearest target on the unit's ray, and always plays the swing.
#pragma once

#include "battle/battle_sound.h"
#include "platform/core/event.h"
#include "platform/runtime/component.h"

class Damage;
class Health;
class Range;
class RigidbodyForce;

namespace engine {
class Entity;
}  // namespace engine

class MeleeAttack final : public engine::Component {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Attack();

private:
    // target's Health (as GetComponent finds it), remembered for the next blow.
    Health* HealthOf(engine::Entity& target);

    BattleSound _sound = BattleSound::LightMeeleSlash;
    engine::Ref<Range> _range;
    engine::Ref<Damage> _damage;
    engine::Ref<RigidbodyForce> _rigidbodyForce;
    engine::Subscription _attackEvent;
    engine::Ref<engine::Entity> _healthOwner;
    engine::Ref<Health> _health;
};
