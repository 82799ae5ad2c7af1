// A thing in a scene: name, tag, layer, active flag, a transform, children and
// components. The world owns every entity; destroying one destroys its
// children. Keep Ref<Entity> rather than Entity* across frames.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class World;

namespace detail {
// One address per type: the id a component carries and look-ups compare.
template <typename T>
struct TypeKey {
    static constexpr char id = 0;
};
template <typename T>
const void* TypeKeyOf() {
    return &TypeKey<T>::id;
}
}  // namespace detail

class Entity final : public Object {
public:
    Entity(World& world, std::string name);
    ~Entity() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // Layer index 0..31; names come from the world's layer table.
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        _layer = layer;
        ++_layerEdits;
    }
    // Grows with every SetLayer of any entity, so systems that mirror layers
    // (physics filters) need to look at them only after one.
    static std::uint64_t LayerEdits() { return _layerEdits; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsBeingDestroyed() const { return _destroyRequested; }
    bool SurvivesSceneChange() const;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    World& GetWorld() const { return *_world; }

    Entity* Parent() const { return _parent; }
    // Moves this entity under parent (nullptr: to the scene root). With
    // worldPositionStays the world position is kept, else the local one.
    void SetParent(Entity* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return _children.size(); }
    Entity* GetChild(std::size_t index) const { return _children[index].get(); }
    // Child by name or by a path of names ("Panel/Button"), active or not;
    // of siblings sharing a name, the first active one, else the first.
    Entity* FindChild(std::string_view path) const;
    // Names from the scene root down to this entity, joined by '/'.
    std::string Path() const;
    Entity* Root();

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);

    // A final component type is found by comparing type ids; any other type
    // (a base class or an interface) is cast once and remembered until a
    // component is added to or removed from this entity.
    template <typename T>
    T* GetComponent() const {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
            const void* key = detail::TypeKeyOf<T>();
            for (const auto& c : _components) {
                if (c->_typeKey == key && !c->_destroyed) {
                    return static_cast<T*>(c.get());
                }
            }
            return nullptr;
        } else {
            const void* key = detail::TypeKeyOf<T>();
            for (const Lookup& l : _lookups) {
                if (l.key == key) {
                    return static_cast<T*>(l.found);
                }
            }
            T* found = nullptr;
            for (const auto& c : _components) {
                if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed) {
                    found = t;
                    break;
                }
            }
            _lookups.push_back({key, found});
            return found;
        }
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
                if (c->_typeKey == detail::TypeKeyOf<T>() && !c->_destroyed) {
                    out.push_back(static_cast<T*>(c.get()));
                }
            } else if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed) {
                out.push_back(t);
            }
        }
    }
    // This entity first, then its children depth-first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        GetComponents(out);
        for (const auto& child : _children) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }
    // This entity first, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Entity* e = this; e != nullptr; e = e->_parent) {
            if (!includeInactive && !e->_activeInHierarchy) {
                continue;
            }
            if (T* t = e->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    std::size_t ComponentCount() const { return _components.size(); }
    Component* GetComponentAt(std::size_t index) const { return _components[index].get(); }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    Component* AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks,
                               const void* typeKey);
    // Called whenever a component is added or marked destroyed.
    void ForgetLookups() const { _lookups.clear(); }
    // Sets whether the entity is active in the hierarchy, and whether it is
    // still being built, and tells its components.
    void SetHierarchyState(bool activeInHierarchy, bool deferHooks);
    // Active in the hierarchy and not being built: its components' hooks run.
    bool Live() const { return _activeInHierarchy && !_deferHooks; }

    struct Lookup {
        const void* key;
        void* found;
    };

    // What the update loop and the components read every frame comes first,
    // on the cache line the loop has just brought in; names come last.
    World* _world;
    int _layer = 0;
    inline static std::uint64_t _layerEdits = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _deferHooks = false;  // built inside Instantiate or a scene build; hooks run at its end
    bool _destroyRequested = false;
    bool _survives = false;
    Entity* _parent = nullptr;
    Transform _transform;
    std::string _name;
    std::string _tag = "Untagged";
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<Entity>> _children;
    mutable std::vector<Lookup> _lookups;
};

namespace detail {
template <typename T>
constexpr std::uint8_t HookBitsOf() {
    std::uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) {
        bits |= 1;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) {
        bits |= 2;
    }
    return bits;
}
}  // namespace detail

template <typename T, typename... Args>
T* Entity::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(
        AttachComponent(std::move(component), detail::HookBitsOf<T>(), detail::TypeKeyOf<T>()));
}

template <typename T>
T* Component::GetComponent() const {
    return _entity->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _entity->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _entity->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
