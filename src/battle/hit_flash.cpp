/*
 * Blends a sprite's colour from a flash tint back to the colour saved when the flash began. _left
 * above zero marks a running flash: Flash sets it, Update counts it down, and Restore clears it
 * and puts the saved colour back.
 */
#include "battle/hit_flash.h"

#include "battle/health.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/time.h"

void HitFlash::ReadFields(engine::FieldReader& fields) {
    fields.Read("color", FlashColor);
    fields.Read("duration", Duration);
}

void HitFlash::Awake() {
    _renderer = GetComponent<engine::SpriteRenderer>();
    if (auto* health = GetComponent<::Health>()) {
        _health = health;
        _healthChanged =
            health->OnHealthChanged.Subscribe([this](float value) { HealthChanged(value); });
    }
    SetUpdating(false);  // nothing to fade until the first hit
}

void HitFlash::HealthChanged(float health) {
    // Against the value the hit started from: health set directly (a
    // spawn's level, an upgrade) is no hit.
    const ::Health* h = _health.Get();
    const bool hurt = h != nullptr && health < h->HealthBeforeHit();
    if (health <= 0.0f) {
        Restore();
    } else if (hurt) {
        Flash();
    }
}

void HitFlash::Flash() {
    engine::SpriteRenderer* renderer = _renderer.Get();
    if (renderer == nullptr || Duration <= 0.0f) {
        return;
    }
    // A hit during a flash must keep the saved colour, or the tint would be stored as the base and
    // stay.
    if (!Flashing()) {
        _baseColor = renderer->GetColor();
    }
    _left = Duration;
    renderer->SetColor(FlashColor.WithAlpha(renderer->GetColor().a));
    SetUpdating(true);
}

void HitFlash::Update() {
    if (!Flashing()) {
        SetUpdating(false);
        return;
    }
    engine::SpriteRenderer* renderer = _renderer.Get();
    const float left = _left - GetTime().DeltaTime();
    if (renderer == nullptr || left <= 0.0f) {
        Restore();
        return;
    }
    _left = left;
    // With Duration 0.14 and 0.07 left, t is 0.5, halfway between base and tint.
    const float t = _left / Duration;
    const engine::Color tint = engine::Color::Lerp(_baseColor, FlashColor, t);
    // Alpha is taken from the renderer, so a fade running meanwhile is not undone.
    renderer->SetColor(tint.WithAlpha(renderer->GetColor().a));
}

void HitFlash::OnDisable() {
    Restore();
}

void HitFlash::Restore() {
    // With no flash running, _baseColor may be outdated or still white, and writing it would
    // recolour the sprite.
    if (!Flashing()) {
        return;
    }
    _left = 0.0f;
    SetUpdating(false);
    if (engine::SpriteRenderer* renderer = _renderer.Get()) {
        renderer->SetColor(_baseColor.WithAlpha(renderer->GetColor().a));
    }
}
