// Drags its entity with the pointer: a press on the entity's own 2D shape
// picks it up, it follows the pointer in the world and is let go on release.
// A stand-alone helper for editor scenery; it depends on nothing else.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {
class Camera;
}

class Drag final : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    bool IsDragging() const { return _isDragging; }

private:
    bool _isDragging = false;
    engine::Vec2 _startPosition;
    engine::Vec2 _mousePosition;
    engine::Ref<engine::Camera> _camera;
};
