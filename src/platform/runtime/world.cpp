/*
 * Owns the entity tree and drives its components from Awake to OnDestroy. Roots sit in one list
 * and children in their parent's list, and Detach takes an entity out of either. Hooks may create,
 * hide or destroy objects while a list is being walked, so loops over live lists go by index,
 * unregistered components leave null places behind, and Destroy only queues a request. Step ties
 * this together: it starts queued components, runs the updates, carries out due destroys and then
 * closes the gaps in the update lists. Flags on each component, such as _awoken and _enabledState,
 * keep its hooks paired and stop them from running twice.
 */
#include "platform/runtime/world.h"

#include "platform/core/assert.h"
#include "platform/core/log.h"

#include <algorithm>
#include <atomic>

namespace engine {

World::World(WorldOptions options) : _random(options.seed), _routines(_time), _scenes(*this) {
    _time._fixedDeltaTime = options.fixedDeltaTime;
    _layerNames[0] = "Default";
}

// The counter is shared by the process, so a service type has the same slot in every World. It is
// atomic so that two types first used on different threads still get different numbers.
std::size_t detail::NextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World::~World() {
    // DestroyTree erases from _roots, so the walk needs its own copy of the pointers.
    std::vector<Entity*> roots;
    for (const auto& r : _roots) {
        roots.push_back(r.get());
    }
    for (Entity* r : roots) {
        DestroyTree(r);
    }
    _routines.StopEverything();
    // The look-up table goes before the services themselves: from here GetService returns null
    // instead of a pointer to a service that is already gone.
    _services.clear();
    while (!_ownedServices.empty()) {
        _ownedServices.pop_back();
    }
}

// --- entities -----------------------------------------------------------

Entity* World::CreateEntity(std::string name, Entity* parent) {
    auto owned = std::make_unique<Entity>(*this, std::move(name));
    Entity* e = owned.get();
    e->_parent = parent;
    e->_transform._parent = parent != nullptr ? &parent->_transform : nullptr;
    // Set directly, without activation hooks, because the new entity has no components yet that
    // could hear them.
    e->_activeInHierarchy = parent == nullptr || parent->_activeInHierarchy;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(owned));
        parent->_transform._childrenDirty = false;
        e->_transform.MarkDirty();
    } else {
        _roots.push_back(std::move(owned));
    }
    if (!_constructionStack.empty()) {
        // The innermost open ConstructionScope takes the entity. Until that scope ends,
        // RunActivationHooks passes over this entity's own components.
        e->_deferHooks = true;
        _constructionStack.back().emplace_back(e);
    }
    ++_entityCount;
    return e;
}

void World::Destroy(Entity* entity, float delay) {
    if (entity == nullptr || entity->_destroyRequested) {
        return;
    }
    if (delay <= 0.0f) {
        entity->_destroyRequested = true;
        // A negative time means due at the next ProcessDestroys, whatever the clock says.
        _pendingDestroys.push_back({entity, nullptr, -1.0});
    } else {
        // _destroyRequested stays false during the delay, so FindEntity still finds the entity and
        // a later Destroy without delay is still accepted. With _time at 10.0 and a delay of 2,
        // the request falls due in the first frame whose scaled time reaches 12.0.
        _pendingDestroys.push_back({entity, nullptr, _time._time + static_cast<double>(delay)});
    }
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->_destroyRequested) {
        return;
    }
    component->_destroyRequested = true;
    _pendingDestroys.push_back({nullptr, component, -1.0});
}

void World::DestroyImmediate(Entity* entity) {
    if (entity != nullptr) {
        DestroyTree(entity);
    }
}

void World::DontDestroyOnLoad(Entity* entity) {
    if (entity != nullptr) {
        // The mark goes on the root because UnloadSceneEntities looks at roots only; the whole
        // tree is kept with it.
        entity->Root()->_survives = true;
    }
}

// The part before the first slash picks the root and the rest goes to FindChild: for
// "HUD/UnitButton/0" those are "HUD" and "UnitButton/0". Roots may share a name, so a root without
// a match, or with an inactive one that was not asked for, does not end the search.
Entity* World::FindEntity(std::string_view path, bool includeInactive) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->_name != rootName || root->_destroyRequested) {
            continue;
        }
        Entity* found =
            slash == std::string_view::npos ? root.get() : root->FindChild(path.substr(slash + 1));
        if (found != nullptr && (includeInactive || found->ActiveInHierarchy())) {
            return found;
        }
    }
    return nullptr;
}

// Hands ownership to the caller and closes the gap in the sibling list, keeping the order of the
// others. The entity's _parent is left as it was.
std::unique_ptr<Entity> World::Detach(Entity* e) {
    auto& list = e->_parent != nullptr ? e->_parent->_children : _roots;
    auto it = std::find_if(list.begin(), list.end(), [e](const auto& p) { return p.get() == e; });
    GAME_ASSERT(it != list.end(), "entity missing from its parent");
    std::unique_ptr<Entity> owned = std::move(*it);
    list.erase(it);
    return owned;
}

World::ConstructionScope::ConstructionScope(World& world) : _world(world) {
    _world._constructionStack.emplace_back();
}

World::ConstructionScope::~ConstructionScope() {
    // The list is taken and popped before any hook runs. Entities created by those hooks therefore
    // join the enclosing scope, or run their hooks at once if there is none, and cannot change the
    // list walked here.
    std::vector<Ref<Entity>> built = std::move(_world._constructionStack.back());
    _world._constructionStack.pop_back();
    for (const Ref<Entity>& ref : built) {
        Entity* e = ref.Get();
        // A hook of an entity built earlier may have destroyed this one.
        if (e == nullptr) {
            continue;
        }
        e->SetHierarchyState(e->_activeInHierarchy, false);
        // The size and the active state are read again on each turn, since Awake or OnEnable may
        // add components or hide the entity.
        for (std::size_t i = 0; i < e->_components.size() && e->_activeInHierarchy; ++i) {
            _world.ActivateComponent(e->_components[i].get());
        }
    }
}

// --- lifecycle ----------------------------------------------------------

void World::RegisterComponent(Component* c) {
    // Only components that declare the hook get a place in the matching list; an index of -1 means
    // no place. The places in _updateList and _updateAwake must be added together, as one index
    // serves both.
    if ((c->_hooks & Component::kHasUpdate) != 0) {
        c->_updateIndex = static_cast<std::int32_t>(_updateList.size());
        _updateList.push_back(c);
        _updateAwake.push_back(1);
    }
    if ((c->_hooks & Component::kHasFixedUpdate) != 0) {
        c->_fixedIndex = static_cast<std::int32_t>(_fixedList.size());
        _fixedList.push_back(c);
    }
    _startQueue.emplace_back(c);
    _startsMayRun = true;
}

// Empties the places instead of erasing them, so an update loop in progress keeps its indices;
// CompactUpdateLists removes them later. The index becomes -1, which makes a second call do
// nothing. The start queue is left alone, because RunStarts drops destroyed components itself.
void World::UnregisterComponent(Component* c) {
    if (c->_updateIndex >= 0) {
        _updateList[static_cast<std::size_t>(c->_updateIndex)] = nullptr;
        c->_updateIndex = -1;
        _updateListsDirty = true;
    }
    if (c->_fixedIndex >= 0) {
        _fixedList[static_cast<std::size_t>(c->_fixedIndex)] = nullptr;
        c->_fixedIndex = -1;
        _updateListsDirty = true;
    }
}

void World::SetUpdating(Component* c, bool updating) {
    if (c->_updateIndex >= 0) {
        _updateAwake[static_cast<std::size_t>(c->_updateIndex)] = updating ? 1 : 0;
    }
}

void World::ActivateComponent(Component* c) {
    if (c->_destroyed) {
        return;
    }
    // The component may be waiting in the start queue from a time when its entity was hidden, so
    // RunStarts has to look again.
    if (!c->_started) {
        _startsMayRun = true;
    }
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
    }
    // Tested after Awake, which may have disabled or destroyed the component or hidden its entity.
    // _enabledState is set before OnEnable so that a nested activation does not call it again.
    if (c->_enabled && !c->_enabledState && !c->_destroyed && c->_entity->_activeInHierarchy) {
        c->_enabledState = true;
        c->OnEnable();
    }
}

void World::OnBecameActive(Entity* e) {
    // The whole tree that this activation wakes is active before any of its
    // hooks runs, so a parent's OnEnable can start routines and effects on
    // its children. Hooks then run parents first, in hierarchy order.
    MarkActiveInHierarchy(e);
    RunActivationHooks(e);
}

// A child with _activeSelf off is skipped together with everything below it, so that branch stays
// hidden when its parent appears.
void World::MarkActiveInHierarchy(Entity* e) {
    e->SetHierarchyState(true, e->_deferHooks);
    for (const auto& child : e->_children) {
        if (child->_activeSelf && !child->_activeInHierarchy) {
            MarkActiveInHierarchy(child.get());
        }
    }
}

// A deferred entity skips only its own components; the walk still goes on to its children. If a
// hook hides the entity, the rest of its branch is left out.
void World::RunActivationHooks(Entity* e) {
    if (!e->_deferHooks) {
        for (std::size_t i = 0; i < e->_components.size(); ++i) {
            if (!e->_activeInHierarchy) {
                return;
            }
            ActivateComponent(e->_components[i].get());
        }
    }
    for (std::size_t i = 0; i < e->_children.size(); ++i) {
        if (!e->_activeInHierarchy) {
            return;
        }
        // A child hidden by a hook above is skipped; one shown by a hook
        // already ran its own hooks, and running them again does nothing.
        Entity* child = e->_children[i].get();
        if (child->_activeInHierarchy) {
            RunActivationHooks(child);
        }
    }
}

// The state changes first, so hooks already see the entity as inactive. OnDisable goes only to
// components whose OnEnable ran, as _enabledState records. The check on each child passes over one
// that a hook has already hidden.
void World::OnBecameInactive(Entity* e) {
    e->SetHierarchyState(false, e->_deferHooks);
    for (std::size_t i = 0; i < e->_components.size(); ++i) {
        Component* c = e->_components[i].get();
        _routines.StopAll(c);
        if (c->_enabledState) {
            c->_enabledState = false;
            c->OnDisable();
        }
    }
    OnEntityDeactivated.Raise(*e);
    for (std::size_t i = 0; i < e->_children.size(); ++i) {
        Entity* child = e->_children[i].get();
        if (child->_activeInHierarchy) {
            OnBecameInactive(child);
        }
    }
}

// Works from parent to children and frees nothing: the whole tree stays allocated until
// DestroyTree releases it, so an OnDestroy hook can still reach its relatives. A component that
// never had Awake gets no OnDestroy.
void World::CallOnDestroy(Entity* e) {
    e->_destroyRequested = true;
    for (std::size_t i = 0; i < e->_components.size(); ++i) {
        Component* c = e->_components[i].get();
        if (c->_destroyed) {
            continue;
        }
        // Set before OnDestroy, so a nested destroy of the same tree skips this component.
        c->_destroyed = true;
        c->_destroyRequested = true;
        e->ForgetLookups();
        _routines.StopAll(c);
        UnregisterComponent(c);
        if (c->_awoken) {
            c->OnDestroy();
        }
    }
    for (std::size_t i = 0; i < e->_children.size(); ++i) {
        CallOnDestroy(e->_children[i].get());
    }
    --_entityCount;
}

// The order matters: OnDisable throughout the tree, then OnDestroy, and only then is the entity
// taken from its parent and freed. The pointer is invalid once this returns.
void World::DestroyTree(Entity* e) {
    if (e->_activeInHierarchy) {
        OnBecameInactive(e);
    }
    CallOnDestroy(e);
    std::unique_ptr<Entity> owned = Detach(e);
    owned.reset();
}

// Each pass splits the queue into due and later requests and carries out the due ones in the order
// they were made. After 64 passes, whatever hooks keep adding waits for the next frame, so a chain
// of destroys cannot hang this one. The 1e-9 absorbs rounding in the summed time.
void World::ProcessDestroys() {
    // Destroys requested by OnDestroy hooks are handled in the same pass.
    for (int guard = 0; guard < 64 && !_pendingDestroys.empty(); ++guard) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : _pendingDestroys) {
            (p.at < 0.0 || p.at <= _time._time + 1e-9 ? due : later).push_back(p);
        }
        // The queue is replaced before any hook runs, so requests made by hooks are added to it
        // and picked up by the next pass.
        _pendingDestroys = std::move(later);
        if (due.empty()) {
            return;
        }
        for (const PendingDestroy& p : due) {
            // A target that went earlier, for example with its parent, gives null in both refs and
            // the request is dropped.
            if (Entity* e = p.entity.Get()) {
                DestroyTree(e);
            } else if (Component* c = p.component.Get()) {
                if (c->_enabledState) {
                    c->_enabledState = false;
                    c->OnDisable();
                }
                if (!c->_destroyed) {
                    c->_destroyed = true;
                    c->_entity->ForgetLookups();
                    _routines.StopAll(c);
                    UnregisterComponent(c);
                    if (c->_awoken) {
                        c->OnDestroy();
                    }
                }
                auto& list = c->_entity->_components;
                // This frees the component, so it must come after its hooks and after it has left
                // the update lists.
                std::erase_if(list, [c](const auto& owned) { return owned.get() == c; });
            }
        }
    }
}

void World::UnloadSceneEntities() {
    // Collected first, because DestroyTree erases from _roots.
    std::vector<Entity*> doomed;
    for (const auto& root : _roots) {
        if (!root->_survives) {
            doomed.push_back(root.get());
        }
    }
    for (Entity* e : doomed) {
        DestroyTree(e);
    }
}

// Must not run inside an update loop, since it moves components to new indices. In [A, null, C], C
// moves from place 2 to 1, its stored index becomes 1 and its awake flag moves along; otherwise
// SetUpdating and UnregisterComponent would reach the wrong place.
void World::CompactUpdateLists() {
    if (!_updateListsDirty) {
        return;
    }
    // Drops the emptied places, keeping the order; `awake`, when given,
    // is parallel to the list and moves with it.
    auto compact = [](std::vector<Component*>& list, std::int32_t Component::*index,
                      std::vector<std::uint8_t>* awake) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (Component* c = list[i]) {
                c->*index = static_cast<std::int32_t>(out);
                if (awake != nullptr) {
                    (*awake)[out] = (*awake)[i];
                }
                list[out++] = c;
            }
        }
        list.resize(out);
        if (awake != nullptr) {
            awake->resize(out);
        }
    };
    compact(_updateList, &Component::_updateIndex, &_updateAwake);
    compact(_fixedList, &Component::_fixedIndex, nullptr);
    _updateListsDirty = false;
}

// --- frame --------------------------------------------------------------

void World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    _phaseHooks[static_cast<std::size_t>(phase)].push_back(std::move(hook));
}

void World::RunPhase(FramePhase phase) {
    auto& hooks = _phaseHooks[static_cast<std::size_t>(phase)];
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        hooks[i]();
    }
}

void World::RunStarts() {
    // Components waiting on a hidden entity stay queued; they are looked at
    // again only once something new was queued or a component woke up.
    if (!_startsMayRun) {
        return;
    }
    // Cleared before the loop, so that an activation inside a Start can set it again.
    _startsMayRun = false;
    _startScratch.clear();
    // Components queued by a Start during this loop lie beyond count and wait for the next call.
    // If 3 were queued and one Start adds a fourth, the fourth is carried over and _startsMayRun
    // is set for it.
    const std::size_t count = _startQueue.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because Start may add to _startQueue and move its storage.
        const Ref<Component> ref = _startQueue[i];
        Component* c = ref.Get();
        if (c == nullptr || c->_destroyed || c->_started) {
            continue;
        }
        if (c->IsActiveAndEnabled()) {
            c->_started = true;
            c->Start();
        } else {
            _startScratch.push_back(ref);
        }
    }
    if (_startQueue.size() > count) {
        _startsMayRun = true;
    }
    for (std::size_t i = count; i < _startQueue.size(); ++i) {
        _startScratch.push_back(_startQueue[i]);
    }
    std::swap(_startQueue, _startScratch);
}

void World::RunFixedUpdates() {
    // The size is fixed up front, so components registered during the loop are not visited in this
    // step.
    const std::size_t count = _fixedList.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _fixedList[i];
        if (c != nullptr && c->_started && c->IsActiveAndEnabled()) {
            c->FixedUpdate();
        }
    }
}

void World::RunUpdates() {
    const std::size_t count = _updateList.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The flag is read in the loop itself, so putting a component to sleep takes effect in the
        // same frame if its turn has not come yet.
        if (_updateAwake[i] == 0) {
            continue;
        }
        Component* c = _updateList[i];
        // IsActiveAndEnabled, spelt out so the loop makes no call for it.
        if (c != nullptr && c->_started && c->_enabled && !c->_destroyed && c->_entityLive) {
            c->Update();
        }
    }
}

void World::Step(float unscaledDeltaSeconds) {
    // Only scaled time is capped by _maximumDeltaTime; real time takes the full frame. With a cap
    // of 0.1 and a time scale of 0.5, a frame of 0.3 seconds adds 0.3 to real time and 0.05 to
    // scaled time. A negative delta counts as 0.
    const float unscaled = std::max(0.0f, unscaledDeltaSeconds);
    const float scaled = std::min(unscaled, _time._maximumDeltaTime) * _time._timeScale;
    _time._unscaledDeltaTime = unscaled;
    _time._deltaTime = scaled;
    _time._realTime += static_cast<double>(unscaled);
    _time._time += static_cast<double>(scaled);
    ++_time._frameCount;

    _mainThread.Drain();
    _time._inInputPhase = true;
    RunPhase(FramePhase::Input);
    _time._inInputPhase = false;
    RunStarts();

    _time._fixedAccumulator += static_cast<double>(scaled);
    const double fixed = static_cast<double>(_time._fixedDeltaTime);
    // A fixed step of 0 or less runs no steps; without that test the loop would never end. With
    // steps of 0.02, an accumulator of 0.05 gives two steps and carries about 0.01 into the next
    // frame. The 1e-9 keeps rounding from delaying a step that is just due.
    while (fixed > 0.0 && _time._fixedAccumulator + 1e-9 >= fixed) {
        _time._fixedAccumulator -= fixed;
        _time._fixedTime += fixed;
        _time._inFixedStep = true;
        RunFixedUpdates();
        RunPhase(FramePhase::Physics);
        _time._inFixedStep = false;
    }

    RunUpdates();
    _routines.Tick();
    RunPhase(FramePhase::Tweens);
    // Requests made after this point, by a scene load or by EndOfFrame and Render hooks, wait for
    // the next frame.
    ProcessDestroys();
    _scenes.ApplyPendingLoad();
    RunPhase(FramePhase::EndOfFrame);
    CompactUpdateLists();
    RunPhase(FramePhase::Render);
}

// --- layers -------------------------------------------------------------

void World::SetLayerName(int layer, std::string name) {
    GAME_ASSERT(layer >= 0 && layer < 32, "layers are 0..31");
    _layerNames[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& World::LayerName(int layer) const {
    // A static string, so the returned reference stays valid for an index out of range as well.
    static const std::string none;
    return layer >= 0 && layer < 32 ? _layerNames[static_cast<std::size_t>(layer)] : none;
}

// Unnamed layers never match, and if two layers share a name the lower index wins.
int World::NameToLayer(std::string_view name) const {
    for (std::size_t i = 0; i < _layerNames.size(); ++i) {
        if (!_layerNames[i].empty() && _layerNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Sets bit n for layer n: names on layers 0 and 5 give 1 + 32 = 33.
std::uint32_t World::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) {
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

}  // namespace engine
