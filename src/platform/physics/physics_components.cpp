/*
 * Binds the concrete physics classes to their template names; the abstract Collider2D gets no
 * entry.
 */
#include "platform/physics/physics_components.h"

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/runtime/entity_template.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody2D>("Rigidbody2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
}

}  // namespace engine
