/*
 * Applies hits and heals to a hit-point count and reports each to listeners.
 */
#include "battle/health.h"

#include "platform/runtime/field_reader.h"

void Health::ReadFields(engine::FieldReader& fields) {
    fields.Read("currentHealth", _currentHealth);
}

void Health::TakeDamage(float healthDamageAmount) {
    _healthBeforeHit = _currentHealth;
    _currentHealth -= healthDamageAmount;
    OnHealthChanged.Raise(_currentHealth);
    // Tested after the listeners ran, so health they set counts.
    if (!(_currentHealth > 0.0f)) {
        _currentHealth = 0.0f;
        OnDeath.Raise();
    }
}
