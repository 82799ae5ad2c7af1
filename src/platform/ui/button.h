// A pressable panel: OnClick fires when a pointer that went down on it comes
// up over it, and only while it is interactable. Pressed colour and the
// other states come from Selectable.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    void OnPointerClick(PointerEventData& data) override;
    // Clicks it as a tap would (keyboard, scripts), if interactable.
    void Press();
};

// Pointer notifications for game code that wants more than clicks (press
// feedback, long presses): raised on the entity it is on.
class EventTrigger final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler {
public:
    Event<const PointerEventData&> OnPointerEnterEvent;
    Event<const PointerEventData&> OnPointerExitEvent;
    Event<const PointerEventData&> OnPointerDownEvent;
    Event<const PointerEventData&> OnPointerUpEvent;
    Event<const PointerEventData&> OnPointerClickEvent;

    void OnPointerEnter(PointerEventData& d) override { OnPointerEnterEvent.Raise(d); }
    void OnPointerExit(PointerEventData& d) override { OnPointerExitEvent.Raise(d); }
    void OnPointerDown(PointerEventData& d) override { OnPointerDownEvent.Raise(d); }
    void OnPointerUp(PointerEventData& d) override { OnPointerUpEvent.Raise(d); }
    void OnPointerClick(PointerEventData& d) override { OnPointerClickEvent.Raise(d); }
};

}  // namespace engine::ui
