// The projectile of archers, throwers and gunners: on the first entity of
// the target side entering its trigger it pushes it, damages it and is gone.
#pragma once

#include "battle/ranged_attack_base.h"
#include "platform/core/event.h"

class Arrow final : public RangedAttackBase {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTargetEntered(engine::Entity& target);

    engine::Subscription _entered;
    bool _hit = false;
};
