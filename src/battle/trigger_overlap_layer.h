// Reports entities on the target layers entering and leaving this entity's
// trigger area (borders, the enemy's response zone, projectiles). A shape
// disabled or destroyed inside the area is reported as leaving.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

#include <cstdint>

class TriggerOverlapLayer final : public engine::Component {
public:
    engine::Event<engine::Entity&> OnTriggerEntered;
    engine::Event<engine::Entity&> OnTriggerExited;

    void ReadFields(engine::FieldReader& fields) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    std::uint32_t TargetLayerMask() const { return _targetLayerMask; }
    void SetTargetLayerMask(std::uint32_t mask) { _targetLayerMask = mask; }

private:
    std::uint32_t _targetLayerMask = 0;
};
