// Loads what battles are built from: the battle art (every SVG under the
// art folders listed here, rasterised as each folder's sprites.json says)
// and every entity template under content/templates, checked against the
// component registry. The loaded TemplateLibrary becomes a world service,
// which spawners use to instantiate UnitData::Template() by name.
#pragma once

#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class SpriteLibrary;
class Template;
class TemplateLibrary;
class World;
}  // namespace engine

// Loads every sprite of the battle art folders under artFolder
// (content/art). Returns one message per sprite that failed.
std::vector<std::string> LoadBattleSprites(engine::SpriteLibrary& sprites,
                                           const std::string& artFolder);

// Registers the engine's and the battle's components, loads and validates
// the templates of templatesFolder (content/templates) in world. The world
// keeps the registry and the library as services (the library is freed
// first). Sprites and the catalogue must be there before, as templates name
// them. Returns one message per problem ("file: path: message").
std::vector<std::string> LoadBattleTemplates(engine::World& world,
                                             const std::string& templatesFolder);

// Finds a template by name through the world's TemplateLibrary service.
const engine::Template* FindBattleTemplate(const engine::World& world, const std::string& name);
