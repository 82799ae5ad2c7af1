// Routes pointers to the UI. Each frame, in the Input phase after the Input
// service, every pointer (the mouse, each finger) is hit-tested against the
// canvases: the topmost raycast target under it (canvas sorting order, then
// hierarchy order, later siblings on top) receives enter, exit, down, up,
// click, drag and scroll through the handler interfaces of
// pointer_event_data.h. A click needs the release over the same handler that
// took the press and no drag in between. Game code asks
// IsPointerOverGameObject() before treating a tap as a tap on the world.
// An engine service, added by UiSystem::Install; one per world.
#pragma once

#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/object.h"
#include "platform/runtime/world.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/ui_system.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace engine::ui {

class EventSystem final {
public:
    using PointerInput = ui::PointerInput;
    using PointerSource = ui::PointerSource;

    explicit EventSystem(UiSystem& ui);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current(World& world) { return world.GetService<EventSystem>(); }

    // Where pointers come from each frame (the Input service in the game).
    void SetPointerSource(PointerSource source) { _source = std::move(source); }
    // Pointers for the next Process only, in place of the source (tools, tests).
    void FeedPointers(std::vector<PointerInput> pointers, float wheel = 0.0f);
    // Hit-tests and dispatches this frame's pointers (the Input phase hook).
    void Process();

    // Whether the pointer (any pointer for a negative id) is over a raycast
    // target of the UI this frame.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    Entity* CurrentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(Entity* entity);
    // Movement in screen pixels before a press becomes a drag.
    float DragThreshold() const;
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // The handler of type H on entity or its nearest ancestor (active and enabled).
    template <typename H>
    static Entity* GetEventHandler(Entity* entity);
    // Calls fn on every enabled component of entity that implements H.
    template <typename H, typename F>
    static bool Execute(Entity* entity, F&& fn);

private:
    struct PointerState {
        PointerEventData data;
        bool wasDown = false;
        bool over = false;
        bool seen = false;
        bool hasPosition = false;
    };
    void ProcessPointer(PointerState& state, const PointerInput& input, float wheel);
    void HandleEnterExit(PointerEventData& data, Entity* newEnter);
    void DeselectIfSelectionChanged(Entity* current);

    UiSystem* _ui;
    PointerSource _source;
    bool _fed = false;
    std::vector<PointerInput> _fedPointers;
    float _fedWheel = 0.0f;
    std::map<int, PointerState> _pointers;
    Ref<Entity> _selected;
    std::vector<UiSystem::Hit> _hits;
    bool _enabled = true;
};

}  // namespace engine::ui

namespace engine::ui {

template <typename H>
Entity* EventSystem::GetEventHandler(Entity* entity) {
    for (Entity* e = entity; e != nullptr; e = e->Parent()) {
        if (!e->ActiveInHierarchy()) {
            continue;
        }
        for (std::size_t i = 0; i < e->ComponentCount(); ++i) {
            Component* c = e->GetComponentAt(i);
            if (dynamic_cast<H*>(c) != nullptr && c->Enabled() && !c->IsBeingDestroyed()) {
                return e;
            }
        }
    }
    return nullptr;
}

template <typename H, typename F>
bool EventSystem::Execute(Entity* entity, F&& fn) {
    if (entity == nullptr) {
        return false;
    }
    Ref<Entity> keep(entity);
    bool any = false;
    // Handlers may add or destroy components; index afresh each time.
    for (std::size_t i = 0; keep && i < entity->ComponentCount(); ++i) {
        Component* c = entity->GetComponentAt(i);
        if (auto* h = dynamic_cast<H*>(c); h != nullptr && c->IsActiveAndEnabled()) {
            Ref<Component> alive(c);
            fn(*h);
            any = true;
            if (!alive) {
                break;
            }
        }
    }
    return any;
}

}  // namespace engine::ui
