// A unit's look-ahead: a ray from its front edge along its facing that finds
// the nearest target on the target layers. Each call casts its own ray, so
// a unit asks at most once a frame to decide and once more to strike.
#pragma once

#include "platform/math/vec.h"
#include "platform/physics/raycast_hit_2d.h"
#include "platform/runtime/component.h"

#include <cstdint>

namespace engine {
class Entity;
}  // namespace engine

class Range final : public engine::Component {
public:
    void ReadFields(engine::FieldReader& fields) override;

    bool TargetVisible();
    // The entity owning the nearest hit shape's body, or null. Valid for this
    // frame only.
    engine::Entity* GetTarget();
    // The nearest hit, with its body at hand (no look-up on the target).
    // Valid for this frame only.
    engine::RaycastHit2D GetTargetHit();

    engine::Vec2 Direction() const { return _direction; }
    void SetDirection(engine::Vec2 v) { _direction = v; }
    float Distance() const { return _distance; }
    void SetDistance(float v) { _distance = v; }
    std::uint32_t TargetLayerMask() const { return _targetLayerMask; }
    void SetTargetLayerMask(std::uint32_t mask) { _targetLayerMask = mask; }
    engine::Vec2 Offset() const { return _offset; }
    void SetOffset(engine::Vec2 v) { _offset = v; }
    // Where the last ray started, for inspection.
    engine::Vec2 Origin() const { return _origin; }

private:
    engine::RaycastHit2D Cast();

    engine::Vec2 _direction{1.0f, 0.0f};
    float _distance = 0.0f;
    std::uint32_t _targetLayerMask = 0;
    engine::Vec2 _offset;
    engine::Vec2 _origin;
};
