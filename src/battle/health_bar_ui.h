// The health bar over a unit or placeable item: a background sprite and a
// fill child whose width is the health left as a part of the reference
// health. It disappears on death. Drawn as world-space sprites.
#pragma once

#include "platform/core/event.h"
#include "platform/runtime/component.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

class Health;

class HealthBarUI final : public engine::Component {
public:
    // "imageHealthBar": path to the fill's entity, drawn with a left pivot.
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // 0..1, the fill shown.
    float FillAmount() const { return _fillAmount; }
    float StartHealth() const { return _startHealth; }

private:
    void SetFill(float amount);
    void OnHealthChanged(float health);
    void OnDeath();

    engine::Ref<engine::Entity> _imageHealthBar;
    engine::Ref<Health> _health;
    float _startHealth = 0.0f;
    float _fillAmount = 1.0f;
    bool _hitSinceEnabled = false;
    engine::Subscription _healthChanged;
    engine::Subscription _death;
};
