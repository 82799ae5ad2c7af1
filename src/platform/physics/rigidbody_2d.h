// A body that moves an entity by physics: velocity, forces, impulses and
// pushes from other bodies. Colliders on its entity and its children move
// with it. After each step a dynamic or kinematic body writes its position
// (and z rotation unless fixed) back to the transform; a game move of the
// transform teleports the body before the next step. Bodies never sleep.
// Designer fields: "bodyType" ("Dynamic", "Kinematic", "Static"),
// "linearDamping", "mass", "fixedRotation".
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/component.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D : std::int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : std::int32_t { Force = 0, Impulse = 1 };

class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool fixed);
    // Fraction of velocity lost per second, roughly (Box2D's damping).
    float LinearDamping() const { return _linearDamping; }
    void SetLinearDamping(float damping);
    // Kilograms, whatever the collider sizes; must be above 0.
    float Mass() const { return _mass; }
    void SetMass(float mass);

    // World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Position of the body as simulated (the transform follows after a step).
    Vec2 Position() const;

    // Force: Newtons over the next step. Impulse: an instant change of
    // momentum (velocity changes by impulse / mass). Ignored unless dynamic.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ReadFields(FieldReader& fields) override;

private:
    friend class PhysicsWorld;

    // Sets the body's mass after its shapes changed (Box2D derives it from them).
    void ApplyMass();
    void ApplySettings();

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    bool _fixedRotation = false;
    float _linearDamping = 0.0f;
    float _mass = 1.0f;

    PhysicsWorld* _physics = nullptr;
    void* _body = nullptr;
    std::int32_t _bodyIndex = -1;
    bool _releasing = false;  // colliders must not attach while the body goes away
    Vec2 _velocity;           // kept while there is no body
};

}  // namespace engine
