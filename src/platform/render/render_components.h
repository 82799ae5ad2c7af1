// Makes the render components known to entity templates by their type
// names: "Camera", "SpriteRenderer", "Animator". Called once at start-up on
// the game's ComponentRegistry, before templates are loaded.
#pragma once

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
