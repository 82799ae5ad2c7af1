// Base of every behaviour attached to an entity. The world calls the hooks a
// component overrides at fixed points of its entity's life:
//   Awake       once, when the entity is first active (inside Instantiate)
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first Update or FixedUpdate
//   Update      every frame; FixedUpdate every fixed step (0.02 s scaled)
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, when destroyed (after OnDisable), if Awake ran
//   OnTriggerEnter2D / OnTriggerExit2D after a physics step
// Override hooks as public members marked `override`; Update and FixedUpdate
// are only called on types that override them.
#pragma once

#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class Entity;
class Transform;
class World;
class Time;
class Collider2D;
class FieldReader;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Entity& GetEntity() const { return *_entity; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const Time& GetTime() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsBeingDestroyed() const { return _destroyRequested; }
    // A component with an Update that has nothing to do for a while can
    // sleep through it (false) and wake again (true); it keeps its place
    // in the update order. Awake by default; no effect without an Update.
    void SetUpdating(bool updating);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    // Reads the designer fields of a template's description of this component.
    virtual void ReadFields(FieldReader& /*fields*/) {}

    // Timed routines owned by this component; they stop when its entity is
    // deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

private:
    friend class World;
    friend class Entity;

    enum HookBits : std::uint8_t { kHasUpdate = 1, kHasFixedUpdate = 2 };

    Entity* _entity = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledState = false;  // OnEnable ran without a matching OnDisable
    bool _destroyRequested = false;
    bool _destroyed = false;  // OnDestroy ran
    // Its entity is active in the hierarchy and not being built: the
    // entity's own flags, kept here by the entity so the update loop need
    // not read the entity of every component it visits.
    bool _entityLive = false;
    std::uint8_t _hooks = 0;
    const void* _typeKey = nullptr;  // the most derived type, set when attached
    std::int32_t _updateIndex = -1;
    std::int32_t _fixedIndex = -1;
};

}  // namespace engine
