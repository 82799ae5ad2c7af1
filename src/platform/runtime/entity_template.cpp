/*
 * Loads JSON templates from a folder and builds entity trees from them. LoadFolder parses the
 * files and Add stores each under its name; Build then walks a stored description with
 * BuildEntity, which calls itself for children and collects errors and fixups in a BuildContext.
 * Instantiate and Validate both call Build inside a construction scope: one keeps the tree and
 * logs its errors, the other destroys it and returns them.
 */
#include "platform/runtime/entity_template.h"

#include "platform/core/log.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::unique_ptr<Component> ComponentRegistry::CreateDetached(const std::string& typeName) const {
    auto it = _types.find(typeName);
    return it == _types.end() ? nullptr : it->second.create();
}

Component* ComponentRegistry::AddTo(Entity& entity, const std::string& typeName) const {
    auto it = _types.find(typeName);
    return it == _types.end() ? nullptr : it->second.attach(entity);
}

bool TemplateLibrary::Add(std::string name, std::string file, Template::Json description,
                          std::string& error) {
    // The first template with a name wins; a later one is refused and the stored one stays
    // untouched.
    if (_templates.count(name) != 0) {
        error = file + ": a template named \"" + name + "\" already exists";
        return false;
    }
    if (!description.is_object()) {
        error = file + ": a template is a JSON object";
        return false;
    }
    auto t = std::make_unique<Template>(name, std::move(file), std::move(description));
    t->_library = this;
    _templates[name] = std::move(t);
    return true;
}

std::vector<std::string> TemplateLibrary::LoadFolder(const std::string& folder) {
    std::vector<std::string> errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        errors.push_back(folder + ": no such folder");
        return errors;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the winner among equal names the same on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        Template::Json json = Template::Json::parse(text.str(), nullptr, false);
        if (json.is_discarded()) {
            errors.push_back(path.string() + ": not valid JSON");
            continue;
        }
        std::string error;
        // The name is the file name alone: old/knight.json and units/knight.json are both
        // "knight", so the first is kept and the second refused.
        if (!Add(path.stem().string(), path.string(), std::move(json), error)) {
            errors.push_back(error);
        }
    }
    return errors;
}

const Template* TemplateLibrary::Find(const std::string& name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : it->second.get();
}

namespace {

using Json = nlohmann::ordered_json;

// Shared by the whole recursion of one build. root is the first entity created, and while it is
// null BuildEntity knows it is at the top.
struct BuildContext {
    World& world;
    const Template& tmpl;
    Entity* root = nullptr;
    std::vector<std::string> errors;
    std::vector<std::function<void()>> fixups;
};

// Gives false only for a malformed value, and then leaves out as it was; an absent key is fine and
// keeps the caller's default. Two numbers keep the old z: scale [3, 4] over (1, 1, 1) gives (3, 4,
// 1).
bool ReadVec3(const Json& desc, const char* key, Vec3& out) {
    if (!desc.contains(key)) {
        return true;
    }
    const Json& v = desc[key];
    if (!v.is_array() || v.size() < 2 || v.size() > 3) {
        return false;
    }
    float f[3] = {out.x, out.y, out.z};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        f[i] = v[i].get<float>();
    }
    out = {f[0], f[1], f[2]};
    return true;
}

// Builds desc and what lies below it, parent before children. path follows the JSON position, so
// an error reads like units/knight.json/children/0/components/1/type. Null means that desc is not
// an object; other mistakes go to ctx.errors and building goes on.
Entity* BuildEntity(BuildContext& ctx, const Json& desc, const std::string& path, Entity* parent) {
    static const std::set<std::string> kEntityKeys = {"name",   "tag",        "layer",
                                                      "active", "position",   "rotation",
                                                      "scale",  "components", "children"};
    if (!desc.is_object()) {
        ctx.errors.push_back(path + ": an entity is a JSON object");
        return nullptr;
    }
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        if (kEntityKeys.count(it.key()) == 0) {
            ctx.errors.push_back(path + "/" + it.key() + ": unknown field");
        }
    }
    // Only the top entity takes the template's name; unnamed ones below it are called "Entity".
    std::string name = ctx.root == nullptr ? ctx.tmpl.Name() : "Entity";
    if (desc.contains("name")) {
        if (desc["name"].is_string()) {
            name = desc["name"].get<std::string>();
        } else {
            ctx.errors.push_back(path + "/name: expected a string");
        }
    }
    Entity* e = ctx.world.CreateEntity(name, parent);
    if (ctx.root == nullptr) {
        // Set before components are read, as their FieldReader is given the root.
        ctx.root = e;
    }
    if (desc.contains("tag")) {
        if (desc["tag"].is_string()) {
            e->SetTag(desc["tag"].get<std::string>());
        } else {
            ctx.errors.push_back(path + "/tag: expected a string");
        }
    }
    if (desc.contains("layer")) {
        // A number counts as an error too, since layers are given by name. After an error the
        // entity keeps the layer it was created with, not its parent's.
        const int layer = desc["layer"].is_string()
                              ? ctx.world.NameToLayer(desc["layer"].get<std::string>())
                              : -1;
        if (layer < 0) {
            ctx.errors.push_back(path + "/layer: expected the name of a known layer");
        } else {
            e->SetLayer(layer);
        }
    } else if (parent != nullptr) {
        e->SetLayer(parent->Layer());
    }
    Vec3 position{}, rotation{}, scale = Vec3::One();
    if (!ReadVec3(desc, "position", position)) {
        ctx.errors.push_back(path + "/position: expected [x, y] or [x, y, z]");
    }
    if (!ReadVec3(desc, "rotation", rotation)) {
        ctx.errors.push_back(path + "/rotation: expected [x, y, z]");
    }
    if (!ReadVec3(desc, "scale", scale)) {
        ctx.errors.push_back(path + "/scale: expected [x, y, z]");
    }
    e->GetTransform().SetLocalPosition(position);
    e->GetTransform().SetLocalEulerAngles(rotation);
    e->GetTransform().SetLocalScale(scale);

    if (desc.contains("components")) {
        const Json& comps = desc["components"];
        if (!comps.is_array()) {
            ctx.errors.push_back(path + "/components: expected an array");
        } else {
            for (std::size_t i = 0; i < comps.size(); ++i) {
                const std::string cpath = path + "/components/" + std::to_string(i);
                const Json& cd = comps[i];
                if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
                    ctx.errors.push_back(cpath + ": a component needs a \"type\" name");
                    continue;
                }
                const std::string type = cd["type"].get<std::string>();
                Component* c = ctx.tmpl.Library()->Registry().AddTo(*e, type);
                if (c == nullptr) {
                    ctx.errors.push_back(cpath + "/type: unknown component type \"" + type + "\"");
                    continue;
                }
                FieldReader reader(cd, cpath, ctx.tmpl.Library(), &ctx.world, ctx.root, ctx.errors,
                                   &ctx.fixups);
                bool enabled = true;
                reader.Read("enabled", enabled);
                c->ReadFields(reader);
                // Must follow the reads, since "enabled" and the component's own keys are not
                // listed here. "type" is, because it was taken from the JSON directly and not
                // through the reader.
                reader.CheckUnknownKeys({"type"});
                // Hooks are deferred during the build, so this only records the flag and OnEnable
                // cannot run on half-read fields.
                c->SetEnabled(enabled);
            }
        }
    }
    if (desc.contains("children")) {
        const Json& children = desc["children"];
        if (!children.is_array()) {
            ctx.errors.push_back(path + "/children: expected an array");
        } else {
            for (std::size_t i = 0; i < children.size(); ++i) {
                BuildEntity(ctx, children[i], path + "/children/" + std::to_string(i), e);
            }
        }
    }
    if (desc.contains("active")) {
        if (desc["active"].is_boolean()) {
            e->SetActive(desc["active"].get<bool>());
        } else {
            ctx.errors.push_back(path + "/active: expected true or false");
        }
    }
    return e;
}

// position and euler are in world space, even under a parent, and replace the root's described
// position and rotation; its scale stays. A described position of [5, 0] with a call for (1, 2, 0)
// ends at (1, 2, 0).
Entity* Build(World& world, const Template& tmpl, Vec3 position, Vec3 euler, Entity* parent,
              std::vector<std::string>& errors) {
    BuildContext ctx{world, tmpl};
    BuildEntity(ctx, tmpl.Description(), tmpl.File(), parent);
    if (ctx.root != nullptr) {
        ctx.root->GetTransform().SetPosition(position);
        ctx.root->GetTransform().SetEulerAngles(euler);
    }
    // Work queued while reading fields waits until the whole tree exists, because a parent's
    // components are read before its children are built.
    for (auto& fix : ctx.fixups) {
        fix();
    }
    errors = std::move(ctx.errors);
    return ctx.root;
}

}  // namespace

// Builds each template for real in the given world, so that every component's own ReadFields
// checks its fields; each trial is destroyed before the next begins.
std::vector<std::string> TemplateLibrary::Validate(World& world) const {
    std::vector<std::string> all;
    for (const auto& [name, tmpl] : _templates) {
        std::vector<std::string> errors;
        World::ConstructionScope scope(world);
        Entity* root = Build(world, *tmpl, {}, {}, nullptr, errors);
        // Destroyed before the scope ends, so no hook of the trial ever runs.
        if (root != nullptr) {
            world.DestroyImmediate(root);
        }
        all.insert(all.end(), errors.begin(), errors.end());
    }
    return all;
}

Entity* Instantiate(World& world, const Template& tmpl, Vec3 position, Vec3 eulerDegrees,
                    Entity* parent) {
    std::vector<std::string> errors;
    Entity* root = nullptr;
    {
        // The inner block ends the scope, and with it the deferral of hooks, before errors are
        // logged; by then fields are read and fixups have run.
        World::ConstructionScope scope(world);
        root = Build(world, tmpl, position, eulerDegrees, parent, errors);
    }
    // Errors do not undo the build: the caller gets what could be made, and null when the
    // description is no object.
    for (const auto& e : errors) {
        Log().error("Template {}: {}", tmpl.Name(), e);
    }
    return root;
}

}  // namespace engine
