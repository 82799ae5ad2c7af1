/*
 * Holds a box's size: SetSize reports the change through ShapeChanged, while ReadFields only
 * stores values.
 */
#include "platform/physics/box_collider_2d.h"

#include "platform/runtime/field_reader.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider2D::ReadFields(FieldReader& fields) {
    fields.Read("size", _size);
    if (_size.x < 0.0f || _size.y < 0.0f) {
        fields.Error("size", "expected a size of at least 0 on both axes");
        // One negative axis resets both: (3, -1) becomes (1, 1).
        _size = {1.0f, 1.0f};
    }
    Collider2D::ReadFields(fields);
}

}  // namespace engine
