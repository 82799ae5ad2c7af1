/*
 * Lifts the item above its place in Start, lets a world tween bring it down, and treats the
 * tween's end as the landing. Land sets the flag and raises the event before touching the dust, so
 * an item without dust still reports its landing. The dust stays hidden during the fall.
 */
#include "battle/drop_placeable_item_effect.h"

#include "platform/render/animator.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_engine.h"

void DropPlaceableItemEffect::ReadFields(engine::FieldReader& fields) {
    fields.Read("startOffsetY", startOffsetY);
    fields.Read("placeDustEffect", _placeDustEffect);
}

void DropPlaceableItemEffect::Awake() {
    if (engine::Entity* dust = _placeDustEffect.Get()) {
        _placeDustEffectAnimation = dust->GetComponent<engine::Animator>();
    }
}

void DropPlaceableItemEffect::Start() {
    const engine::Vec3 p = GetTransform().Position();
    // p keeps the resting place: at y = 2 with an offset of 1.5 the fall runs from 3.5 to 2. The
    // tween moves only y, so z is final from here.
    GetTransform().SetPosition({p.x, p.y + startOffsetY, kPlacedZ});
    if (engine::Entity* dust = _placeDustEffect.Get()) {
        dust->SetActive(false);
    }
    // The tween callbacks hold a checked reference, so they do nothing harmful if the entity goes
    // first.
    engine::Ref<engine::Entity> self(&GetEntity());
    engine::TweenEngine::Of(GetWorld())
        .To([self] { return self ? self->GetTransform().Position().y : 0.0f; },
            [self](float y) {
                if (self) {
                    const engine::Vec3 at = self->GetTransform().Position();
                    self->GetTransform().SetPosition({at.x, y, at.z});
                }
            },
            p.y, kDropDuration)
        .SetEase(engine::Ease::InQuart)
        .SetOwner(this)
        .OnComplete([this] { Land(); });
}

void DropPlaceableItemEffect::Land() {
    _placed = true;
    OnPlaced.Raise();
    if (engine::Entity* dust = _placeDustEffect.Get()) {
        dust->SetActive(true);
        StartRoutine(WaitForDustAnimationToFinish());
    }
}

engine::Routine DropPlaceableItemEffect::WaitForDustAnimationToFinish() {
    const engine::Animator* animator = _placeDustEffectAnimation.Get();
    // Without an animator the wait is zero seconds.
    co_await engine::WaitSeconds{animator != nullptr ? animator->CurrentStateLength() : 0.0f};
    if (engine::Entity* dust = _placeDustEffect.Get()) {
        dust->SetActive(false);
    }
}
