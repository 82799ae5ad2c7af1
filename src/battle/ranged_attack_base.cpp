/*
 * Moves a projectile and removes it once its position is far outside the view. Awake collects the
 * sibling components that SetData then fills with the shooter's values, so SetData has effect on
 * them only after Awake has run. Each of them is optional and is skipped when absent.
 */
#include "battle/ranged_attack_base.h"

#include "battle/damage.h"
#include "battle/movement.h"
#include "battle/rigidbody_force.h"
#include "battle/trigger_overlap_layer.h"
#include "platform/render/camera.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/world.h"

namespace {

// What the battle camera sees when a world has none (16:9 at size 5).
constexpr engine::Rect kDefaultView{-8.89f, -5.0f, 17.78f, 10.0f};

// A negative index means the world has no layer of that name; the entity then keeps the layer it
// had.
void SetLayerIfKnown(engine::Entity& e, const char* name) {
    const int layer = e.GetWorld().NameToLayer(name);
    if (layer >= 0) {
        e.SetLayer(layer);
    }
}

}  // namespace

// A derived class that overrides this must call it, or the references stay empty and the
// projectile neither moves nor gets armed.
void RangedAttackBase::Awake() {
    damage = GetComponent<Damage>();
    movement = GetComponent<Movement>();
    triggerOverlapLayer = GetComponent<TriggerOverlapLayer>();
    rigidbodyForce = GetComponent<RigidbodyForce>();
}

void RangedAttackBase::Update() {
    if (Movement* m = movement.Get()) {
        m->Move();
    }
    if (IsFarOffscreen()) {
        GetWorld().Destroy(&GetEntity());
    }
}

void RangedAttackBase::SetData(engine::Vec2 direction, float damageAmount, float force,
                               float forceProbability) {
    engine::World& world = GetWorld();
    const bool right = direction.x > 0.0f;
    GetTransform().SetEulerAngles(right ? engine::Vec3{} : engine::Vec3{0.0f, 180.0f, 0.0f});
    if (Movement* m = movement.Get()) {
        // Movement works along the entity's own axes, so the half turn already supplies the
        // leftward sign. For (-1, 0.6) the stored direction is (1, 0.6), which travels left and
        // up; keeping -1 would send it right.
        m->SetDirection(right ? direction : engine::Vec2{-direction.x, direction.y});
    }
    if (TriggerOverlapLayer* t = triggerOverlapLayer.Get()) {
        t->SetTargetLayerMask(world.GetMask({right ? "Enemy" : "Player"}));
    }
    // The shooter's side never meets its own shots, so a crowd of friends
    // costs the physics no contacts.
    SetLayerIfKnown(GetEntity(), right ? "PlayerProjectile" : "EnemyProjectile");
    if (RigidbodyForce* f = rigidbodyForce.Get()) {
        // The push is not turned with the entity, so it keeps the original sign.
        f->DirectionX = direction.x;
        f->Force = force;
        f->ForceProbability = forceProbability;
    }
    if (Damage* d = damage.Get()) {
        d->SetCurrentDamage(damageAmount);
    }
}

// With the default view, the limits are about 11.89 units either side in x and 8 in y.
bool RangedAttackBase::IsFarOffscreen() const {
    engine::Camera* camera = engine::Camera::Main(GetWorld());
    const engine::Rect view = camera != nullptr ? camera->ViewRect() : kDefaultView;
    const engine::Vec3 p = GetTransform().Position();
    return p.x < view.x - kOffscreenMargin || p.x > view.XMax() + kOffscreenMargin ||
           p.y < view.y - kOffscreenMargin || p.y > view.YMax() + kOffscreenMargin;
}
