/*
 * Keeps the entity tree consistent while entities are switched on and off, moved between parents
 * and given components. Children are owned by their parent and roots by the world, so a move hands
 * the owning pointer over. Each entity holds its own active flag beside the combined hierarchy
 * flag; when a change here flips the combined state, the world is told.
 */
#include "platform/runtime/entity.h"

#include "platform/core/assert.h"
#include "platform/runtime/world.h"

#include <algorithm>

namespace engine {

Entity::Entity(World& world, std::string name)
    : _world(&world), _transform(*this), _name(std::move(name)) {}

Entity::~Entity() {
    // Children first, then components, so nothing outlives what it hangs on.
    _children.clear();
    _components.clear();
}

// Only the root's flag counts; one set on a child has no effect while it has a parent.
bool Entity::SurvivesSceneChange() const {
    const Entity* e = this;
    while (e->_parent != nullptr) {
        e = e->_parent;
    }
    return e->_survives;
}

void Entity::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    const bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    // Under an inactive parent only the entity's own flag changes, since its state in the
    // hierarchy stays inactive either way.
    if (!parentActive) {
        return;
    }
    if (active) {
        _world->OnBecameActive(this);
    } else {
        _world->OnBecameInactive(this);
    }
}

void Entity::SetParent(Entity* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // The walk starts at parent itself, so it also catches an entity being made its own parent.
    for (Entity* p = parent; p != nullptr; p = p->_parent) {
        GAME_ASSERT(p != this, "an entity cannot become its own descendant");
    }
    // Read before relinking, while the old parent still defines the world pose. Scale is not
    // captured, so under a scaled parent the world size can change.
    const Vec3 worldPos = _transform.Position();
    const Vec3 worldEuler = _transform.EulerAngles();
    const bool wasActive = _activeInHierarchy;

    std::unique_ptr<Entity> self = _world->Detach(this);
    _parent = parent;
    _transform._parent = parent != nullptr ? &parent->_transform : nullptr;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(self));
        parent->_transform._childrenDirty = false;
    } else {
        _world->_roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        _transform.SetPosition(worldPos);
        _transform.SetEulerAngles(worldEuler);
    } else {
        _transform.MarkDirty();
    }

    // An active entity moved under an inactive parent has wasActive true and nowActive false, so
    // it is deactivated; equal values tell the world nothing.
    const bool nowActive = _activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    if (nowActive && !wasActive) {
        _world->OnBecameActive(this);
    } else if (!nowActive && wasActive) {
        _world->OnBecameInactive(this);
    }
}

// An empty path returns this entity. "Panel/Button" finds Panel, then searches its children for
// Button.
Entity* Entity::FindChild(std::string_view path) const {
    const Entity* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // Siblings may share a name when one of them is shown at a time (a
        // map panel per faction): the active one wins, else the first.
        const Entity* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name && !child->_destroyRequested) {
                if (child->ActiveSelf()) {
                    next = child.get();
                    break;
                }
                if (next == nullptr) {
                    next = child.get();
                }
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Entity*>(current);
}

std::string Entity::Path() const {
    return _parent == nullptr ? _name : _parent->Path() + "/" + _name;
}

Entity* Entity::Root() {
    Entity* e = this;
    while (e->_parent != nullptr) {
        e = e->_parent;
    }
    return e;
}

void Entity::SetHierarchyState(bool activeInHierarchy, bool deferHooks) {
    _activeInHierarchy = activeInHierarchy;
    _deferHooks = deferHooks;
    for (const auto& c : _components) {
        c->_entityLive = Live();
    }
}

Component* Entity::AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks,
                                   const void* typeKey) {
    Component* c = component.get();
    c->_entity = this;
    c->_hooks = hooks;
    c->_typeKey = typeKey;
    c->_entityLive = Live();
    // A remembered null for a base type would otherwise hide the new component from GetComponent.
    ForgetLookups();
    _components.push_back(std::move(component));
    _world->RegisterComponent(c);
    if (Live()) {
        _world->ActivateComponent(c);
    }
    return c;
}

}  // namespace engine
