#include "platform/runtime/component.h"

#include "platform/core/assert.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _entity->GetTransform();
}

World& Component::GetWorld() const {
    return _entity->GetWorld();
}

const Time& Component::GetTime() const {
    return _entity->GetWorld().GetTime();
}

// World::RunUpdates spells this test out in its loop; keep the two alike.
bool Component::IsActiveAndEnabled() const {
#ifndef NDEBUG
    // Debug builds (the sanitizer runs of the tests) check the copy on every call.
    GAME_ASSERT(_entityLive == _entity->Live(),
                "a component's copy of its entity's state is stale");
#endif
    return _enabled && !_destroyed && _entityLive;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // The flag is kept even when no hook may run now; BuildEntity relies on this to apply
    // "enabled": false while hooks are deferred.
    if (_destroyed || !_entity->ActiveInHierarchy() || _entity->_deferHooks) {
        return;
    }
    if (enabled) {
        GetWorld().ActivateComponent(this);
    } else if (_enabledState) {
        // Cleared first, so code reached from OnDisable already finds the pair with OnEnable
        // closed.
        _enabledState = false;
        OnDisable();
    }
}

void Component::SetUpdating(bool updating) {
    if (_updateIndex >= 0) {  // else not in the update list (yet)
        GetWorld().SetUpdating(this, updating);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_entity->ActiveInHierarchy() || _destroyed) {
        // Routines never run on inactive entities; the routine is dropped.
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(this);
}

}  // namespace engine
