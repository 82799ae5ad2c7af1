/*
 * Runs a bomb from lit fuse to removal. Awake looks up the parts it works with, Start hides the
 * explosion and starts the wait, and the routine then explodes and schedules the entity's
 * destruction.
 */
#include "battle/bomb.h"

#include "battle/area_damage.h"
#include "battle/battle_sound.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/entity.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

void Bomb::ReadFields(engine::FieldReader& fields) {
    fields.Read("bombSpriteDisplay", _bombSpriteDisplay);
    fields.Read("durationBeforeExplosion", _durationBeforeExplosion);
    fields.Read("explosionEffect", _explosionEffect);
}

void Bomb::Awake() {
    // A renderer named in the designer fields wins; otherwise the one on this entity is used.
    if (!_bombSpriteDisplay) {
        _bombSpriteDisplay = GetComponent<engine::SpriteRenderer>();
    }
    _areaDamage = GetComponent<AreaDamage>();
    if (engine::Entity* explosion = _explosionEffect.Get()) {
        _explosionEffectAnimation = explosion->GetComponent<engine::Animator>();
    }
}

void Bomb::Start() {
    if (engine::Entity* explosion = _explosionEffect.Get()) {
        explosion->SetActive(false);
    }
    PlayBattleSound(GetWorld(), BattleSound::Fuse);
    StartRoutine(WaitBeforeExplode());
}

engine::Routine Bomb::WaitBeforeExplode() {
    co_await engine::WaitSeconds{_durationBeforeExplosion};
    _exploded = true;
    // Each reference is tested again after the wait, since its target may be gone by then.
    if (engine::SpriteRenderer* display = _bombSpriteDisplay.Get()) {
        display->SetEnabled(false);
    }
    if (engine::Entity* explosion = _explosionEffect.Get()) {
        explosion->SetActive(true);
    }
    if (AreaDamage* area = _areaDamage.Get()) {
        area->ApplyDamage();
    }
    PlayBattleSound(GetWorld(), BattleSound::Explosion);
    // The explosion's animation length delays the removal: a 0.5 s state keeps the entity for 0.5
    // s, and without an animator the delay is 0.
    const engine::Animator* animator = _explosionEffectAnimation.Get();
    GetWorld().Destroy(&GetEntity(), animator != nullptr ? animator->CurrentStateLength() : 0.0f);
}
