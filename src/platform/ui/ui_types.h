// Small value types shared by the UI widgets: where content sits inside a
// rectangle (nine ways), padding, and the two layout axes. Plain data.
#pragma once

#include "platform/math/vec.h"

#include <cstdint>

namespace engine::ui {

// Row-major from the upper left: the row is value / 3 (0 upper, 2 lower),
// the column value % 3 (0 left, 2 right).
enum class TextAnchor : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalAlignment(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom (measured downwards, as layouts place rows).
constexpr float VerticalAlignmentFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// Inner margins in canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
};

enum class Axis : std::int32_t { Horizontal = 0, Vertical = 1 };

constexpr float Get(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
constexpr void Set(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

}  // namespace engine::ui
