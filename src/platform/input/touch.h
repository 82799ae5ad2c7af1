// One finger on the screen as the game sees it in a frame. Positions are
// screen pixels with the origin at the TOP-LEFT corner, y growing downwards.
// A value type: copy it freely, it refers to nothing.
#pragma once

#include "platform/math/vec.h"

#include <cstdint>

namespace engine {

enum class TouchPhase : std::int32_t {
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4
};

struct Touch {
    // Small id, stable from Began to Ended: the lowest one free when the finger
    // went down. The mouse on desktop is always Input::kMouseFingerId.
    int fingerId = 0;
    Vec2 position;
    // Movement since the previous frame, in pixels; zero in the Began frame.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
