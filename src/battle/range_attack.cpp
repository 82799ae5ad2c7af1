/*
 * Fires a projectile when the animator raises its "Shoot" event, to which the component listens
 * while enabled. Shoot refreshes the stored aim from the target in range, creates the projectile
 * from the template and hands it facing, damage and push through SetData. The aim outlives the
 * shot, so with no target the previous one is used again.
 */
#include "battle/range_attack.h"

#include "battle/damage.h"
#include "battle/range.h"
#include "battle/ranged_attack_base.h"
#include "battle/rigidbody_force.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/animator.h"
#include "platform/runtime/entity_template.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <cmath>

namespace {

// Falls back to no rotation unless the description holds an array of three. A RangedAttackBase
// projectile has this rotation replaced in SetData.
engine::Vec3 TemplateRotation(const engine::Template& tmpl) {
    const auto& d = tmpl.Description();
    const auto r = d.find("rotation");
    if (r == d.end() || !r->is_array() || r->size() != 3) {
        return {};
    }
    return {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>()};
}

}  // namespace

void RangeAttack::ReadFields(engine::FieldReader& fields) {
    ReadBattleSound(fields, "sound", _sound);
    fields.Read("template", _template);
    fields.Read("startPosition", _startPosition);
    fields.Read("direction", _direction);
}

void RangeAttack::Awake() {
    _range = GetComponent<Range>();
    _damage = GetComponent<Damage>();
    _rigidbodyForce = GetComponent<RigidbodyForce>();
}

void RangeAttack::OnEnable() {
    if (auto* animator = GetComponent<engine::Animator>()) {
        _shootEvent = animator->RegisterEvent("Shoot", [this] { Shoot(); });
    }
}

void RangeAttack::OnDisable() {
    _shootEvent.Reset();
}

void RangeAttack::Shoot() {
    engine::Entity* muzzle = _startPosition.Get();
    const engine::Vec3 s =
        muzzle != nullptr ? muzzle->GetTransform().Position() : GetTransform().Position();
    Range* range = _range.Get();
    engine::Entity* target = range != nullptr ? range->GetTarget() : nullptr;
    if (target != nullptr) {
        // A target without a box leaves the aim unchanged, as no target does.
        if (auto* box = target->GetComponent<engine::BoxCollider2D>()) {
            const engine::Rect bounds = box->Bounds();
            const float top = bounds.YMax();
            const engine::Vec3 t = target->GetTransform().Position();
            // Aims half a unit below the box's top. From a muzzle at (0, 0, 1), a target at x 4
            // with its top at 3.5 gives (4, 3, 0), length 5, so _direction becomes (0.8, 0.6, 0).
            const engine::Vec3 aim{t.x - s.x, top - 0.5f - s.y, 1.0f - s.z};
            const float length = aim.Length();
            _direction = length > 0.00001f ? aim / length : engine::Vec3{};
        }
    }
    // By now the aim has been updated, but neither a shot nor a sound follows.
    if (_template == nullptr) {
        return;
    }
    engine::Entity* shot =
        engine::Instantiate(GetWorld(), *_template, s, TemplateRotation(*_template));
    RigidbodyForce* force = _rigidbodyForce.Get();
    if (auto* projectile = shot != nullptr ? shot->GetComponent<RangedAttackBase>() : nullptr) {
        const float facing = force != nullptr ? force->DirectionX : 1.0f;
        // Only the y of the aim is passed on; x is the shooter's facing. The example above with
        // facing 1 sends (1, 0.6), which is not a unit vector, so steeper shots travel faster.
        projectile->SetData({facing, _direction.y}, _damage ? _damage->CurrentDamage() : 0.0f,
                            force != nullptr ? force->Force : 0.0f,
                            force != nullptr ? force->ForceProbability : 1.0f);
    }
    PlayBattleSound(GetWorld(), _sound);
}
