// Hit points one blow, shot or blast takes from its target. Set by the unit
// from its statistics, by a projectile when it is armed, or by the template.
#pragma once

#include "platform/runtime/component.h"

class Damage : public engine::Component {
public:
    void ReadFields(engine::FieldReader& fields) override;

    float CurrentDamage() const { return _currentDamage; }
    void SetCurrentDamage(float value) { _currentDamage = value; }

protected:
    float _currentDamage = 0.0f;
};
