// Damage dealt to everything on the target layers inside the entity's box
// (bombs, cannon shots). With applyDamageOnStart it strikes once on start
// and again each time the entity is re-activated; ApplyDamage strikes now.
// A target with two shapes in the box is hit twice.
#pragma once

#include "battle/damage.h"
#include "platform/runtime/object.h"

#include <cstdint>

namespace engine {
class BoxCollider2D;
}  // namespace engine

class AreaDamage final : public Damage {
public:
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void ApplyDamage();

    std::uint32_t TargetLayerMask() const { return _targetLayerMask; }
    void SetTargetLayerMask(std::uint32_t mask) { _targetLayerMask = mask; }
    bool ApplyDamageOnStart() const { return _applyDamageOnStart; }
    void SetApplyDamageOnStart(bool apply) { _applyDamageOnStart = apply; }

private:
    std::uint32_t _targetLayerMask = 0;
    bool _applyDamageOnStart = false;
    engine::Ref<engine::BoxCollider2D> _boxCollider;
    bool _hasBeenEnabledBefore = false;
};
