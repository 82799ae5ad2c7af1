// Entity templates: JSON descriptions of an entity tree with its components
// and their designer fields, instantiated at a position and rotation. Units,
// projectiles, items and effects are templates. Component types are known to
// the ComponentRegistry by name; a TemplateLibrary loads and checks every
// template of the content at start-up so that a bad one stops the game with
// its file and path instead of failing in a battle.
//
// Description of one entity:
//   { "name": "Knight", "tag": "Player", "layer": "Units", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//     "components": [ { "type": "Health", "health": 10 }, ... ],
//     "children": [ ...entities... ] }
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/entity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Component;
class Entity;
class World;
class TemplateLibrary;

class ComponentRegistry final {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using Attach = std::function<Component*(Entity&)>;

    template <typename T>
    void Register(const std::string& typeName) {
        _types[typeName] = Type{[] { return std::make_unique<T>(); },
                                [](Entity& e) -> Component* { return e.AddComponent<T>(); }};
    }
    bool Has(const std::string& typeName) const { return _types.count(typeName) != 0; }
    std::unique_ptr<Component> CreateDetached(const std::string& typeName) const;
    Component* AddTo(Entity& entity, const std::string& typeName) const;

private:
    struct Type {
        Factory create;
        Attach attach;
    };
    std::map<std::string, Type> _types;
};

class Template final {
public:
    using Json = nlohmann::ordered_json;
    Template(std::string name, std::string file, Json description)
        : _name(std::move(name)), _file(std::move(file)), _description(std::move(description)) {}

    const std::string& Name() const { return _name; }
    const std::string& File() const { return _file; }
    const Json& Description() const { return _description; }
    const TemplateLibrary* Library() const { return _library; }

private:
    friend class TemplateLibrary;
    const TemplateLibrary* _library = nullptr;
    std::string _name;
    std::string _file;
    Json _description;
};

class TemplateLibrary final {
public:
    explicit TemplateLibrary(const ComponentRegistry& registry) : _registry(&registry) {}

    // Adds a template; the name must be unique.
    bool Add(std::string name, std::string file, Template::Json description, std::string& error);
    // Loads every *.json in folder (recursively); the file stem is the name.
    // Returns one message per problem ("file: path: message").
    std::vector<std::string> LoadFolder(const std::string& folder);
    // Checks every template: component types exist, fields read, paths
    // resolve, template references name known templates. Trial instances are
    // built in world and destroyed before any of their hooks runs.
    std::vector<std::string> Validate(World& world) const;

    const Template* Find(const std::string& name) const;
    const ComponentRegistry& Registry() const { return *_registry; }

private:
    const ComponentRegistry* _registry;
    std::map<std::string, std::unique_ptr<Template>> _templates;
};

// Builds the template's tree at a world position and rotation (Euler
// degrees), under parent or at the scene root. Awake and OnEnable of its
// active entities have run when this returns.
Entity* Instantiate(World& world, const Template& tmpl, Vec3 position, Vec3 eulerDegrees = {},
                    Entity* parent = nullptr);

}  // namespace engine
