#include "battle/melee_attack.h"

#include "battle/damage.h"
#include "battle/health.h"
#include "battle/range.h"
#include "battle/rigidbody_force.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

void MeleeAttack::ReadFields(engine::FieldReader& fields) {
    ReadBattleSound(fields, "sound", _sound);
}

void MeleeAttack::Awake() {
    _range = GetComponent<Range>();
    _damage = GetComponent<Damage>();
    _rigidbodyForce = GetComponent<RigidbodyForce>();
}

void MeleeAttack::OnEnable() {
    if (auto* animator = GetComponent<engine::Animator>()) {
        _attackEvent = animator->RegisterEvent("Attack", [this] { Attack(); });
    }
}

void MeleeAttack::OnDisable() {
    _attackEvent.Reset();
}

void MeleeAttack::Attack() {
    Range* range = _range.Get();
    const engine::RaycastHit2D hit =
        range != nullptr ? range->GetTargetHit() : engine::RaycastHit2D{};
    if (engine::Entity* target = hit.entity) {
        // The hit's own body: a cold target's components are not searched for it.
        engine::Rigidbody2D* body = hit.rigidbody;
        if (body != nullptr && _rigidbodyForce) {
            _rigidbodyForce->AddForceToBody(*body);
        }
        if (Health* health = HealthOf(*target); health != nullptr && _damage) {
            health->TakeDamage(_damage->CurrentDamage());
        }
    }
    PlayBattleSound(GetWorld(), _sound);
}

Health* MeleeAttack::HealthOf(engine::Entity& target) {
    // Blow after blow lands on the same opponent: its health is looked up
    // once, not searched for among its components at every blow.
    if (_healthOwner.Get() == &target) {
        if (Health* health = _health.Get(); health != nullptr && !health->IsBeingDestroyed()) {
            return health;
        }
    }
    Health* health = target.GetComponent<Health>();
    _healthOwner = &target;
    _health = health;
    return health;
}
