/*
 * Keeps scene builders by index and swaps scenes in two steps: LoadScene only records the request,
 * the last one winning, and ApplyPendingLoad later unloads, builds and notifies.
 */
#include "platform/runtime/scene_manager.h"

#include "platform/core/log.h"
#include "platform/runtime/world.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
    _scenes[buildIndex] = Scene{std::move(name), std::move(build)};
}

const std::string& SceneManager::Name(int buildIndex) const {
    static const std::string none;
    auto it = _scenes.find(buildIndex);
    return it == _scenes.end() ? none : it->second.name;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!Has(buildIndex)) {
        Log().error("Scene {} is not in the build; load ignored", buildIndex);
        return;
    }
    _pending = buildIndex;
}

bool SceneManager::ApplyPendingLoad() {
    if (_pending < 0) {
        return false;
    }
    const int next = _pending;
    // Cleared first, so a load requested by a hook during the swap is kept for the next call.
    _pending = -1;
    const int previous = _active;
    _world->UnloadSceneEntities();
    _active = next;
    _world->_time._levelLoadTime = _world->_time._time;
    {
        // The scope closes before the event is raised, so the activation hooks have run by then.
        World::ConstructionScope scope(*_world);
        _scenes[next].build(*_world);
    }
    OnSceneChanged.Raise(previous, next);
    return true;
}

}  // namespace engine
