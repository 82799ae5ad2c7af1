/*
 * Builds tweens that read and write an entity's transform through getter and setter lambdas handed
 * to the world's TweenEngine. The public functions differ in which property those lambdas touch,
 * and all end up in TransformTween. That helper wraps the lambdas so that they look the entity up
 * on each call, then binds the tween to the entity.
 */
#include "platform/tween/transform_tweens.h"

#include "platform/runtime/entity.h"
#include "platform/tween/tween_engine.h"

#include <utility>

namespace engine {
namespace {

template <typename T, typename Get, typename Set>
Tween TransformTween(Entity& entity, T end, float duration, Get get, Set set) {
    // Captured by value in both lambdas. Once the entity is gone the getter yields T{} and the
    // setter does nothing.
    const Ref<Entity> ref = &entity;
    return TweenEngine::Of(entity.GetWorld())
        .To(std::function<T()>([ref, get] {
                const Entity* e = ref.Get();
                return e != nullptr ? get(e->GetTransform()) : T{};
            }),
            std::function<void(T)>([ref, set](T value) {
                if (Entity* e = ref.Get()) {
                    set(e->GetTransform(), value);
                }
            }),
            end, duration)
        .SetOwner(&entity);
}

}  // namespace

Tween MoveTo(Entity& entity, Vec3 worldEnd, float duration) {
    return TransformTween(
        entity, worldEnd, duration, [](const Transform& t) { return t.Position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

Tween LocalMoveTo(Entity& entity, Vec3 localEnd, float duration) {
    return TransformTween(
        entity, localEnd, duration, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, Vec3 v) { t.SetLocalPosition(v); });
}

Tween ScaleTo(Entity& entity, Vec3 end, float duration) {
    return TransformTween(
        entity, end, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vec3 v) { t.SetLocalScale(v); });
}

Tween ScaleTo(Entity& entity, float uniformEnd, float duration) {
    return ScaleTo(entity, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

Tween RotateTo(Entity& entity, float zDegrees, float duration) {
    return TransformTween(
        entity, zDegrees, duration, [](const Transform& t) { return t.LocalEulerAngles().z; },
        [](Transform& t, float z) {
            // x and y are read afresh on each write, so changes made to them while the tween runs
            // are kept.
            Vec3 euler = t.LocalEulerAngles();
            euler.z = z;
            t.SetLocalEulerAngles(euler);
        });
}

}  // namespace engine
