// Reads a component's designer fields from its JSON description in an entity
// template. Components override Component::ReadFields and call Read for each
// field; a missing key keeps the field's default, a value of the wrong type
// or an unknown key is an error reported with its template and JSON path.
// References to entities or components inside the same template are paths
// of names from the template root ("Body/Sprite") resolved after the whole
// tree is built; references to other templates are template names.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Entity;
class Template;
class TemplateLibrary;
class World;

class FieldReader final {
public:
    using Json = nlohmann::ordered_json;

    // root is null when only validating (no entity exists yet).
    FieldReader(const Json& fields, std::string path, const TemplateLibrary* library, World* world,
                Entity* root, std::vector<std::string>& errors,
                std::vector<std::function<void()>>* fixups);

    bool Has(const char* key) const;
    const Json* Raw(const char* key);

    void Read(const char* key, bool& out);
    void Read(const char* key, int& out);
    void Read(const char* key, float& out);
    void Read(const char* key, std::string& out);
    void Read(const char* key, Vec2& out);
    void Read(const char* key, Vec3& out);
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
    void Read(const char* key, Color& out);
    void Read(const char* key, const Template*& out);

    template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
    void Read(const char* key, E& out) {
        int v = static_cast<int>(out);
        Read(key, v);
        out = static_cast<E>(v);
    }

    template <typename T>
    void Read(const char* key, std::vector<T>& out) {
        const Json* v = Raw(key);
        if (v == nullptr) {
            return;
        }
        if (!v->is_array()) {
            Error(key, "expected an array");
            return;
        }
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            Json wrapper = Json::object();
            wrapper["v"] = (*v)[i];
            FieldReader inner(wrapper, _path + "/" + key + "/" + std::to_string(i), _library,
                              _world, _root, *_errors, _fixups);
            T item{};
            inner.Read("v", item);
            out.push_back(std::move(item));
        }
    }

    // A path of names from the template root to an entity of this template.
    void Read(const char* key, Ref<Entity>& out);
    template <typename T, typename = std::enable_if_t<!std::is_same_v<T, Entity>>>
    void Read(const char* key, Ref<T>& out) {
        ReadPath(key, [&out](Entity* e) -> bool {
            out = FindComponentOn<T>(e);
            return static_cast<bool>(out);
        });
    }

    // Reports a problem with a field (used by components' own checks).
    void Error(const char* key, const std::string& message);
    // Reports members that no Read asked for; called once after ReadFields.
    void CheckUnknownKeys(const std::set<std::string>& alsoAllowed);

    World* GetWorld() const { return _world; }
    const std::string& Path() const { return _path; }

private:
    template <typename T>
    static T* FindComponentOn(Entity* e);
    void ReadPath(const char* key, std::function<bool(Entity*)> assign);

    const Json& _fields;
    std::string _path;
    const TemplateLibrary* _library;
    World* _world;
    Entity* _root;
    std::vector<std::string>* _errors;
    std::vector<std::function<void()>>* _fixups;
    std::set<std::string> _seen;
};

}  // namespace engine

#include "platform/runtime/entity.h"

namespace engine {
template <typename T>
T* FieldReader::FindComponentOn(Entity* e) {
    return e != nullptr ? e->GetComponent<T>() : nullptr;
}
}  // namespace engine
