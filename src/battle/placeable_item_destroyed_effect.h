// The break-up of a placeable item at 0 health (crossbow, barricade): at
// once its shape goes off, so it stops blocking and being hit, its other
// behaviours stop and the break-up frames start; they run over
// timeBetweenFrame seconds on fixed steps, the item's own sprite vanishing
// at frameToHidePlaceableItem, and the item is removed with the last frame.
#pragma once

#include "battle/battle_sound.h"
#include "platform/core/event.h"
#include "platform/render/sprite.h"
#include "platform/runtime/component.h"

#include <vector>

namespace engine {
class BoxCollider2D;
class Entity;
class SpriteRenderer;
}  // namespace engine

class Health;

class PlaceableItemDestroyedEffect final : public engine::Component {
public:
    // "soundDestroy", "placeableItemSpriteDisplay", "destroyEffect",
    // "sprites", "timeBetweenFrame", "frameToHidePlaceableItem".
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void PlayAnimation(float dt);

    bool Breaking() const { return _breaking; }
    float TimeBetweenFrame() const { return _timeBetweenFrame; }

private:
    void _health_OnDeath();

    BattleSound _soundDestroy = BattleSound::PlaceableItemDestroy;
    engine::Ref<engine::SpriteRenderer> _placeableItemSpriteDisplay;
    engine::Ref<engine::Entity> _destroyEffect;
    std::vector<const engine::Sprite*> _sprites;
    // Seconds for the whole break-up, not for one frame.
    float _timeBetweenFrame = 0.35f;
    float _frameToHidePlaceableItem = 3.0f;

    engine::Ref<engine::BoxCollider2D> _boxCollider;
    engine::Ref<::Health> _health;
    engine::Ref<engine::SpriteRenderer> _destroyEffectSpriteDisplay;

    int _currentSpriteIndex = 0;
    float _timer = 0.0f;
    bool _breaking = false;
    engine::Subscription _deathSubscription;
};
