// Tints a unit's sprite for a moment each time it is hurt, so a hit reads at
// a glance. Listens to the Health on its entity; the tint fades back to the
// sprite's own colour over the flash time (scaled time, so a paused battle
// holds it). A lethal hit does not flash: the corpse keeps its own colour.
// Presentation only: it never touches health, physics or randomness. Its
// Update sleeps between flashes, so a unit that is not hurt costs nothing.
#pragma once

#include "platform/core/event.h"
#include "platform/math/vec.h"
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

class Health;

class HitFlash final : public engine::Component {
public:
    // "color": the tint at the start of a flash, "duration": seconds.
    void ReadFields(engine::FieldReader& fields) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Starts (or restarts) a flash, as a hit does.
    void Flash();
    bool Flashing() const { return _left > 0.0f; }

    engine::Color FlashColor = {1.0f, 0.35f, 0.3f, 1.0f};
    float Duration = 0.14f;

private:
    void HealthChanged(float health);
    void Restore();

    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<::Health> _health;
    engine::Subscription _healthChanged;
    engine::Color _baseColor = engine::Color::White();
    float _left = 0.0f;
};
