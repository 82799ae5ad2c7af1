/*
 * Reads the ray's settings and casts it. The three public queries share one private cast, which
 * rebuilds the start point from the entity's present position.
 */
#include "battle/range.h"

#include "battle/battle_fields.h"
#include "platform/physics/physics_2d.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"

void Range::ReadFields(engine::FieldReader& fields) {
    fields.Read("direction", _direction);
    fields.Read("distance", _distance);
    ReadLayerMask(fields, "targetLayerMask", _targetLayerMask);
    fields.Read("offset", _offset);
}

bool Range::TargetVisible() {
    return Cast().entity != nullptr;
}

engine::Entity* Range::GetTarget() {
    return Cast().entity;
}

engine::RaycastHit2D Range::GetTargetHit() {
    return Cast();
}

engine::RaycastHit2D Range::Cast() {
    const engine::Vec3 p = GetTransform().Position();
    // The offset is added along world axes, not turned with the entity: a unit facing left needs a
    // negative x.
    _origin = engine::Vec2{p.x, p.y} + _offset;
    return engine::Physics2D::Raycast(GetWorld(), _origin, _direction, _distance, _targetLayerMask);
}
