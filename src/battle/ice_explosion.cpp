/*
 * Reads which battle sound to use from its fields and plays it once started.
 */
#include "battle/ice_explosion.h"

#include "platform/runtime/field_reader.h"
#include "platform/runtime/world.h"

void IceExplosion::ReadFields(engine::FieldReader& fields) {
    ReadBattleSound(fields, "sound", _sound);
}

void IceExplosion::Start() {
    PlayBattleSound(GetWorld(), _sound);
}
