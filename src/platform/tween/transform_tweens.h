// Shorthand tweens of an entity's transform: world and local position,
// scale and rotation about z. Each is bound to the entity as its owner, so it
// dies when the entity is hidden or destroyed, and reaches the transform
// through a generation-checked reference, never a raw pointer.
#pragma once

#include "platform/math/vec.h"
#include "platform/tween/tween.h"

namespace engine {

class Entity;

Tween MoveTo(Entity& entity, Vec3 worldEnd, float duration);
Tween LocalMoveTo(Entity& entity, Vec3 localEnd, float duration);
Tween ScaleTo(Entity& entity, Vec3 end, float duration);
Tween ScaleTo(Entity& entity, float uniformEnd, float duration);
// Local Euler z in degrees; x and y stay as they are. 360 turns a full circle.
Tween RotateTo(Entity& entity, float zDegrees, float duration);

}  // namespace engine
