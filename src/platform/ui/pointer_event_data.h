// What the EventSystem tells UI components about one pointer (the mouse or a
// finger), and the handler interfaces a component implements to hear it.
// A component implementing IPointerClickHandler on an entity that a pointer
// pressed and released over receives OnPointerClick; events go to the
// nearest entity up from the hit graphic that has a handler for them.
// Positions are screen pixels, top-left origin.
#pragma once

#include "platform/math/vec.h"
#include "platform/runtime/object.h"

#include <functional>
#include <vector>

namespace engine {
class Entity;
}  // namespace engine

namespace engine::ui {

// One pointer as the EventSystem samples it each frame.
struct PointerInput {
    int id = 0;
    Vec2 position;  // screen pixels, top-left origin
    bool down = false;
    bool mouse = false;  // mice hover while up; fingers exist only while down
};
// Fills this frame's pointers and wheel notches (positive away from the player).
using PointerSource = std::function<void(std::vector<PointerInput>& pointers, float& wheel)>;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;  // since the previous frame
    Vec2 pressPosition;
    Vec2 scrollDelta;  // wheel notches, y positive away from the player
    Ref<Entity> pointerEnter;
    Ref<Entity> pointerPress;  // the handler that received the press
    Ref<Entity> rawPointerPress;
    Ref<Entity> pointerDrag;
    // The topmost raycast target under the pointer this frame.
    Ref<Entity> pointerCurrentRaycast;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    int clickCount = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine::ui
