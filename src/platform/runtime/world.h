// The running game: every entity, the active scene, time, randomness, the
// main-thread queue, routines and the engine services. One frame is one call
// of Step(), in this order:
//   1. drain the main-thread queue        2. Input phase hooks
//   3. Start of new components            4. fixed steps while the scaled
//      accumulator holds one: FixedUpdate, then Physics phase hooks
//   5. Update                             6. routines
//   7. Tweens phase hooks                 8. deferred destroys, scene load
//   9. Render phase hooks
// Objects created during a frame act from the next one.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/main_thread_queue.h"
#include "platform/runtime/random.h"
#include "platform/runtime/routine_scheduler.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/time.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FramePhase : std::uint8_t { Input, Physics, Tweens, EndOfFrame, Render, Count };

struct WorldOptions {
    std::uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
};

namespace detail {
// A small number of its own for each service type, handed out on first use.
std::size_t NextServiceSlot();
template <typename T>
std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}
}  // namespace detail

class World final {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- entities -------------------------------------------------------
    // A new active entity at the scene root or under parent. Components added
    // to it run Awake and OnEnable at once (or at the end of the enclosing
    // Instantiate or scene build).
    Entity* CreateEntity(std::string name, Entity* parent = nullptr);
    // Destroys the entity and its children at the end of this frame, or
    // after delay seconds of scaled time.
    void Destroy(Entity* entity, float delay = 0.0f);
    void Destroy(Component* component);
    // Destroys now; for scene unloading and tools, not for game code.
    void DestroyImmediate(Entity* entity);
    // Keeps a root entity (or the root of the given one) across scene loads.
    void DontDestroyOnLoad(Entity* entity);

    std::size_t RootCount() const { return _roots.size(); }
    Entity* GetRoot(std::size_t index) const { return _roots[index].get(); }
    // Entity by path of names from the scene root ("HUD/UnitButton/0").
    Entity* FindEntity(std::string_view path, bool includeInactive = false) const;

    template <typename T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& root : _roots) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& root : _roots) {
            root->GetComponentsInChildren(out, includeInactive);
        }
        return out;
    }

    // Defers lifecycle hooks of everything created while alive; at its end
    // Awake and OnEnable run for the active entities, in creation order.
    class ConstructionScope final {
    public:
        explicit ConstructionScope(World& world);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        World& _world;
    };

    // --- frame ----------------------------------------------------------
    // Runs one frame of unscaledDeltaSeconds of real time.
    void Step(float unscaledDeltaSeconds);
    // Adds a hook run at a phase of every frame (Physics: after each fixed
    // step's FixedUpdate). Hooks run in the order they were added.
    void AddPhaseHook(FramePhase phase, std::function<void()> hook);

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& Rand() { return _random; }
    MainThreadQueue& MainThread() { return _mainThread; }
    SceneManager& Scenes() { return _scenes; }
    RoutineScheduler& Routines() { return _routines; }

    // Named layers (0..31) and their masks.
    void SetLayerName(int layer, std::string name);
    const std::string& LayerName(int layer) const;
    // Layer index by name, or -1.
    int NameToLayer(std::string_view name) const;
    // Mask of the named layers; unknown names add nothing.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    // --- services -------------------------------------------------------
    // Engine services by type (physics, audio, settings, ...). AddService
    // owns it; SetService only refers to it. Owned services are destroyed
    // after every entity, newest first.
    // A look-up is an index into a short table: callers on per-frame paths
    // ask each time rather than keep what they found.
    template <typename T>
    T* AddService(std::unique_ptr<T> service) {
        T* raw = service.get();
        _ownedServices.push_back(std::shared_ptr<void>(std::move(service)));
        SetService(raw);
        return raw;
    }
    template <typename T>
    void SetService(T* service) {
        const std::size_t slot = detail::ServiceSlot<T>();
        if (slot >= _services.size()) {
            _services.resize(slot + 1, nullptr);
        }
        _services[slot] = service;
    }
    template <typename T>
    T* GetService() const {
        const std::size_t slot = detail::ServiceSlot<T>();
        return slot < _services.size() ? static_cast<T*>(_services[slot]) : nullptr;
    }

    std::size_t EntityCount() const { return _entityCount; }

    // Raised for each entity as it stops being active in the hierarchy
    // (hidden itself, under a hidden parent, or on its way to destruction),
    // after its components' OnDisable and before its children. Services that
    // tie work to an entity's life (tweens) stop that work here.
    Event<Entity&> OnEntityDeactivated;

private:
    friend class Entity;
    friend class Component;
    friend class SceneManager;

    void OnBecameActive(Entity* e);
    void MarkActiveInHierarchy(Entity* e);
    void RunActivationHooks(Entity* e);
    void OnBecameInactive(Entity* e);
    void ActivateComponent(Component* c);
    void SetUpdating(Component* c, bool updating);
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void ProcessDestroys();
    void DestroyTree(Entity* e);
    void CallOnDestroy(Entity* e);
    void CompactUpdateLists();
    void RunPhase(FramePhase phase);
    std::unique_ptr<Entity> Detach(Entity* e);
    void UnloadSceneEntities();

    Time _time;
    Random _random;
    MainThreadQueue _mainThread;
    RoutineScheduler _routines;
    SceneManager _scenes;

    std::vector<std::unique_ptr<Entity>> _roots;
    std::size_t _entityCount = 0;
    std::vector<Component*> _updateList;
    // Parallel to _updateList: 0 while its component sleeps (SetUpdating),
    // so a sleeping one costs the loop no visit to the component.
    std::vector<std::uint8_t> _updateAwake;
    std::vector<Component*> _fixedList;
    bool _updateListsDirty = false;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _startScratch;
    bool _startsMayRun = false;

    struct PendingDestroy {
        Ref<Entity> entity;
        Ref<Component> component;
        double at;
    };
    std::vector<PendingDestroy> _pendingDestroys;

    std::vector<std::vector<Ref<Entity>>> _constructionStack;
    std::array<std::vector<std::function<void()>>, static_cast<std::size_t>(FramePhase::Count)>
        _phaseHooks;
    std::array<std::string, 32> _layerNames;

    // By detail::ServiceSlot; null where a type has none.
    std::vector<void*> _services;
    std::vector<std::shared_ptr<void>> _ownedServices;
};

}  // namespace engine
