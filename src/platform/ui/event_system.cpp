/*
 * Turns pointer samples into enter, exit, press, click, drag, scroll and selection calls on
 * entities. Process takes one batch of samples, runs ProcessPointer on each, then lets go of
 * pointers missing from the batch. The state of each pointer id lasts between batches, because
 * presses, releases and movement are found by comparing a sample with the one before. Handlers run
 * in the middle of this work and can change that state, so the entities held in the event data are
 * looked up again between steps.
 */
#include "platform/ui/event_system.h"

#include "platform/runtime/world.h"
#include "platform/ui/graphic.h"

#include <algorithm>

namespace engine::ui {

EventSystem::EventSystem(UiSystem& ui) : _ui(&ui) {}

// Fed input replaces the source for the next Process only. Feeding twice before it keeps just the
// second batch.
void EventSystem::FeedPointers(std::vector<PointerInput> pointers, float wheel) {
    _fed = true;
    _fedPointers = std::move(pointers);
    _fedWheel = wheel;
}

float EventSystem::DragThreshold() const {
    // A scale of 2 gives 20 pixels; the floor of 0.5 keeps the threshold at 5 or more on small
    // screens.
    return 10.0f * std::max(0.5f, _ui->ScreenScale());
}

// A negative id asks about any pointer. The answer dates from the last sample processed.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, state] : _pointers) {
        if ((pointerId < 0 || id == pointerId) && state.over) {
            return true;
        }
    }
    return false;
}

void EventSystem::SetSelectedGameObject(Entity* entity) {
    if (_selected == entity) {
        return;
    }
    Entity* previous = _selected.Get();
    // Stored before the callbacks, so OnDeselect already sees the new selection.
    _selected = entity;
    Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may have selected something else. That nested call has then sent its own
    // OnSelect, and this entity must not get one.
    if (_selected == entity) {
        Execute<ISelectHandler>(entity, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

// Only clears the selection, when the press resolves to a different select handler or to none; it
// never selects the new one.
void EventSystem::DeselectIfSelectionChanged(Entity* current) {
    Entity* selectable = GetEventHandler<ISelectHandler>(current);
    if (selectable != _selected.Get()) {
        SetSelectedGameObject(nullptr);
    }
}

void EventSystem::Process() {
    std::vector<PointerInput> pointers;
    float wheel = 0.0f;
    // A separate flag, not a test for an empty list: a fed batch without pointers still overrides
    // the source.
    if (_fed) {
        pointers = std::move(_fedPointers);
        wheel = _fedWheel;
        _fed = false;
        _fedPointers.clear();
    } else if (_source) {
        _source(pointers, wheel);
    }
    // Cleared here and set again for each pointer in the batch; what remains false has vanished.
    for (auto& [id, state] : _pointers) {
        state.seen = false;
    }
    for (const PointerInput& input : pointers) {
        PointerState& state = _pointers[input.id];
        state.seen = true;
        // While disabled, a pointer still counts as seen and keeps its state, but its sample
        // raises nothing.
        if (_enabled) {
            ProcessPointer(state, input, input.mouse ? wheel : 0.0f);
        }
    }
    // A finger that vanished without a release (cancelled) lets go of
    // everything it held, without a click.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        PointerState& s = it->second;
        if (!s.seen) {
            PointerEventData& d = s.data;
            Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            if (d.dragging) {
                Execute<IEndDragHandler>(d.pointerDrag.Get(),
                                         [&](IEndDragHandler& h) { h.OnEndDrag(d); });
            }
            HandleEnterExit(d, nullptr);
            // Erased last, because d refers into this entry.
            it = _pointers.erase(it);
        } else {
            ++it;
        }
    }
}

void EventSystem::ProcessPointer(PointerState& state, const PointerInput& input, float wheel) {
    PointerEventData& d = state.data;
    d.pointerId = input.id;
    // The first sample has no earlier position, so it reports no movement.
    d.delta = state.hasPosition ? input.position - d.position : Vec2{};
    state.hasPosition = true;
    d.position = input.position;
    d.scrollDelta = {0.0f, wheel};

    _ui->Raycast(input.position, _hits);
    Entity* current = _hits.empty() ? nullptr : &_hits.front().graphic->GetEntity();
    d.pointerCurrentRaycast = current;
    state.over = current != nullptr;

    const bool pressed = input.down && !state.wasDown;
    const bool released = !input.down && state.wasDown;
    state.wasDown = input.down;

    if (pressed) {
        d.eligibleForClick = true;
        d.delta = {};
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = input.position;
        // Comes before OnPointerDown, so that a handler selecting its entity there does not have
        // the selection cleared again.
        DeselectIfSelectionChanged(current);
        // A finger has no hover before it lands, so entering here makes OnPointerEnter precede
        // OnPointerDown.
        if (d.pointerEnter.Get() != current) {
            HandleEnterExit(d, current);
        }
        Entity* downHandler = GetEventHandler<IPointerDownHandler>(current);
        Execute<IPointerDownHandler>(downHandler,
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // An entity that handles clicks but not presses still becomes the pressed one, otherwise
        // the release could not match it for a click.
        Entity* pressHandler =
            downHandler != nullptr ? downHandler : GetEventHandler<IPointerClickHandler>(current);
        d.clickCount = 1;
        d.pointerPress = pressHandler;
        d.rawPointerPress = current;
        d.pointerDrag = GetEventHandler<IDragHandler>(current);
        Execute<IInitializePotentialDragHandler>(
            d.pointerDrag.Get(),
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }

    if (released) {
        Entity* press = d.pointerPress.Get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        Entity* clickHandler = GetEventHandler<IPointerClickHandler>(current);
        // Pressing one button and releasing over another sends OnPointerUp to the first and a
        // click to neither. A drag that took the pointer has also cleared the eligibility.
        if (press != nullptr && press == clickHandler && d.eligibleForClick) {
            Execute<IPointerClickHandler>(press,
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
        if (d.pointerDrag && d.dragging) {
            Execute<IEndDragHandler>(d.pointerDrag.Get(),
                                     [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        }
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        d.dragging = false;
        d.pointerDrag = nullptr;
        // A lifted finger is no longer over anything, while a mouse goes on hovering.
        if (!input.mouse) {
            HandleEnterExit(d, nullptr);
            return;
        }
    }

    if (input.mouse || input.down) {
        HandleEnterExit(d, current);
    }

    // A drag cannot begin in the same sample as its press.
    if (input.down && !pressed && d.pointerDrag) {
        Entity* drag = d.pointerDrag.Get();
        // At scale 1 the threshold is 10: pressed at (100, 100) and moved to (106, 108), the
        // distance is exactly 10 and the drag begins.
        if (!d.dragging && (!d.useDragThreshold ||
                            Vec2::Distance(d.pressPosition, d.position) >= DragThreshold())) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
        // pointerDrag is tested again because OnBeginDrag may have cleared it.
        if (d.dragging && d.pointerDrag) {
            // Dragging takes the pointer from a button that was pressed
            // inside a scroll view: that button gets no click.
            if (d.pointerPress.Get() != d.pointerDrag.Get()) {
                Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                d.pointerPress = nullptr;
                d.rawPointerPress = nullptr;
            }
            Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
        }
    }

    // Scrolling goes to whatever lies under the pointer now, whether or not a press or drag is in
    // progress.
    if (wheel != 0.0f) {
        Entity* scroll = GetEventHandler<IScrollHandler>(current);
        Execute<IScrollHandler>(scroll, [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

// Both walks go upwards and stop at the first entity shared by the two chains. Moving from button
// A to button B in one panel exits A and enters B, and the panel hears nothing. A null newEnter
// exits the whole old chain.
void EventSystem::HandleEnterExit(PointerEventData& d, Entity* newEnter) {
    Entity* old = d.pointerEnter.Get();
    if (old == newEnter) {
        return;
    }
    // Entities on both chains stay entered.
    auto onChain = [](Entity* chainStart, Entity* e) {
        for (Entity* p = chainStart; p != nullptr; p = p->Parent()) {
            if (p == e) {
                return true;
            }
        }
        return false;
    };
    for (Entity* e = old; e != nullptr; e = e->Parent()) {
        if (onChain(newEnter, e)) {
            break;
        }
        Execute<IPointerExitHandler>(e, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // Updated between the two walks: exit handlers still see the old entity, enter handlers the
    // new one.
    d.pointerEnter = newEnter;
    // The chain is gathered before any enter handler runs, so one that reparents an entity does
    // not alter who gets entered. The order is innermost first.
    std::vector<Entity*> entering;
    for (Entity* e = newEnter; e != nullptr; e = e->Parent()) {
        if (onChain(old, e)) {
            break;
        }
        entering.push_back(e);
    }
    for (Entity* e : entering) {
        Execute<IPointerEnterHandler>(e, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

}  // namespace engine::ui
