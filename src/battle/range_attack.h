// A ranged unit's shot, called by its attack clip at the hit frame: creates
// the projectile at the muzzle, aimed at the top of the target's box, and
// arms it with the unit's facing, damage and push.
#pragma once

#include "battle/battle_sound.h"
#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"

namespace engine {
class Template;
}  // namespace engine

class Damage;
class Range;
class RigidbodyForce;

class RangeAttack final : public engine::Component {
public:
    // "sound", "template" (projectile template), "startPosition" (path to the
    // muzzle entity), "direction" (aim until a first target is seen).
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Shoot();

    engine::Vec3 LastAim() const { return _direction; }

private:
    BattleSound _sound = BattleSound::BowShooting;
    const engine::Template* _template = nullptr;
    engine::Ref<engine::Entity> _startPosition;
    engine::Vec3 _direction{1.0f, 0.0f, 0.0f};
    engine::Ref<Range> _range;
    engine::Ref<Damage> _damage;
    engine::Ref<RigidbodyForce> _rigidbodyForce;
    engine::Subscription _shootEvent;
};
