#include "battle/movement.h"

#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/time.h"

void Movement::ReadFields(engine::FieldReader& fields) {
    fields.Read("direction", _direction);
    fields.Read("moveSpeed", _moveSpeed);
}

void Movement::Move() {
    const float step = _moveSpeed * GetTime().DeltaTime();
    engine::Transform& t = GetTransform();
    // Along the entity's own axes: a unit turned about y walks the other way.
    const engine::Vec3 right = t.Right();
    const engine::Vec3 up = t.Up();
    t.Translate(right * (_direction.x * step) + up * (_direction.y * step));
}
