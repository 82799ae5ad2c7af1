// Straight travel in the entity's own frame at a fixed speed. A unit or
// projectile turned 180° about y travels towards -x with the same positive
// direction, which is how the enemy side walks left. The owner calls Move
// once a frame.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"

class Movement final : public engine::Component {
public:
    void ReadFields(engine::FieldReader& fields) override;

    void Move();

    engine::Vec2 Direction() const { return _direction; }
    void SetDirection(engine::Vec2 v) { _direction = v; }
    // World units per second.
    float MoveSpeed() const { return _moveSpeed; }
    void SetMoveSpeed(float v) { _moveSpeed = v; }

private:
    engine::Vec2 _direction{1.0f, 0.0f};
    float _moveSpeed = 0.0f;
};
