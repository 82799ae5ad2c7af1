#include "battle/area_damage.h"

#include "battle/battle_fields.h"
#include "battle/health.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

void AreaDamage::ReadFields(engine::FieldReader& fields) {
    Damage::ReadFields(fields);
    ReadLayerMask(fields, "targetLayerMask", _targetLayerMask);
    fields.Read("applyDamageOnStart", _applyDamageOnStart);
}

void AreaDamage::Awake() {
    _boxCollider = GetComponent<engine::BoxCollider2D>();
}

void AreaDamage::OnEnable() {
    if (_hasBeenEnabledBefore && _applyDamageOnStart) {
        ApplyDamage();
    }
}

void AreaDamage::Start() {
    if (_applyDamageOnStart) {
        ApplyDamage();
    }
    _hasBeenEnabledBefore = true;
}

void AreaDamage::ApplyDamage() {
    engine::BoxCollider2D* box = _boxCollider.Get();
    if (box == nullptr) {
        return;
    }
    const engine::Vec3 p = GetTransform().Position();
    // Shapes placed this frame must be where their entities are.
    engine::Physics2D::SyncTransforms(GetWorld());
    const std::vector<engine::Collider2D*> found = engine::Physics2D::OverlapBoxAll(
        GetWorld(), {p.x, p.y}, box->Size(), 0.0f, _targetLayerMask);
    // Collect first: a death may disable shapes and change what the query saw.
    std::vector<engine::Ref<Health>> targets;
    targets.reserve(found.size());
    for (engine::Collider2D* c : found) {
        targets.emplace_back(c->GetEntity().GetComponentInParent<Health>(true));
    }
    for (const engine::Ref<Health>& target : targets) {
        // A shape on a target layer without Health anywhere above it is
        // scenery; it takes nothing.
        if (Health* h = target.Get()) {
            h->TakeDamage(_currentDamage);
        }
    }
}
