/*
 * Connects an entity's rigid body settings to a Box2D body that PhysicsWorld creates and releases.
 * The fields hold the settings whether or not a body exists. Setters store the value first, then
 * pass it on when there is a body. Enabling installs the world's physics and asks it for a body;
 * disabling, destroying and the destructor all hand it back through DisableBody.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/physics/physics_world.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"

#include <box2d/box2d.h>

namespace engine {
namespace {

b2Body* BodyOf(void* body) {
    return static_cast<b2Body*>(body);
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Covers a component freed while it still has a body; one already without a body is left
    // alone.
    if (_physics != nullptr && _body != nullptr) {
        _physics->DisableBody(*this);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (_bodyType == type) {
        return;
    }
    // Stored before the call because BodyTypeChanged receives only this object and has to find the
    // new type in it.
    _bodyType = type;
    if (_body != nullptr) {
        _physics->BodyTypeChanged(*this);
    }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    _fixedRotation = fixed;
    ApplySettings();
}

void Rigidbody2D::SetLinearDamping(float damping) {
    _linearDamping = damping < 0.0f ? 0.0f : damping;
    ApplySettings();
}

void Rigidbody2D::SetMass(float mass) {
    // Zero, negative and NaN all fail this test and leave the previous mass in force.
    if (mass > 0.0f) {
        _mass = mass;
        ApplyMass();
    }
}

Vec2 Rigidbody2D::Velocity() const {
    if (_body == nullptr) {
        return _velocity;
    }
    const b2Vec2 v = BodyOf(_body)->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    // Kept even when a body exists, though Velocity then answers from the body, which collisions
    // and forces may have changed since.
    _velocity = velocity;
    if (_body != nullptr) {
        BodyOf(_body)->SetLinearVelocity({velocity.x, velocity.y});
    }
}

Vec2 Rigidbody2D::Position() const {
    if (_body == nullptr) {
        return GetTransform().Position().XY();
    }
    const b2Vec2 p = BodyOf(_body)->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (_body == nullptr || _bodyType != RigidbodyType2D::Dynamic) {
        return;
    }
    if (mode == ForceMode2D::Impulse) {
        // The final true wakes the body, as Box2D would otherwise ignore a push on a sleeping one.
        BodyOf(_body)->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    } else {
        BodyOf(_body)->ApplyForceToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::Install(GetWorld()).EnableBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (_physics != nullptr) {
        _physics->DisableBody(*this);
    }
}

void Rigidbody2D::OnDestroy() {
    if (_physics != nullptr) {
        _physics->DisableBody(*this);
    }
}

void Rigidbody2D::ReadFields(FieldReader& fields) {
    std::string type;
    fields.Read("bodyType", type);
    if (type == "Dynamic") {
        _bodyType = RigidbodyType2D::Dynamic;
    } else if (type == "Kinematic") {
        _bodyType = RigidbodyType2D::Kinematic;
    } else if (type == "Static") {
        // An absent field keeps the current type, while one that is present but empty or
        // unreadable is reported.
        _bodyType = RigidbodyType2D::Static;
    } else if (!type.empty() || fields.Has("bodyType")) {
        fields.Error("bodyType", "expected \"Dynamic\", \"Kinematic\" or \"Static\"");
    }
    fields.Read("linearDamping", _linearDamping);
    if (_linearDamping < 0.0f) {
        fields.Error("linearDamping", "expected a damping of at least 0");
        _linearDamping = 0.0f;
    }
    fields.Read("mass", _mass);
    // Written as a negated test so that NaN is refused as well. A refused mass becomes 1, not the
    // earlier value.
    if (!(_mass > 0.0f)) {
        fields.Error("mass", "expected a mass above 0");
        _mass = 1.0f;
    }
    fields.Read("fixedRotation", _fixedRotation);
}

void Rigidbody2D::ApplyMass() {
    b2Body* body = BodyOf(_body);
    if (body == nullptr || body->GetType() != b2_dynamicBody) {
        return;
    }
    // Recomputes mass and inertia from the shapes first, so the scaling below starts from their
    // present geometry and not from an earlier override.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    // Inertia scales with mass to keep the shapes' distribution: shapes weighing 4 with inertia 2
    // and a wanted mass of 1 give ratio 0.25 and inertia 0.5.
    const float ratio = data.mass > 0.0f ? _mass / data.mass : 1.0f;
    data.mass = _mass;
    data.I *= ratio;
    body->SetMassData(&data);
}

void Rigidbody2D::ApplySettings() {
    if (b2Body* body = BodyOf(_body)) {
        body->SetFixedRotation(_fixedRotation);
        body->SetLinearDamping(_linearDamping);
    }
}

}  // namespace engine
