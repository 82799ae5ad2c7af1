/*
 * Passes a collider's state changes on to the physics world that keeps its _physics and _fixture
 * pointers. Enabling installs or finds that world; the setters notify it only while a fixture
 * exists, so earlier changes are just stored.
 */
#include "platform/physics/collider_2d.h"

#include "platform/physics/physics_world.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"

#include <cmath>

namespace engine {

Collider2D::~Collider2D() {
    // Goes by _physics alone, so a collider without a fixture is forgotten too.
    if (_physics != nullptr) {
        _physics->ForgetCollider(*this);
    }
}

void Collider2D::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) {
        return;
    }
    _isTrigger = isTrigger;
    if (_physics != nullptr && _fixture != nullptr) {
        _physics->ColliderChanged(*this, true);
    }
}

void Collider2D::SetOffset(Vec2 offset) {
    _offset = offset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (_physics != nullptr && _fixture != nullptr) {
        _physics->ColliderChanged(*this, false);
    }
}

Rect Collider2D::Bounds() const {
    const ColliderBox box = LocalBox();
    const Affine& m = GetTransform().WorldMatrix();
    const Vec3 c = m.TransformPoint({box.center.x, box.center.y, 0.0f});
    const float hx = box.size.x * 0.5f;
    const float hy = box.size.y * 0.5f;
    // Absolute values add up each local axis's reach, so the result encloses the turned box. A 2×1
    // box turned 90° about z has half sizes of about 0.5 and 1.
    const Vec2 extent{std::fabs(m.m[0][0]) * hx + std::fabs(m.m[0][1]) * hy,
                      std::fabs(m.m[1][0]) * hx + std::fabs(m.m[1][1]) * hy};
    return Rect::MinMax(c.XY() - extent, c.XY() + extent);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    return _physics != nullptr ? _physics->RigidbodyOf(*this) : nullptr;
}

void Collider2D::OnEnable() {
    PhysicsWorld::Install(GetWorld()).EnableCollider(*this);
}

void Collider2D::OnDisable() {
    if (_physics != nullptr) {
        _physics->DisableCollider(*this);
    }
}

void Collider2D::OnDestroy() {
    if (_physics != nullptr) {
        _physics->DisableCollider(*this);
    }
}

// Stores the values without notifying physics, unlike the setters.
void Collider2D::ReadFields(FieldReader& fields) {
    fields.Read("isTrigger", _isTrigger);
    fields.Read("offset", _offset);
}

}  // namespace engine
