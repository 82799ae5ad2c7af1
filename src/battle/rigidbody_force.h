// The knock-back a blow or projectile gives: a horizontal push of Force
// towards DirectionX (+1 right, -1 left), happening with ForceProbability.
// A probability of 1 or more always pushes and draws no random number.
#pragma once

#include "platform/physics/rigidbody_2d.h"
#include "platform/runtime/component.h"

class RigidbodyForce final : public engine::Component {
public:
    float DirectionX = 1.0f;
    float Force = 0.0f;
    engine::ForceMode2D ForceMode = engine::ForceMode2D::Impulse;
    float ForceProbability = 1.0f;

    void ReadFields(engine::FieldReader& fields) override;

    void AddForceToBody(engine::Rigidbody2D& body);
};
