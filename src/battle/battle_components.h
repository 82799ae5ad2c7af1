// Makes the battle's components known to entity templates by their type
// names ("Health", "UnitBaseManager", ...). Call once while building the
// game's ComponentRegistry, before templates are loaded.
#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

void RegisterBattleComponents(engine::ComponentRegistry& registry);
