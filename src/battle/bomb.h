// A bomb the player drops into a lane: its fuse burns for
// durationBeforeExplosion seconds of scaled time, then it blows up once,
// damaging every enemy shape inside its blast box at that moment (its
// AreaDamage), shows the explosion and is removed when that has played.
#pragma once

#include "platform/runtime/component.h"

namespace engine {
class Animator;
class Entity;
class SpriteRenderer;
}  // namespace engine

class AreaDamage;

class Bomb final : public engine::Component {
public:
    // "bombSpriteDisplay", "durationBeforeExplosion", "explosionEffect".
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;

    engine::Routine WaitBeforeExplode();

    float DurationBeforeExplosion() const { return _durationBeforeExplosion; }
    bool Exploded() const { return _exploded; }

private:
    engine::Ref<engine::SpriteRenderer> _bombSpriteDisplay;
    float _durationBeforeExplosion = 2.0f;
    engine::Ref<engine::Entity> _explosionEffect;

    engine::Ref<AreaDamage> _areaDamage;
    engine::Ref<engine::Animator> _explosionEffectAnimation;
    bool _exploded = false;
};
