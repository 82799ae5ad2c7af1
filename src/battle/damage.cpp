/*
 * Takes the component's damage amount from the designer field "currentDamage".
 */
#include "battle/damage.h"

#include "platform/runtime/field_reader.h"

void Damage::ReadFields(engine::FieldReader& fields) {
    fields.Read("currentDamage", _currentDamage);
}
