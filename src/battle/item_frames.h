// Helpers the placeable items share: frame lists read by sprite name, the
// fixed-step frame clock (with a tolerance, as sums of 0.02 s steps fall a
// hair short of the frame lengths they add up to), and a template's own
// rotation for what an item creates.
#pragma once

#include "platform/math/vec.h"
#include "platform/render/sprite.h"

#include <vector>

namespace engine {
class FieldReader;
class Template;
}  // namespace engine

// Reads a list of sprite names; an unknown name is a field error.
void ReadSpriteFrames(engine::FieldReader& fields, const char* key,
                      std::vector<const engine::Sprite*>& out);

// The root rotation a template is written with (Euler degrees).
engine::Vec3 TemplateRotation(const engine::Template& tmpl);

namespace FrameTimer {

// Far below one fixed step, far above the rounding of summed steps.
inline constexpr float kTolerance = 1e-4f;

// Whether time accumulated towards a frame has reached its length.
constexpr bool Reached(float timer, float frameLength) {
    return timer + kTolerance >= frameLength;
}
// Whether a countdown has run out.
constexpr bool Expired(float timer) {
    return timer <= kTolerance;
}
// What is left over once a frame has been shown, so frames keep their
// length on average instead of each rounding up to whole fixed steps.
constexpr float Carry(float timer, float frameLength) {
    return timer > frameLength ? timer - frameLength : 0.0f;
}

}  // namespace FrameTimer
