#include "battle/arrow.h"

#include "battle/damage.h"
#include "battle/health.h"
#include "battle/rigidbody_force.h"
#include "battle/trigger_overlap_layer.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

void Arrow::Awake() {
    RangedAttackBase::Awake();
    if (TriggerOverlapLayer* t = triggerOverlapLayer.Get()) {
        _entered = t->OnTriggerEntered.Subscribe([this](engine::Entity& e) { OnTargetEntered(e); });
    }
}

void Arrow::OnDestroy() {
    _entered.Reset();
}

void Arrow::OnTargetEntered(engine::Entity& target) {
    // Two units entering in one step would both be struck before the removal
    // lands at the end of the frame; an arrow strikes once.
    if (_hit) {
        return;
    }
    _hit = true;
    if (auto* body = target.GetComponent<engine::Rigidbody2D>();
        body != nullptr && rigidbodyForce) {
        rigidbodyForce->AddForceToBody(*body);
    }
    if (auto* health = target.GetComponent<Health>(); health != nullptr && damage) {
        health->TakeDamage(damage->CurrentDamage());
    }
    GetWorld().Destroy(&GetEntity());
}
