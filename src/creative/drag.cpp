/*
 * Moves the entity by touch 0, polled every frame. A press that hits the entity's own collider
 * stores the gap between pointer and entity, and later frames subtract that gap, so the entity
 * keeps its place under the finger.
 */
#include "creative/drag.h"

#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

void Drag::Awake() {
    _camera = engine::Camera::Main(GetWorld());
}

void Drag::Update() {
    const auto* input = GetWorld().GetService<engine::Input>();
    const engine::Camera* camera = _camera.Get();
    if (input == nullptr || camera == nullptr || input->TouchCount() == 0) {
        _isDragging = false;
        return;
    }
    const engine::Touch touch = input->GetTouch(0);
    const engine::Vec3 w = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0.0f});
    _mousePosition = {w.x, w.y};
    engine::Transform& t = GetTransform();
    if (touch.phase == engine::TouchPhase::Began) {
        engine::Physics2D::SyncTransforms(GetWorld());
        const engine::Collider2D* hit = engine::Physics2D::OverlapPoint(GetWorld(), _mousePosition);
        if (hit != nullptr && &hit->GetEntity() == &GetEntity()) {
            const engine::Vec3 p = t.LocalPosition();
            // With the pointer at x 3 and the entity at 1 the gap is 2; moving the pointer to 4
            // puts the entity at 2.
            _startPosition = {_mousePosition.x - p.x, _mousePosition.y - p.y};
            _isDragging = true;
        }
    }
    if (_isDragging) {
        t.SetLocalPosition(
            {_mousePosition.x - _startPosition.x, _mousePosition.y - _startPosition.y, 0.0f});
    }
    // Tested after the move, so the release frame still applies its position.
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        _isDragging = false;
    }
}
