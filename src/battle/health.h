// Hit points of a unit or a placeable item. TakeDamage is the only way they
// change in battle; every hit reports the new value, and every hit that
// leaves nothing reports a death (listeners that must react once unsubscribe
// when they first hear it).
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

class Health final : public engine::Component {
public:
    // Raised after every hit with the value before clamping (can be negative).
    engine::Event<float> OnHealthChanged;
    engine::Event<> OnDeath;

    void ReadFields(engine::FieldReader& fields) override;

    // A negative amount heals; health is not capped.
    void TakeDamage(float healthDamageAmount);

    float CurrentHealth() const { return _currentHealth; }
    void SetCurrentHealth(float value) { _currentHealth = value; }
    // What the latest hit started from, so a listener can tell a hurt from
    // a heal whatever was set directly before it.
    float HealthBeforeHit() const { return _healthBeforeHit; }

private:
    float _currentHealth = 0.0f;
    float _healthBeforeHit = 0.0f;
};
