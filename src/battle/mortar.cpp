/*
 * Plays one sound and schedules its own entity's removal, timed by the animator found in Awake.
 */
#include "battle/mortar.h"

#include "platform/render/animator.h"
#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

void Mortar::ReadFields(engine::FieldReader& fields) {
    ReadBattleSound(fields, "sound", _sound);
}

void Mortar::Awake() {
    _animator = GetComponent<engine::Animator>();
}

void Mortar::Start() {
    PlayBattleSound(GetWorld(), _sound);
    const engine::Animator* animator = _animator.Get();
    // With no animator the delay is 0 seconds.
    GetWorld().Destroy(&GetEntity(), animator != nullptr ? animator->CurrentStateLength() : 0.0f);
}
