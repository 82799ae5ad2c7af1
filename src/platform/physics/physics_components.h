// Makes the physics components known to entity templates by their type
// names: "Rigidbody2D", "BoxCollider2D". Call once while building the game's
// ComponentRegistry; nothing is registered globally.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
